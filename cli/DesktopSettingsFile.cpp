#include "cli/DesktopSettingsFile.h"

#include "base/HexText.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qvr::cli {

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Section and key names are stored with "%XX" escapes (a space is "%20").
std::string unescapedName(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size() && hexDigitValue(name[i + 1]) >= 0
            && hexDigitValue(name[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(name[i + 1]) * 16 + hexDigitValue(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// A value, unquoted when it was written in quotes (backslash escapes the next character).
std::string unquotedValue(const std::string& value)
{
    if (value.size() < 2 || value.front() != '"')
        return value;
    std::string out;
    for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

} // namespace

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
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return std::make_unique<DesktopSettingsFile>(text.str());
}

DesktopSettingsFile::DesktopSettingsFile(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::string section = "General";
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = unescapedName(line.substr(1, line.size() - 2));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        m_values[{section, unescapedName(trimmed(line.substr(0, equals)))}]
            = unquotedValue(trimmed(line.substr(equals + 1)));
    }
}

std::optional<std::string> DesktopSettingsFile::readString(
    const std::string& section, const std::string& name) const
{
    const auto it = m_values.find({section, name});
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::optional<int64_t> DesktopSettingsFile::readInt(const std::string& section, const std::string& name) const
{
    const auto text = readString(section, name);
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (end == nullptr || *end != '\0')
        return std::nullopt;
    return value;
}

} // namespace qvr::cli
