/*
 * Renders fields and whole displays through PreviewRenderer and checks dots, colours, blinking,
 * clipping, scroll bars and the timer interval. Each dot is a 4 by 4 pixel box, and a 2-inch cell
 * is 6 by 8 dots, so the default field of 20 by 4 cells is 480 by 128 pixels. dotRows and dotLit
 * read a field in dot coordinates. Many cases compare a message with plain text that must give the
 * same pixels.
 */
#include "PreviewTestSupport.h"

#include "message/PreviewGeometry.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

TEST(PreviewRenderer, TwoInchHiLightsItsGlyphsOnDotRowsTwoToEight)
{
    const PixelBuffer field = fieldAfter(textMessage("HI" + kLineEnd));
    ASSERT_EQ(field.width(), 480);
    ASSERT_EQ(field.height(), 128);
    const std::vector<std::string> expected = {
        "............",
        "#...#..###..",
        "#...#...#...",
        "#...#...#...",
        "#####...#...",
        "#...#...#...",
        "#...#...#...",
        "#...#..###..",
    };
    // Dot row 0 of a 2-inch line stays dark and the glyph fills rows 1 to 7. Each 6-dot cell ends
    // in a dark column.
    EXPECT_EQ(dotRows(field, 0, 0, 12, 8), expected);
    // Nothing else is lit.
    for (int y = 0; y < 32; ++y)
        for (int x = 12; x < 120; ++x)
            ASSERT_FALSE(dotLit(field, x, y)) << x << "," << y;
    for (int y = 8; y < 32; ++y)
        ASSERT_FALSE(dotLit(field, 0, y));
}

TEST(PreviewRenderer, DotsAreRedRoundAndFourPixelsWide)
{
    const PixelBuffer field = fieldAfter(textMessage("I" + kLineEnd));
    // The top of 'I' lights dot columns 1..3 of dot row 1: the dot at column 2 fills its 4 x 4
    // box but the corners.
    const int x = 2 * 4, y = 1 * 4;
    EXPECT_EQ(field.pixel(x, y), Rgb {});
    EXPECT_EQ(field.pixel(x + 3, y + 3), Rgb {});
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
            const bool corner = (dx == 0 || dx == 3) && (dy == 0 || dy == 3);
            if (!corner) {
                EXPECT_EQ(field.pixel(x + dx, y + dy), preview::kRed) << dx << "," << dy;
            }
        }
}

TEST(PreviewRenderer, SmallerCharactersSitOnTheBottomRowOfTallerOnes)
{
    const PixelBuffer field = fieldAfter(textMessage(sizeCode(2) + "H" + sizeCode(1) + "H" + kLineEnd));
    // The 4-inch 'H' takes two 2-inch cells (48 pixels), the 2-inch one follows.
    const int fourInchBottom = lowestLitRow(field, 0, 48);
    const int twoInchBottom = lowestLitRow(field, 48, 72);
    EXPECT_EQ(fourInchBottom, 63);
    EXPECT_EQ(twoInchBottom, fourInchBottom);
    // The 2-inch glyph starts 7 dot rows above that, in the lower half of the 4-inch line.
    EXPECT_EQ(dotRows(field, 12, 8, 6, 1)[0], "......");
    EXPECT_EQ(dotRows(field, 12, 9, 6, 1)[0], "#...#.");
}

struct SameAsCase {
    const char* name;
    PreviewMessage message;
    PreviewDisplay display;
    std::string plainText; // shows like this text on a tricolor display
};

class ShowsLike : public ::testing::TestWithParam<SameAsCase> { };

TEST_P(ShowsLike, PlainText)
{
    const SameAsCase& c = GetParam();
    EXPECT_EQ(fieldAfter(c.message, 0, c.display), fieldAfter(textMessage(c.plainText)));
}

// These helpers change one property of the default display, which has colour and a 480 by 128
// field.
PreviewDisplay numericOnly()
{
    PreviewDisplay d;
    d.numericOnly = true;
    return d;
}

PreviewDisplay singleColour()
{
    PreviewDisplay d;
    d.hasColour = false;
    return d;
}

