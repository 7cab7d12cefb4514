#include "PreviewTestSupport.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

// Left scrolling on the given scroll line, counted from 1 at the top line of the display.
PreviewMessage scrollingLeft(std::string text, int scrollLine = 1)
{
    PreviewMessage m = textMessage(std::move(text));
    m.scrolling = true;
    m.scrollLeft = true;
    m.scrollLine = scrollLine;
    return m;
}

// Upward scrolling: scrollLeft is cleared to choose the up direction, and scrollLine stays as
// textMessage set it.
PreviewMessage scrollingUp(std::string text)
{
    PreviewMessage m = textMessage(std::move(text));
    m.scrolling = true;
    m.scrollLeft = false;
    return m;
}

// The defaulted operator== lets whole frames of placements be compared with EXPECT_EQ.
struct Placed {
    int top;
    int left;
    bool operator==(const Placed&) const = default;
};

// Where each drawn line goes, tick by tick.
std::vector<std::vector<Placed>> placements(
    const PreviewMessage& message, int ticks, PreviewDisplay display = {})
{
    DisplaySimulation simulation(message, {}, display);
    std::vector<std::vector<Placed>> frames;
    // Each frame is recorded before the step, so frame 0 is the state before any tick and frame t
    // the state after t steps; the last step runs but is never recorded.
    for (int t = 0; t < ticks; ++t, simulation.step()) {
        std::vector<Placed> lines;
        for (const LineLayout& line : simulation.layout().lines)
            lines.push_back({line.top, line.left});
        frames.push_back(lines);
    }
    return frames;
}

// One centring case: the text, the width in characters of a 4-line display, and the expected left
// edge of each line.
struct CentringCase {
    const char* name;
    std::string text;
    int charsPerLine;
    std::vector<int> lefts; // pixels, per line
};

class Centring : public ::testing::TestWithParam<CentringCase> { };

// The free characters are charsPerLine minus the line's width, and the shift is half of them
// rounded down, times 24 pixels. "ABCD" on 20 leaves 16 free, so left is 8 * 24 = 192; "ABCDE"
// leaves 15 and shifts 7 cells.
TEST_P(Centring, ShiftsEachLineByHalfTheFreeCharacters)
{
    PreviewMessage m = textMessage(GetParam().text);
    m.center = true;
    const auto frames = placements(m, 1, PreviewDisplay {4, GetParam().charsPerLine, true, false});
    std::vector<int> lefts;
    for (const Placed& p : frames[0])
        lefts.push_back(p.left);
    EXPECT_EQ(lefts, GetParam().lefts);
}

