/*
 * Interprets the text of table cells: trimming, YES/NO in any letter case, signed decimal integers
 * and a UTF-8 to Latin-1 conversion. Each parser trims first and returns nullopt on anything it
 * does not accept, rather than guessing.
 */
#include "interchange/TableCells.h"

#include <charconv>

namespace qvr {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Only ASCII a-z in `text` are folded, so `upper` must already be upper case.
bool equalsUpper(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

} // namespace

std::string_view trimCell(std::string_view cell)
{
    while (!cell.empty() && isBlank(cell.front()))
        cell.remove_prefix(1);
    while (!cell.empty() && isBlank(cell.back()))
        cell.remove_suffix(1);
    return cell;
}

std::optional<bool> parseYesNo(std::string_view cell)
{
    const std::string_view text = trimCell(cell);
    if (equalsUpper(text, "YES"))
        return true;
    if (equalsUpper(text, "NO"))
        return false;
    return std::nullopt;
}

std::optional<int64_t> parseInteger(std::string_view cell)
{
    std::string_view text = trimCell(cell);
    // std::from_chars accepts a leading '-' but not '+', so a '+' is stripped first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A lone sign trims to empty and fails; out-of-range values fail through the error code, and
    // trailing characters fail through `end`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int64_t numberOrZero(std::string_view cell)
{
    return parseInteger(cell).value_or(0);
}

std::string toProjectText(std::string_view utf8, bool& lossy)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        // Lead bytes 0xC2 and 0xC3 with one continuation byte cover U+0080-U+00FF, the non-ASCII
        // part of Latin-1. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size()
            && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            out += static_cast<char>(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
            continue;
        }
        // Any other character: one '?' for the lead byte, its continuation bytes skipped.
        out += '?';
        // Never cleared here, so it builds up across calls until the caller resets it.
        lossy = true;
        while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
            ++i;
    }
    return out;
}

} // namespace qvr
