#pragma once
// File and folder names are the system's, not project text: the core keeps them as the
// system's bytes, and the window shows and takes them back through the system's file-name
// encoding (QFile::decodeName/encodeName) - never as Latin-1, which is for the project's own
// strings (Latin1Text.h). "Projekt Süd €/café.qvr" shows as it is named on disk.
// [any thread]
#include "app/Latin1Text.h"

#include <QFile>
#include <QString>

#include <filesystem>
#include <string>

inline QString fromFileName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

inline std::string toFileName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

inline std::filesystem::path toFilePath(const QString& name)
{
    return std::filesystem::path(toFileName(name));
}

// A file name inside a text for the prompt, which shows its texts as Latin-1 like every text
// of the project: "café.qvr" reads as it is named; a character without a Latin-1 byte shows
// as '?' (the name itself is untouched).
inline std::string fileNameInPromptText(const std::string& name)
{
    return toLatin1(fromFileName(name));
}