// Four-inch characters take two cells, so "AB" at size 2 counts as 4 and sits like "ABCD". A
// 22-character line has negative free space and is placed at 0 rather than shifted left.
INSTANTIATE_TEST_SUITE_P(Lines, Centring,
    ::testing::Values(CentringCase {"EvenFreeSpace", "ABCD" + kLineEnd, 20, {8 * 24}},
        CentringCase {"OddFreeSpaceRoundsDown", "ABCDE" + kLineEnd, 20, {7 * 24}},
        CentringCase {"EachLineOnItsOwn", "AB" + kLineEnd + "ABCDEFGH" + kLineEnd, 20, {9 * 24, 6 * 24}},
        CentringCase {"FourInchCharactersCountDouble", sizeCode(2) + "AB" + kLineEnd, 20, {8 * 24}},
        CentringCase {"WiderDisplay", "AB" + kLineEnd, 30, {14 * 24}},
        CentringCase {"TooWideLineStartsAtTheLeftEdge", std::string(22, 'A') + kLineEnd, 20, {0}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(DisplaySimulation, CentredLineShowsShifted)
{
    PreviewMessage m = textMessage("ABCD" + kLineEnd);
    m.center = true;
    // Eight leading spaces are the 8-cell shift that centring "ABCD" on 20 characters gives, so
    // both fields must match.
    EXPECT_EQ(fieldAfter(m), fieldAfter(textMessage("        ABCD" + kLineEnd)));
    // Scrolling left is never centred.
    m.scrolling = true;
    EXPECT_EQ(fieldAfter(m), fieldAfter(textMessage("ABCD" + kLineEnd)));
}

TEST(DisplaySimulation, ScrollLeftRunsTheLinesTogetherAndMovesOneCharacterATick)
{
    const PreviewMessage m = scrollingLeft("AB" + kLineEnd + "C" + kLineEnd);
    // The joined "ABC" is 3 cells wide, so left goes 0, -24, -48, -72. At -72 the whole line is
    // off the field, and the next tick starts again at 0, giving a period of 4 ticks.
    const auto frames = placements(m, 6);
    const std::vector<std::vector<Placed>> expected
        = {{{0, 0}}, {{0, -24}}, {{0, -48}}, {{0, -72}}, {{0, 0}}, {{0, -24}}};
    EXPECT_EQ(frames, expected);
    // What shows is the joined line, moved left.
    EXPECT_EQ(fieldAfter(m, 0), fieldAfter(textMessage("ABC" + kLineEnd)));
    EXPECT_EQ(fieldAfter(m, 1), fieldAfter(textMessage("BC" + kLineEnd)));
    EXPECT_EQ(fieldAfter(m, 2), fieldAfter(textMessage("C" + kLineEnd)));
    EXPECT_TRUE(isBlack(fieldAfter(m, 3)));
    EXPECT_EQ(fieldAfter(m, 4), fieldAfter(m, 0));
}

TEST(DisplaySimulation, ScrollLeftSitsOnTheScrollLine)
{
    // A 2-inch line on scroll line 3 has its top on the third line.
    EXPECT_EQ(placements(scrollingLeft("A" + kLineEnd, 3), 1)[0], (std::vector<Placed> {{64, 0}}));
    // A 4-inch line on scroll line 4 fills lines 3 and 4.
    EXPECT_EQ(
        placements(scrollingLeft(sizeCode(2) + "A" + kLineEnd, 4), 1)[0], (std::vector<Placed> {{64, 0}}));
    EXPECT_EQ(
        fieldAfter(scrollingLeft("A" + kLineEnd, 2)), fieldAfter(textMessage(kLineEnd + "A" + kLineEnd)));
}

TEST(DisplaySimulation, ScrollLeftBelowTheTallestLineStandsStill)
{
    DisplaySimulation simulation(scrollingLeft(sizeCode(2) + "AB" + kLineEnd, 1), {}, {});
    EXPECT_EQ(simulation.scrollMode(), ScrollMode::None);
    const PixelBuffer first = PreviewRenderer(simulation).renderField(kNoon);
    simulation.step();
    EXPECT_EQ(PreviewRenderer(simulation).renderField(kNoon), first);
}

// Each tick moves the text up one 32-pixel row. A line that has reached the top is dropped, not
// drawn above it, and the rest shift up. After three ticks all lines are gone, and the fourth
// frame starts over.
TEST(DisplaySimulation, ScrollUpMovesOneRowATickAndDropsLinesGoneByTheTop)
{
    const PreviewMessage m = scrollingUp("A" + kLineEnd + "B" + kLineEnd + "C" + kLineEnd);
    const std::vector<std::vector<Placed>> expected = {
        {{0, 0}, {32, 0}, {64, 0}},
        {{0, 0}, {32, 0}},
        {{0, 0}},
        {{0, 0}, {32, 0}, {64, 0}},
    };
    EXPECT_EQ(placements(m, 4), expected);
    EXPECT_EQ(fieldAfter(m, 1), fieldAfter(textMessage("B" + kLineEnd + "C" + kLineEnd)));
}

// The 64-pixel 'A' sits half above the field at -32 after one tick. 'D' starts at 128, just below
// the 128-pixel field, and comes into view at 96. On the next tick 'A' is dropped and 'B' reaches
// the top.
TEST(DisplaySimulation, ScrollUpMovesWithinATallLineAndLetsOneLineScrollIn)
{
    // Heights 2, 1, 1, 1 on a 4-line display: four rows fit, the fourth line waits below.
    const PreviewMessage m = scrollingUp(
        sizeCode(2) + "A" + kLineEnd + sizeCode(1) + "B" + kLineEnd + "C" + kLineEnd + "D" + kLineEnd);
    const auto frames = placements(m, 3);
    EXPECT_EQ(frames[0], (std::vector<Placed> {{0, 0}, {64, 0}, {96, 0}, {128, 0}}));
    EXPECT_EQ(frames[1], (std::vector<Placed> {{-32, 0}, {32, 0}, {64, 0}, {96, 0}}));
    EXPECT_EQ(frames[2], (std::vector<Placed> {{0, 0}, {32, 0}, {64, 0}}));
    // The lower half of the 4-inch 'A' shows at the top, 'D' has scrolled in at the bottom.
    EXPECT_EQ(dotRows(fieldAfter(m, 1), 0, 0, 12, 1)[0], "##......##..");
    EXPECT_EQ(dotRows(fieldAfter(m, 1), 0, 25, 6, 1)[0], "###...");
}

// The size code carries over, so each line is 64 pixels high. Only lines whose whole height fits
// are kept, and on a 1-line display not even the first one is.
TEST(DisplaySimulation, StillTextKeepsOnlyTheLinesThatFit)
{
    const PreviewMessage m = textMessage(sizeCode(2) + "A" + kLineEnd + "B" + kLineEnd + "C" + kLineEnd);
    // Each line is 4-inch (the size carries over): two fit on four lines, the third does not.
    EXPECT_EQ(placements(m, 1)[0], (std::vector<Placed> {{0, 0}, {64, 0}}));
    EXPECT_TRUE(placements(m, 1, PreviewDisplay {1, 20, true, false})[0].empty());
}

TEST(DisplaySimulation, ChainedMessageShowsItsMembersInTurn)
{
    PreviewMessage chained;
    chained.chained = true;
    PreviewMessage nested;
    // A member that is itself a chain takes no turn: the sequence runs A, B, A, B with no blank
    // tick for the nested chain.
    nested.chained = true;
    const std::vector<PreviewMessage> members
        = {textMessage("A" + kLineEnd), nested, textMessage("B" + kLineEnd)};
    const PixelBuffer a = fieldAfter(textMessage("A" + kLineEnd)),
                      b = fieldAfter(textMessage("B" + kLineEnd));
    EXPECT_EQ(fieldAfter(chained, 0, {}, members), a);
    EXPECT_EQ(fieldAfter(chained, 1, {}, members), b);
    EXPECT_EQ(fieldAfter(chained, 2, {}, members), a);
    EXPECT_EQ(fieldAfter(chained, 3, {}, members), b);
    // A chain without members shows nothing and still ticks.
    DisplaySimulation empty(chained, {}, {});
    // current() is null when no member can be shown, yet step() and rendering still work and give
    // a black field.
    EXPECT_EQ(empty.current(), nullptr);
    empty.step();
    EXPECT_TRUE(isBlack(PreviewRenderer(empty).renderField(kNoon)));
}

TEST(DisplaySimulation, ChainMembersScrollEachTimeTheyAreShown)
{
    PreviewMessage chained;
    chained.chained = true;
    const std::vector<PreviewMessage> members = {scrollingLeft("AB" + kLineEnd), textMessage("C" + kLineEnd)};
    EXPECT_EQ(fieldAfter(chained, 0, {}, members), fieldAfter(textMessage("AB" + kLineEnd)));
    // Members alternate, so member 0 is shown again at tick 2. Its scroll has advanced once since
    // tick 0, not twice, so it shows "B".
    EXPECT_EQ(fieldAfter(chained, 2, {}, members), fieldAfter(textMessage("B" + kLineEnd)));
}

TEST(DisplaySimulation, ResetGoesBackToTheFirstFrame)
{
    DisplaySimulation simulation(scrollingLeft("ABC" + kLineEnd), {}, {});
    const PixelBuffer first = PreviewRenderer(simulation).renderField(kNoon);
    simulation.step();
    simulation.step();
    EXPECT_EQ(simulation.ticks(), 2);
    simulation.reset();
    EXPECT_EQ(simulation.ticks(), 0);
    // reset() clears the tick count and puts blinking back in its on phase, so the first field
    // after it equals the one before any step.
    EXPECT_TRUE(simulation.blinkOn());
    EXPECT_EQ(PreviewRenderer(simulation).renderField(kNoon), first);
}

} // namespace
