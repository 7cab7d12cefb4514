#pragma once
// Small builders for the image tests: messages from a few options, images as readable hex.
#include "project/Message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvr::test {

using Bytes = std::vector<uint8_t>;

inline std::string hex(const Bytes& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

inline Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline CMessage messageWithText(const std::string& text)
{
    CMessage message;
    message.SetText(text);
    return message;
}

// n line ends.
inline std::string lineEnds(size_t n)
{
    return std::string(n, '\xFF');
}

} // namespace qvr::test
