/*
 * Converts between Latin-1 bytes and UTF-8. ASCII passes through unchanged, and each byte
 * 0x80..0xFF maps to exactly one two-byte UTF-8 sequence.
 */
#include "base/Latin1.h"

namespace qvr {

std::string latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // For example 0xE9 becomes 0xC3 0xA9: the lead is 0xC0 | (0xE9 >> 6) = 0xC3 and the
            // trail is 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> utf8ToLatin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        // Only two-byte sequences for U+0080..U+00FF (lead bytes 0xC2, 0xC3) fit Latin-1.
        if ((b != 0xC2 && b != 0xC3) || i + 1 >= text.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Reverses the encoding above: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        out += static_cast<char>(((b & 0x1F) << 6) | (next & 0x3F));
        ++i;
    }
    return out;
}

} // namespace qvr
