/*
 * Pins down how measureText() turns a stored text into one record per line, with its height,
 * character count and width, and how size codes, colour codes and special bytes change them, as
 * the table cases show.
 */
#include "message/LineMetrics.h"

#include <gtest/gtest.h>

#include <string>

using qvr::LineMetrics;
using qvr::LineRecord;
using qvr::measureText;

namespace {

// Every measured line must end with this byte; the BytesAfterLastLineEndFormNoLine case shows that
// unterminated bytes are dropped.
const std::string kEnd = "\xFF";
const std::string kSize2 = "\x1B"
                           "1";
const std::string kSize4 = "\x1B"
                           "3";
const std::string kSize5 = "\x1B"
                           "4";
const std::string kSize1 = "\x1B"
                           "0";
const std::string kGreen = "\x1B"
                           "C2";

struct Shape {
    int height;
    int count;
    int width;
};

struct MeasureCase {
    const char* name;
    std::string text;
    std::vector<Shape> lines;
};

class MeasureTable : public ::testing::TestWithParam<MeasureCase> { };

TEST_P(MeasureTable, GivesHeightCountAndWidthPerLine)
{
    LineMetrics lines;
    measureText(GetParam().text, lines);
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].height, GetParam().lines[i].height);
        EXPECT_EQ(lines[i].characterCount, GetParam().lines[i].count);
        EXPECT_EQ(lines[i].width, GetParam().lines[i].width);
    }
}

// Widths follow the size: kSize2 and kSize5 characters are 2 wide, kSize4 ones 4, and plain ones
// 1. A size code later in a line can only raise its height, but one placed before any character,
// colour codes aside, resets it.
INSTANTIATE_TEST_SUITE_P(StoredTexts, MeasureTable,
    ::testing::Values(MeasureCase {"Empty", kEnd, {{1, 0, 0}}},
        MeasureCase {"TwoInch", "HI" + kEnd, {{1, 2, 2}}},
        MeasureCase {
            "FourInchCarriesOverLineEnd", kSize2 + "AB" + kEnd + "CD" + kEnd, {{2, 2, 4}, {2, 2, 4}}},
        MeasureCase {"NarrowIsFourHighTwoWide", kSize5 + "ABCDEFGHIJ" + kEnd, {{4, 10, 20}}},
        MeasureCase {"LargerSizeLaterRaisesLine", "A" + kSize4 + "B" + kEnd, {{4, 2, 5}}},
        MeasureCase {"SmallerSizeLaterKeepsHeight", kSize4 + "A" + kSize1 + "B" + kEnd, {{4, 2, 5}}},
        MeasureCase {"SizeCodeAtLineStartLowersLine", kSize4 + "A" + kEnd + kSize1 + "B" + kEnd,
            {{4, 1, 4}, {1, 1, 1}}},
        MeasureCase {"ColourBeforeSizeStillAtLineStart", kSize4 + "A" + kEnd + kGreen + kSize1 + "B" + kEnd,
            {{4, 1, 4}, {1, 1, 1}}},
        MeasureCase {"CharacterBeforeSizeKeepsFloor", kSize4 + "A" + kEnd + "x" + kSize1 + "B" + kEnd,
            {{4, 1, 4}, {4, 2, 5}}},
        MeasureCase {"ClockFieldsCountTheirPositions", std::string(8, '\x81') + std::string(9, '\x82') + kEnd,
            {{1, 17, 17}}},
        MeasureCase {"ControlCountsNothingDatasetOne", "\x07\x85" + kEnd, {{1, 1, 1}}},
        MeasureCase {"LoneEscapeIsAControlCharacter",
            "\x1B"
            "9A" + kEnd,
            {{1, 2, 2}}},
        MeasureCase {"BlinkingCharacterCountsOne", "\xC1" + kEnd, {{1, 1, 1}}},
        MeasureCase {"ZeroByteIsACharacter", std::string("A\0B", 3) + kEnd, {{1, 3, 3}}},
        MeasureCase {"BytesAfterLastLineEndFormNoLine", "AB" + kEnd + "CD", {{1, 2, 2}}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// 8 is where the second line begins: 3 bytes of kGreen, 2 of kSize2, 2 letters and the line end.
// The totals are 2 + 2 high and 2 + 1 characters.
TEST(LineMetrics, RecordsStartSizeAndColourWhereEachLineStarts)
{
    LineMetrics lines;
    measureText(kGreen + kSize2 + "AB" + kEnd + "C" + kEnd, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (LineRecord {2, 0, 2, 4, 1, 0xFF0000}));
    EXPECT_EQ(lines[1], (LineRecord {2, 8, 1, 2, 2, 0x00FF00}));
    EXPECT_EQ(qvr::totalHeight(lines), 4);
    EXPECT_EQ(qvr::totalCharacters(lines), 3);
}

// measureText() refills the caller's vector: shrinking from three lines to one keeps the same
// storage.
TEST(LineMetrics, ReusesTheCallersVector)
{
    LineMetrics lines;
    measureText("A" + kEnd + "B" + kEnd + "C" + kEnd, lines);
    const auto* storage = lines.data();
    measureText("D" + kEnd, lines);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.data(), storage);
}

} // namespace
