#pragma once
// The desktop program's per-user settings as it saved them (an INI file written by QSettings:
// organisation "QvrPro", application "1.0"), read-only, so that qvrctl talks to the panel the
// way the desktop program was last set up. Writing is ignored: the command line never changes
// the desktop program's settings.
// [UI thread]
#include "document/SettingsStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace qvr::cli {

class DesktopSettingsFile final : public ISettingsStore {
public:
    // Reads the file; nullptr when it does not exist or cannot be read.
    static std::unique_ptr<DesktopSettingsFile> open(const std::filesystem::path& file);
    // $XDG_CONFIG_HOME/QvrPro/1.0.conf, or ~/.config/QvrPro/1.0.conf.
    static std::filesystem::path defaultPath();

    // Parses INI text: "[Section%20Name]" headers, "key=value" lines, quoted strings.
    explicit DesktopSettingsFile(const std::string& text);

    std::optional<std::string> readString(const std::string& section, const std::string& name) const override;
    std::optional<int64_t> readInt(const std::string& section, const std::string& name) const override;
    void writeString(const std::string&, const std::string&, const std::string&) override { }
    void writeInt(const std::string&, const std::string&, int64_t) override { }

private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

} // namespace qvr::cli
