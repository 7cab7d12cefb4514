// Bytes as the user reads them in a comparison: upper-case pairs with one blank between bytes.
#include "base/HexText.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HexText, SpacedHexIsUpperCasePairsWithOneBlankBetween)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string text;
    };
    const std::vector<Case> cases {
        {{}, ""},
        {{0x00}, "00"},
        {{0x0A, 0xFF}, "0A FF"},
        {{0x12, 0xAB, 0x7F}, "12 AB 7F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvr::bytesToSpacedHex(c.bytes), c.text);
}
