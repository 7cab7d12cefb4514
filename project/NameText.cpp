/*
 * Implements the shared name rules with byte-by-byte loops and no locale. Folding lowers A..Z and
 * 0xC0..0xDE except 0xD7 by adding 0x20. Trimming and the zero cut each return a new string made
 * from a slice of the input.
 */
#include "project/NameText.h"

#include <algorithm>

namespace qvr {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Lower case of an ASCII or Latin-1 letter; other bytes unchanged.
unsigned char foldCase(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<unsigned char>(u + 0x20);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<unsigned char>(u + 0x20);
    return u;
}

} // namespace

std::string trimBlanks(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    size_t last = text.size();
    // The `last > first` bound lets an all-blank text stop at `first` and come out empty.
    while (last > first && isBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return foldCase(x) == foldCase(y);
    });
}

std::string cutAtZero(std::string_view text)
{
    // With no zero byte, find returns npos and substr(0, npos) keeps the whole text.
    return std::string(text.substr(0, text.find('\0')));
}

} // namespace qvr
