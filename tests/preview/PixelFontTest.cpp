/*
 * Checks the dot fonts that PixelFont::forSize returns for sizes 1 to 5. A glyph is blocksWide by
 * blocksHigh blocks of 6 by 7 dots, stored as one byte per dot row per block with the dots in bits
 * 5..0. The glyphs run from '!' to '~', 94 in all, so each table holds 94 times bytesPerGlyph
 * bytes, and sizes 0 and 6 give the size-1 font. Other cases check particular shapes, and that the
 * larger fonts are drawn for their size rather than scaled.
 */
#include "message/PixelFont.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using qvr::PixelFont;

namespace {

// The expected shape of one size. bytesPerGlyph is 7 × blocksWide × blocksHigh: size 5, with 2 by
// 4 blocks, gives 56 bytes per glyph and 94 × 56 = 5264 for the font.
struct FontShape {
    int size;
    int blocksWide;
    int blocksHigh;
    int bytesPerGlyph;
    size_t bytesPerFont;
};

class FontTables : public ::testing::TestWithParam<FontShape> { };

TEST_P(FontTables, HaveTheBlockCountsAndByteSizesOfTheirSize)
{
    const FontShape& expected = GetParam();
    const PixelFont& font = PixelFont::forSize(expected.size);
    EXPECT_EQ(font.size(), expected.size);
    EXPECT_EQ(font.blocksWide(), expected.blocksWide);
    EXPECT_EQ(font.blocksHigh(), expected.blocksHigh);
    EXPECT_EQ(font.bytesPerGlyph(), expected.bytesPerGlyph);
    EXPECT_EQ(font.table().size(), expected.bytesPerFont);
    EXPECT_EQ(font.widthDots(), 6 * expected.blocksWide);
    EXPECT_EQ(font.heightDots(), 7 * expected.blocksHigh);
}

// Every glyph lights dots, and the right-hand columns of its cell stay dark (one per width unit,
// like the 2-inch font's sixth column) so that neighbouring characters never touch. Every dot
// byte uses only bits 5..0.
TEST_P(FontTables, GlyphsAreDrawnAndKeepTheirRightGapDark)
{
    const PixelFont& font = PixelFont::forSize(GetParam().size);
    // One dark column per width unit: a size-2 cell is 12 dots wide, so its lit dots must have x
    // below 10.
    const int gap = GetParam().blocksWide;
    for (int ch = PixelFont::kFirstGlyph; ch <= PixelFont::kLastGlyph; ++ch) {
        SCOPED_TRACE(static_cast<char>(ch));
        int lit = 0;
        for (int y = 0; y < font.heightDots(); ++y)
            for (int x = 0; x < font.widthDots(); ++x)
                if (font.dot(static_cast<uint8_t>(ch), x, y)) {
                    ++lit;
                    EXPECT_LT(x, font.widthDots() - gap) << "row " << y;
                }
        EXPECT_GT(lit, 0);
        for (uint8_t byte : font.glyph(static_cast<uint8_t>(ch)))
            EXPECT_EQ(byte & 0xC0, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontTables,
    ::testing::Values(FontShape {1, 1, 1, 7, 658}, FontShape {2, 2, 2, 28, 2632},
        FontShape {3, 3, 3, 63, 5922}, FontShape {4, 4, 4, 112, 10528}, FontShape {5, 2, 4, 56, 5264}),
    [](const auto& paramInfo) { return "Size" + std::to_string(paramInfo.param.size); });

TEST(PixelFont, TwoInchGlyphsHaveTheirTellingRows)
{
    // Each byte is one dot row of the 7-row size-1 glyph, top row first.
    const PixelFont& font = PixelFont::forSize(1);
    using Rows = std::vector<uint8_t>;
    const auto rows = [&](char ch) {
        const auto g = font.glyph(static_cast<uint8_t>(ch));
        return Rows(g.begin(), g.end());
    };
    EXPECT_EQ(rows('A'), (Rows {0x1C, 0x22, 0x22, 0x22, 0x3E, 0x22, 0x22}));
    EXPECT_EQ(rows('1'), (Rows {0x08, 0x18, 0x08, 0x08, 0x08, 0x08, 0x1C}));
    EXPECT_EQ(rows('!'), (Rows {0x08, 0x08, 0x08, 0x08, 0x00, 0x00, 0x08}));
}

TEST(PixelFont, OnlyPrintableNonBlankCharactersHaveGlyphs)
{
    const PixelFont& font = PixelFont::forSize(2);
    // Space, control characters, DEL and bytes above 0x7F have no glyph: an empty span and no lit
    // dot.
    for (uint8_t ch : {uint8_t(' '), uint8_t(0x00), uint8_t(0x1F), uint8_t(0x7F), uint8_t(0xC1)}) {
        EXPECT_TRUE(font.glyph(ch).empty()) << int(ch);
        EXPECT_FALSE(font.dot(ch, 0, 0));
    }
    // '!' starts the table and '~' ends exactly at its end, so the glyphs are stored in character
    // order with no padding.
    EXPECT_EQ(font.glyph('!').data(), font.table().data());
    EXPECT_EQ(font.glyph('~').data() + font.bytesPerGlyph(), font.table().data() + font.table().size());
    EXPECT_EQ(&PixelFont::forSize(0), &PixelFont::forSize(1));
    EXPECT_EQ(&PixelFont::forSize(6), &PixelFont::forSize(1));
}

// The 4-inch 'A' is drawn for its size: strokes two dots thick, a rounded top whose corners stay
// dark, and the crossbar.
TEST(PixelFont, FourInchAHasTwoDotStrokesAndARoundTop)
{
    const PixelFont& font = PixelFont::forSize(2);
    // The size-2 cell is 12 by 14 dots. The strokes use columns 0-1 and 8-9, and columns 10-11 are
    // the two-column gap.
    const auto lit = [&](int x, int y) { return font.dot('A', x, y); };
    EXPECT_FALSE(lit(0, 0));
    EXPECT_FALSE(lit(9, 0));
    EXPECT_TRUE(lit(4, 0) && lit(5, 0));
    for (int y = 4; y < 14; ++y) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(lit(0, y) && lit(1, y));
        EXPECT_TRUE(lit(8, y) && lit(9, y));
        EXPECT_FALSE(lit(10, y) || lit(11, y));
    }
    int crossbarRows = 0;
    for (int y = 4; y < 14; ++y)
        crossbarRows += (lit(4, y) && lit(5, y)) ? 1 : 0;
    // Between rows 4 and 13, columns 4 and 5 are lit together only on the two rows of the
    // crossbar.
    EXPECT_EQ(crossbarRows, 2);
}

// The larger fonts are shapes of their own: most glyphs differ from the 2-inch glyph blown up to
// the same number of dots.
TEST(PixelFont, LargerSizesAreNotScaledCopiesOfTheTwoInchFont)
{
    const PixelFont& small = PixelFont::forSize(1);
    for (int size = 2; size <= 5; ++size) {
        SCOPED_TRACE(size);
        const PixelFont& font = PixelFont::forSize(size);
        int same = 0;
        for (int ch = PixelFont::kFirstGlyph; ch <= PixelFont::kLastGlyph; ++ch) {
            bool equal = true;
            // Each large dot is compared with the small dot that nearest-neighbour scaling maps it
            // to. At size 2, x = 7 maps to 7 * 6 / 12 = 3, and y = 13 maps to 13 * 7 / 14 = 6.
            for (int y = 0; y < font.heightDots() && equal; ++y)
                for (int x = 0; x < font.widthDots() && equal; ++x)
                    equal = font.dot(static_cast<uint8_t>(ch), x, y)
                        == small.dot(
                            static_cast<uint8_t>(ch), x * 6 / font.widthDots(), y * 7 / font.heightDots());
            same += equal ? 1 : 0;
        }
        // With 94 glyphs, integer division gives 9, so at most 8 glyphs per size may equal the
        // scaled small glyph.
        EXPECT_LT(same, PixelFont::kGlyphCount / 10);
    }
}

} // namespace
