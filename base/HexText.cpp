/*
 * Converts between bytes and hexadecimal text through one upper-case digit table. Parsing accepts
 * either case through hexDigitValue, and both parsers reject an odd digit count before reading any
 * pair.
 */
#include "base/HexText.h"

namespace qvr {

namespace {

// Indexed by a nibble 0..15; the trailing null is never read.
constexpr char kDigits[] = "0123456789ABCDEF";

} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string hexDigits(uint32_t value, int width)
{
    std::string out(static_cast<size_t>(width), '0');
    // Fills from the right, four bits per digit, dropping bits beyond the width: 0x1A3 with width
    // 2 gives "A3", with width 4 gives "01A3".
    for (int i = width - 1; i >= 0; --i, value >>= 4)
        out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return out;
}

std::string bytesToHex(std::span<const uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::string bytesToHex(std::string_view bytes)
{
    return bytesToHex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> hexToBytes(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        // Each pair is read high digit first, so "7f" gives 0x7F. The first bad pair returns
        // nullopt and discards what was decoded.
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return out;
}

bool hexToBytes(std::string_view hex, std::string& out)
{
    if (hex.size() % 2 != 0)
        return false;
    // Sized before decoding, so after a bad digit `out` has the full new size but only the earlier
    // pairs decoded.
    out.resize(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int high = hexDigitValue(hex[2 * i]);
        const int low = hexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<char>(high << 4 | low);
    }
    return true;
}

std::string bytesToSpacedHex(std::span<const uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const uint8_t b : bytes) {
        // The blank goes before every byte but the first, so there is no trailing blank: {0x0A,
        // 0xFF} gives "0A FF".
        if (!text.empty())
            text += ' ';
        text += hexDigits(b, 2);
    }
    return text;
}

} // namespace qvr
