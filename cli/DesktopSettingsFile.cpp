/*
 * Locates, opens and saves the desktop program's settings file through the QtSettingsStore base,
 * which is given the path as a QString.
 */
#include "cli/DesktopSettingsFile.h"

#include "base/InputFile.h"

#include <cstdlib>
#include <system_error>

namespace qvr::cli {

DesktopSettingsFile::DesktopSettingsFile(const std::filesystem::path& file)
    : QtSettingsStore(QString::fromStdString(file.string()))
    , m_path(file)
{
}

std::filesystem::path DesktopSettingsFile::defaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // An empty XDG_CONFIG_HOME counts as unset.
    if (config != nullptr && *config != '\0') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the base is the relative path ".config".
        base = std::filesystem::path(home != nullptr ? home : "") / ".config";
    }
    return base / "QvrPro" / "1.0.conf";
}

std::unique_ptr<DesktopSettingsFile> DesktopSettingsFile::open(const std::filesystem::path& file)
{
    std::error_code ec;
    // A missing path, a folder or a failed check all give nullptr; the error_code overload does
    // not throw.
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    return std::make_unique<DesktopSettingsFile>(file);
}

bool DesktopSettingsFile::exists() const
{
    std::error_code ec;
    return std::filesystem::is_regular_file(m_path, ec);
}

std::string DesktopSettingsFile::save()
{
    // An unreadable file is never synced, so what it holds is left untouched.
    if (unreadable())
        return fileProblemLine(m_path, "cannot be read as a settings file; nothing was changed");
    if (sync() == QSettings::NoError)
        return {};
    // When outputFileProblem finds no specific cause, a general reason is given.
    const std::string problem = outputFileProblem(m_path);
    return fileProblemLine(m_path, problem.empty() ? "could not be written" : problem);
}

} // namespace qvr::cli
