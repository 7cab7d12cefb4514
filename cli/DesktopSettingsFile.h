#pragma once
// The desktop program's per-user settings file (QSettings, organisation "QvrPro", application
// "1.0": on Linux the INI file $XDG_CONFIG_HOME/QvrPro/1.0.conf), read and written through
// QSettings itself, so that what qvrctl writes stays readable by the window and every value it
// does not set (the window's placement, its toolbar layout) is kept as it was.
// [UI thread]
#include "settingsfile/QtSettingsStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace qvr::cli {

class DesktopSettingsFile final : public QtSettingsStore {
public:
    // The file at `file`; it need not exist yet (it is created by the first save).
    explicit DesktopSettingsFile(const std::filesystem::path& file);

    // Reads the file; nullptr when it does not exist.
    static std::unique_ptr<DesktopSettingsFile> open(const std::filesystem::path& file);
    // $XDG_CONFIG_HOME/QvrPro/1.0.conf, or ~/.config/QvrPro/1.0.conf.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& path() const { return m_path; }
    bool exists() const;

    // Writes what was changed to the file (other values as they are there now); "" on success,
    // otherwise why the file could not be written.
    std::string save();

private:
    std::filesystem::path m_path;
};

} // namespace qvr::cli