// In the time and date cases each marker byte takes one character of the formatted kNoon value:
// eight give hh:mm:ss, five give hh:mm and two give hh. A numeric-only display turns letters and
// colons into spaces.
INSTANTIATE_TEST_SUITE_P(Texts, ShowsLike,
    ::testing::Values(
        SameAsCase {"DatasetDigitShowsItsDatasetNumber", textMessage("\x90" + kLineEnd), {}, "3" + kLineEnd},
        SameAsCase {
            "NumericOnlyBlanksLetters", textMessage("AB12" + kLineEnd), numericOnly(), "  12" + kLineEnd},
        SameAsCase {"NumericOnlyBlanksClockColons", textMessage(std::string(8, '\x81') + kLineEnd),
            numericOnly(), "12 34 56" + kLineEnd},
        SameAsCase {"NoColourShowsRed", textMessage(colourCode(2) + "G" + colourCode(3) + "Y" + kLineEnd),
            singleColour(), "GY" + kLineEnd},
        SameAsCase {"ControlCharactersDrawNothingAndTakeNoRoom",
            textMessage("A\x07\x1B"
                        "B"
                + kLineEnd),
            {}, "AB" + kLineEnd},
        SameAsCase {"TimeField", textMessage(std::string(8, '\x81') + kLineEnd), {}, "12:34:56" + kLineEnd},
        SameAsCase {"ShortTimeFields",
            textMessage(std::string(5, '\x81') + " " + std::string(2, '\x81') + kLineEnd), {},
            "12:34 12" + kLineEnd},
        SameAsCase {"DateField", textMessage(std::string(9, '\x82') + kLineEnd), {}, "05:MAR:24" + kLineEnd},
        SameAsCase {
            "BytesAfterTheLastLineEndAreNotShown", textMessage("A" + kLineEnd + "B"), {}, "A" + kLineEnd},
        SameAsCase {"LinesBeyondTheDisplayAreNotShown",
            textMessage("A" + kLineEnd + "B" + kLineEnd + "C" + kLineEnd),
            PreviewDisplay {2, 20, true, false}, "A" + kLineEnd + "B" + kLineEnd}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(PreviewRenderer, ColourCodesColourTheDots)
{
    const PixelBuffer field = fieldAfter(textMessage(colourCode(2) + "I" + colourCode(3) + "I" + kLineEnd));
    // Pixel (9, 5) lies inside dot column 2, row 1 of the first 'I', away from the corners. Adding
    // 24 reaches the same dot in the second cell.
    EXPECT_EQ(field.pixel(2 * 4 + 1, 4 + 1), preview::kGreen);
    EXPECT_EQ(field.pixel(24 + 2 * 4 + 1, 4 + 1), preview::kYellow);
}

TEST(PreviewRenderer, BlinkingCharactersAreBlankInTheOffPhase)
{
    // The top bit marks a single character as blinking: it shows on even ticks and is blank on odd
    // ones. The whole-message flag blanks everything on the off phase, time field included.
    PreviewMessage marked = textMessage(std::string(1, static_cast<char>('A' | 0x80)) + "B" + kLineEnd);
    EXPECT_EQ(fieldAfter(marked, 0), fieldAfter(textMessage("AB" + kLineEnd)));
    EXPECT_EQ(fieldAfter(marked, 1), fieldAfter(textMessage(" B" + kLineEnd)));
    EXPECT_EQ(fieldAfter(marked, 2), fieldAfter(marked, 0));

    PreviewMessage whole = textMessage("AB" + std::string(2, '\x81') + kLineEnd);
    whole.blink = true;
    EXPECT_EQ(fieldAfter(whole, 0), fieldAfter(textMessage("AB12" + kLineEnd)));
    EXPECT_TRUE(isBlack(fieldAfter(whole, 1)));
}

TEST(PreviewRenderer, TheFieldCutsOffWhatLiesBeyondIt)
{
    // The 21st character lies past the 20-cell field and is cut off. A 24-character display shows
    // it in cell 20, counted from 0, which starts at dot column 120.
    const std::string line21 = std::string(20, 'I') + "W" + kLineEnd;
    EXPECT_EQ(fieldAfter(textMessage(line21)), fieldAfter(textMessage(std::string(20, 'I') + kLineEnd)));

    DisplaySimulation wide(textMessage(line21), {}, PreviewDisplay {6, 24, true, false});
    const PixelBuffer whole = PreviewRenderer(wide).renderWholeDisplay(kNoon);
    EXPECT_EQ(whole.width(), 24 * 24);
    EXPECT_EQ(whole.height(), 6 * 32);
    EXPECT_TRUE(dotLit(whole, 120, 2)); // the 'W' in the 21st cell
}

TEST(PreviewRenderer, ScrollBarsMoveTheViewByWholeCharactersAndLines)
{
    // A 6 by 24 display is larger than the 4 by 20 field, so both bars appear. Positions start at
    // 1, and the maximum is the overflow plus one: 24 - 20 + 1 = 5 across, 6 - 4 + 1 = 3 down.
    const PreviewDisplay big {6, 24, true, false};
    EXPECT_FALSE(horizontalScrollRange(PreviewDisplay {}).shown);
    EXPECT_FALSE(verticalScrollRange(PreviewDisplay {}).shown);
    const ScrollRange h = horizontalScrollRange(big), v = verticalScrollRange(big);
    EXPECT_TRUE(h.shown);
    EXPECT_EQ(h.minimum, 1);
    EXPECT_EQ(h.maximum, 5);
    EXPECT_TRUE(v.shown);
    EXPECT_EQ(v.maximum, 3);

    DisplaySimulation simulation(textMessage("AB" + kLineEnd + "CD" + kLineEnd), {}, big);
    const PreviewRenderer renderer(simulation);
    const PixelBuffer whole = renderer.renderWholeDisplay(kNoon);
    // View {2, 2} moves one cell across and one line down, which is the whole-display picture
    // shifted 24 pixels left and 32 pixels up.
    const PixelBuffer moved = renderer.renderField(kNoon, PreviewView {2, 2});
    PixelBuffer expected(480, 128);
    expected.blit(whole, -24, -32);
    EXPECT_EQ(moved, expected);
    // Positions outside the ranges are taken as the nearest end.
    EXPECT_EQ(
        renderer.renderField(kNoon, PreviewView {9, 0}), renderer.renderField(kNoon, PreviewView {5, 1}));
}

TEST(PreviewRenderer, TimerRunsAtTheScrollRate)
{
    // The interval is 1050 - 10 × rate milliseconds, so rate 1 gives 1040, rate 50 gives 550 and
    // rate 100 gives 50. Rates below 1 count as 1, and rates above 100 count as 100.
    EXPECT_EQ(previewTimerIntervalMs(1), 1040);
    EXPECT_EQ(previewTimerIntervalMs(50), 550);
    EXPECT_EQ(previewTimerIntervalMs(100), 50);
    // A rate a damaged file may hold never makes the timer faster than 50 ms.
    EXPECT_EQ(previewTimerIntervalMs(0), 1040);
    EXPECT_EQ(previewTimerIntervalMs(255), 50);
    PreviewMessage fast = textMessage(kLineEnd);
    fast.scrollRate = 100;
    // The simulation takes its interval from the message's scrollRate.
    EXPECT_EQ(DisplaySimulation(fast, {}, {}).timerIntervalMs(), 50);
}

} // namespace
