#pragma once
// The project's strings are Latin-1 bytes: shown with fromLatin1, taken back with toLatin1
// after the widget has refused what Latin-1 cannot hold (see latin1Validator).
// [any thread]
#include <QString>

#include <string>

inline QString fromLatin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toLatin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

// True when every character of the text has a Latin-1 byte.
inline bool isLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}
