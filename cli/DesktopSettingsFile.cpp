#include "cli/DesktopSettingsFile.h"

#include "base/InputFile.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <cstdlib>
#include <system_error>

namespace qvr::cli {

namespace {

// The window keeps a value under "Section/Name" (app/QtSettingsStore does the same).
QString keyOf(const std::string& section, const std::string& name)
{
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

} // namespace

DesktopSettingsFile::DesktopSettingsFile(const std::filesystem::path& file)
    : m_path(file)
    , m_settings(std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat))
{
}

DesktopSettingsFile::~DesktopSettingsFile() = default;

std::filesystem::path DesktopSettingsFile::defaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config != nullptr && *config != '\0') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "") / ".config";
    }
    return base / "QvrPro" / "1.0.conf";
}

std::unique_ptr<DesktopSettingsFile> DesktopSettingsFile::open(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    return std::make_unique<DesktopSettingsFile>(file);
}

bool DesktopSettingsFile::exists() const
{
    std::error_code ec;
    return std::filesystem::is_regular_file(m_path, ec);
}

std::optional<std::string> DesktopSettingsFile::readString(
    const std::string& section, const std::string& name) const
{
    const QVariant value = m_settings->value(keyOf(section, name));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

std::optional<int64_t> DesktopSettingsFile::readInt(const std::string& section, const std::string& name) const
{
    const auto text = readString(section, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong number = QString::fromStdString(*text).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void DesktopSettingsFile::writeString(
    const std::string& section, const std::string& name, const std::string& value)
{
    m_settings->setValue(keyOf(section, name), QString::fromStdString(value));
}

void DesktopSettingsFile::writeInt(const std::string& section, const std::string& name, int64_t value)
{
    m_settings->setValue(keyOf(section, name), static_cast<qlonglong>(value));
}

std::string DesktopSettingsFile::save()
{
    // A file QSettings cannot parse would be rewritten without the values it could not read.
    if (m_settings->status() == QSettings::FormatError)
        return fileProblemLine(m_path, "cannot be read as a settings file; nothing was changed");
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return {};
    const std::string problem = outputFileProblem(m_path);
    return fileProblemLine(m_path, problem.empty() ? "could not be written" : problem);
}

} // namespace qvr::cli
