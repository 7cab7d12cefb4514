/*
 * Parses the simulator's option texts into numbers, addresses and checksum kinds, and checks in
 * advance whether the state file can be written. Every number form goes through parseNumber, which
 * accepts only a whole text, in decimal or 0x-prefixed hexadecimal, within a bound. splitAtColon
 * divides the two-part forms at their last colon. Each parser returns nullopt for any text that is
 * not entirely of its form.
 */
#include "sim/SimOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace qvr::sim {

namespace {

// A whole text as an unsigned number up to `max`, decimal or with a 0x prefix.
std::optional<uint64_t> parseNumber(std::string_view text, uint64_t max)
{
    int base = 10;
    // A bare "0x" is not taken as a prefix; it then fails as a decimal because the x is left over.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The empty text, trailing characters such as "12a", overflow and any value above max all
    // fail.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

// The two halves of "A:B" (at the last colon), or nullopt without a colon.
std::optional<std::pair<std::string, std::string>> splitAtColon(const std::string& text)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    // Splitting at the last colon lets an IPv6 host keep its own colons: "::1:8080" gives "::1"
    // and "8080".
    return std::pair {text.substr(0, colon), text.substr(colon + 1)};
}

} // namespace

std::optional<std::set<uint64_t>> parseNumberList(const std::string& text)
{
    std::set<uint64_t> out;
    std::size_t start = 0;
    // Each comma-separated piece must be a number of at least 1. An empty text, "1,,2" or a
    // trailing comma produces an empty piece and fails the whole list, while duplicates collapse
    // in the set.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const auto n = parseNumber(std::string_view(text).substr(start, comma - start), UINT64_MAX);
        if (!n || *n == 0)
            return std::nullopt;
        out.insert(*n);
        start = comma + 1;
    }
    return out;
}

std::optional<std::pair<uint8_t, uint8_t>> parseRefusal(const std::string& text)
{
    const auto parts = splitAtColon(text);
    if (!parts)
        return std::nullopt;
    const auto c = parseNumber(parts->first, 255);
    const auto error = parseNumber(parts->second, 255);
    if (!c || !error)
        return std::nullopt;
    return std::pair {static_cast<uint8_t>(*c), static_cast<uint8_t>(*error)};
}

std::optional<std::pair<std::string, uint16_t>> parseHostPort(const std::string& text)
{
    const auto parts = splitAtColon(text);
    // An empty host, as in ":80", is refused.
    if (!parts || parts->first.empty())
        return std::nullopt;
    const auto port = parseNumber(parts->second, 65535);
    // A port is decimal only, so a 0x prefix that parseNumber would accept is refused here.
    if (!port || parts->second.starts_with("0x"))
        return std::nullopt;
    return std::pair {parts->first, static_cast<uint16_t>(*port)};
}

std::optional<uint16_t> parseGroupUnit(const std::string& text)
{
    const auto parts = splitAtColon(text);
    if (!parts)
        return std::nullopt;
    const auto group = parseNumber(parts->first, 15);
    const auto unit = parseNumber(parts->second, 4095);
    if (!group || !unit)
        return std::nullopt;
    // The group takes the top four bits and the unit the low twelve: "1:1" gives 0x1001, and
    // "15:4095" gives 0xFFFF.
    return static_cast<uint16_t>(*group << 12 | *unit);
}

std::optional<CHECKSUM_TYPE> parseChecksumName(const std::string& text)
{
    static constexpr std::pair<const char*, CHECKSUM_TYPE> kNames[] = {{"none", CHECKSUM_NONE},
        {"crc", CHECKSUM_CRC}, {"xor", CHECKSUM_XOR}, {"or", CHECKSUM_OR}, {"sum", CHECKSUM_SUM}};
    for (const auto& [name, kind] : kNames)
        if (text == name)
            return kind;
    return std::nullopt;
}

std::string stateFileProblem(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return path + " is a folder";
    // The state is written to a temporary beside the file and renamed over it.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, so its folder is the working directory.
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    std::string why;
    // The folder must exist, be a directory and allow both writing and entering, because the
    // temporary is created there; when stat or access fails, the reason is errno's text.
    if (::stat(folder.c_str(), &st) != 0
        || (S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) != 0))
        why = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        why = "not a folder";
    else
        return {};
    std::string problem = "cannot write ";
    problem.append(path).append(": ").append(folder.string()).append(": ").append(why);
    return problem;
}

} // namespace qvr::sim
