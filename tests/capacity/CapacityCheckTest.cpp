/*
 * Table-driven tests of MessageChecker's capacity checks and of DisplayLimitLookup: each CheckCase
 * builds a message, evaluates it against a QVRF master and a small network, and compares the first
 * error with the four report strings, while further tests cover report mode, the master type's
 * effect and which display a message is measured for. Expected numbers follow the checker's rules:
 * byte totals against 235, line heights against the target's line count, and character widths
 * against its line width.
 */
#include "message/MessageChecker.h"
#include "project/Network.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvr;

namespace {

// The line end byte; every line built here is terminated with it.
const std::string kEnd = "\xFF";
// Characters after kSize2 count as 4 inch in the expected reports: each takes two lines of height
// and two width positions, so 10 of them fill a 20-wide line.
const std::string kSize2 = "\x1B"
                           "1";
// kSize5 characters are narrow here: 10 of them exactly reach the width of 20, and their line's
// height fits in four.
const std::string kSize5 = "\x1B"
                           "4";

// Group 1: unit 1 shows 1 line of 20, unit 2 8 lines of 30, unit 3 a model the catalogue
// does not know.
CNetwork network()
{
    CNetwork n;
    n.AddGroup(CGroup(1, "LINE 1", ""));
    // Only group 1 exists, so any case aimed at another group is measured as the generic slave, 4
    // lines of 20.
    const std::vector<std::pair<uint16_t, uint16_t>> models {{1, 0}, {2, 4}, {3, 99}};
    for (auto [unit, sub] : models) {
        CUnit u(1, unit);
        u.SetType(UNITTYPE_QVRG, sub);
        n.AddUnit(u);
    }
    return n;
}

// One row of the check table; report holds the bytes, lines and characters strings and the
// over-long line note, with a trailing ! marking a failed one.
struct CheckCase {
    const char* name;
    std::function<void(CMessage&)> setUp;
    std::string error; // of the check without report; empty: it passes
    CapacityReport report;
};

class CheckTable : public ::testing::TestWithParam<CheckCase> { };

TEST_P(CheckTable, ErrorAndReport)
{
    const CNetwork net = network();
    MessageChecker checker(UNITTYPE_QVRF, &net);
    CMessage message;
    GetParam().setUp(message);
    const CMessage before = message;

    const MessageCheckResult result = checker.evaluate(message);
    EXPECT_EQ(result.ok, GetParam().error.empty());
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(result.report, GetParam().report);
    EXPECT_EQ(message, before) << "checking never changes the message";
    // The verdict agrees with the "!" markers; the exceeding line fails whenever it shows.
    for (size_t i = 0; i < 4; ++i) {
        const std::string& expected = GetParam().report[i];
        // For bytes, lines and characters the verdict must match the ! marker; the line note has
        // no marker, so it fails exactly when it is non-empty. In FrameRows2To6Fail nothing is
        // marked, so all four stay false despite its error.
        EXPECT_EQ(result.verdict.failed[i], i == 3 ? !expected.empty() : expected.ends_with("!")) << i;
    }
}

void text(CMessage& m, const std::string& t)
{
    m.SetText(t);
}

// Scrolling changes which limit applies: when scrolling upward, ten lines pass yet a 21-character
// line fails; when scrolling left, a 40-character line passes yet five lines fail.
void scroll(CMessage& m, bool left)
{
    m.GetAttributes().SetScrollingEnabled(true);
    m.GetAttributes().SetScrollLeft(left);
}

// Unit 2 measures 8 lines of 30, so a 30-character line plus seven more passes; unit 3's unknown
// model measures 4 lines of 20, so five lines fail.
void toUnit(CMessage& m, uint16_t group, uint16_t unit)
{
    m.GetAttributes().SetDisplayOnSlaves(true);
    m.GetAttributes().SetTargetGroup(group);
    m.GetAttributes().SetTargetUnit(unit);
}

// Frame rows must fit the target's line count: group 5 unit 5 gives 4 lines, so rows 1 to 4 pass
// and a lower row of 6 fails; unit 1 has one line, so a lower row of 2 gives ERR_MSG_06 as the
// error while the report marks its 2 lines against 1.
void frame(CMessage& m, uint16_t upper, uint16_t lower)
{
    m.GetAttributes().SetFrameRowsEnabled(true);
    m.GetAttributes().SetUpperRow(upper);
    m.GetAttributes().SetLowerRow(lower);
}

// n lines of `line`, each one ended: lines(2, "AB") is 6 bytes.
std::string lines(int n, const std::string& line)
{
    std::string t;
    for (int i = 0; i < n; ++i)
        t += line + kEnd;
    return t;
}

// The expected lines string for one line on a four-line display.
const char* kLines4 = "Total Lines: 1 (Max: 4 lines of 2 inch char)";

// Worked numbers: 225 letters and a line end are 226 bytes, and 1 + 4 + 226 + 4 is exactly 235, so
// one more letter fails; kSize2 lines are two high, so two of them fill 4 while three need 6 and
// fail; 11 kSize2 letters are 22 wide, past 20, while 20 plain letters fit.
INSTANTIATE_TEST_SUITE_P(Capacity, CheckTable,
    ::testing::Values(
        // Scrolling left: image = 1 + 4 header + text + 4 padding line ends.
        CheckCase {"Image235BytesPasses",
            [](CMessage& m) { scroll(m, true), text(m, std::string(225, 'A') + kEnd); }, "",
            {"Total Bytes: 235 (Max: 235)", kLines4, "Total Chars: 225 ", ""}},
        CheckCase {"Image236BytesFails",
            [](CMessage& m) { scroll(m, true), text(m, std::string(226, 'A') + kEnd); },
            "ERR_MSG_03: Total bytes (Current bytes : 236) limit exceeded.\n"
            "Total bytes should be less than or equal to 235.",
            {"Total Bytes: 236 (Max: 235)!", kLines4, "Total Chars: 226 ", ""}},
        CheckCase {"TwoLinesOf4InchFitFourLines", [](CMessage& m) { text(m, kSize2 + lines(2, "AB")); }, "",
            {"Total Bytes: 14 (Max: 235)", "Total Lines: 2 (Max: 4 lines of 2 inch char)", "Total Chars: 4 ",
                ""}},
        CheckCase {"ThreeLinesOf4InchDoNot", [](CMessage& m) { text(m, kSize2 + lines(3, "AB")); },
            "ERR_MSG_04: Total lines (Current lines : 6) limit exceeded.\n"
            "Total lines should be less than or equal to 4.",
            {"Total Bytes: 16 (Max: 235)", "Total Lines: 3 (Max: 4 lines of 2 inch char)!", "Total Chars: 6 ",
                ""}},
        CheckCase {"Twenty2InchCharactersFit", [](CMessage& m) { text(m, std::string(20, 'A') + kEnd); }, "",
            {"Total Bytes: 28 (Max: 235)", kLines4, "Total Chars: 20 ", ""}},
        CheckCase {"TenNarrowCharactersFit",
            [](CMessage& m) { text(m, kSize5 + std::string(10, 'A') + kEnd); }, "",
            {"Total Bytes: 20 (Max: 235)", kLines4, "Total Chars: 10 ", ""}},
        CheckCase {"Eleven4InchCharactersFailLine1",
            [](CMessage& m) { text(m, kSize2 + std::string(11, 'A') + kEnd); },
            "ERR_MSG_05: Total characters (Current characters : 11) limit exceeded in line 1.\n"
            "Total characters should be less than or equal to 20.",
            {"Total Bytes: 21 (Max: 235)", kLines4, "Total Chars: 11 ",
                "(Line 1 exceeds 20 chars of 2 inch size)"}},
        CheckCase {"FirstLongLineIsReportedWithTheWholeCount",
            [](CMessage& m) {
                text(m, "AB" + kEnd + std::string(21, 'C') + kEnd + std::string(30, 'D') + kEnd);
            },
            "ERR_MSG_05: Total characters (Current characters : 53) limit exceeded in line 2.\n"
            "Total characters should be less than or equal to 20.",
            {"Total Bytes: 61 (Max: 235)", "Total Lines: 3 (Max: 4 lines of 2 inch char)", "Total Chars: 53 ",
                "(Line 2 exceeds 20 chars of 2 inch size)"}},
        CheckCase {"ClockFieldsControlAndDatasetCount",
            [](CMessage& m) {
                // 8 + 9 clock positions, one counted character from the two-byte control and
                // dataset pair, and 2 letters make 20, exactly the limit.
                text(m, std::string(8, '\x81') + std::string(9, '\x82') + "\x07\x85" + "AB" + kEnd);
            },
            "", {"Total Bytes: 29 (Max: 235)", kLines4, "Total Chars: 20 ", ""}},
        CheckCase {"ScrollingUpwardsTenLinesPass",
            [](CMessage& m) { scroll(m, false), text(m, lines(10, "A")); }, "",
            {"Total Bytes: 25 (Max: 235)", "Total Lines: 10 (Max: 4 lines of 2 inch char)",
                "Total Chars: 10 ", ""}},
        CheckCase {"ScrollingUpwardsStillChecksCharacters",
            [](CMessage& m) { scroll(m, false), text(m, std::string(21, 'A') + kEnd); },
            "ERR_MSG_05: Total characters (Current characters : 21) limit exceeded in line 1.\n"
            "Total characters should be less than or equal to 20.",
            {"Total Bytes: 31 (Max: 235)", kLines4, "Total Chars: 21 ",
                "(Line 1 exceeds 20 chars of 2 inch size)"}},
        CheckCase {"ScrollingLeftLongLinePasses",
            [](CMessage& m) { scroll(m, true), text(m, std::string(40, 'A') + kEnd); }, "",
            {"Total Bytes: 50 (Max: 235)", kLines4, "Total Chars: 40 ", ""}},
        CheckCase {"ScrollingLeftStillChecksLines",
            [](CMessage& m) { scroll(m, true), text(m, lines(5, "A")); },
            "ERR_MSG_04: Total lines (Current lines : 5) limit exceeded.\n"
            "Total lines should be less than or equal to 4.",
            {"Total Bytes: 15 (Max: 235)", "Total Lines: 5 (Max: 4 lines of 2 inch char)!", "Total Chars: 5 ",
                ""}},
        CheckCase {"FrameRows1To4OnFourLinesPass",
            [](CMessage& m) { toUnit(m, 5, 5), frame(m, 1, 4), text(m, "A" + kEnd); }, "",
            {"Total Bytes: 17 (Max: 235)", kLines4, "Total Chars: 1 ", ""}},
        CheckCase {"FrameRows2To6Fail",
            [](CMessage& m) { toUnit(m, 5, 5), frame(m, 2, 6), text(m, "A" + kEnd); },
            "ERR_MSG_06: Lower frame row (Lower Frame: 6) exceeds the total allowed lines.\n"
            " Total lines allowed are 4.",
            {"Total Bytes: 17 (Max: 235)", kLines4, "Total Chars: 1 ", ""}},
        CheckCase {"FrameFailsFirstWithoutReportLinesLastWithIt",
            [](CMessage& m) { toUnit(m, 1, 1), frame(m, 1, 2), text(m, lines(2, "A")); },
            "ERR_MSG_06: Lower frame row (Lower Frame: 2) exceeds the total allowed lines.\n"
            " Total lines allowed are 1.",
            {"Total Bytes: 15 (Max: 235)", "Total Lines: 2 (Max: 1 lines of 2 inch char)!", "Total Chars: 2 ",
                ""}},
        CheckCase {"SlaveUnitOfEightLinesOfThirty",
            [](CMessage& m) { toUnit(m, 1, 2), text(m, std::string(30, 'A') + kEnd + lines(7, "B")); }, "",
            {"Total Bytes: 51 (Max: 235)", "Total Lines: 8 (Max: 8 lines of 2 inch char)", "Total Chars: 37 ",
                ""}},
        CheckCase {"UnknownModelMeasuresAsTheGenericSlave",
            [](CMessage& m) { toUnit(m, 1, 3), text(m, lines(5, "A")); },
            "ERR_MSG_04: Total lines (Current lines : 5) limit exceeded.\n"
            "Total lines should be less than or equal to 4.",
            {"Total Bytes: 15 (Max: 235)", "Total Lines: 5 (Max: 4 lines of 2 inch char)!", "Total Chars: 5 ",
                ""}},
        CheckCase {"ChainedOnlyCountsBytes",
            [](CMessage& m) {
                // A chained message is measured for no display: its report strings stay empty,
                // while the byte total is still checked, as the next case shows.
                m.GetAttributes().SetChained(true);
                m.SetText("");
                m.SetChainList({1, 2, 3});
            },
            "", {"", "", "", ""}},
        CheckCase {"ChainedTooLongMarksTheEmptyByteString",
            [](CMessage& m) {
                // 117 chain entries bring the image to 236 bytes, one over 235; the bytes string
                // is then only the ! marker.
                m.GetAttributes().SetChained(true);
                m.SetText("");
                m.SetChainList(std::vector<uint16_t>(117, 7));
            },
            "ERR_MSG_03: Total bytes (Current bytes : 236) limit exceeded.\n"
            "Total bytes should be less than or equal to 235.",
            {"!", "", "", ""}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(CapacityCheck, ReportResultShowsFailedStringsWithoutTheirMarker)
{
    MessageChecker checker(UNITTYPE_QVRC, nullptr);
    CMessage message;
    message.SetText(std::string(30, 'A') + kEnd + lines(4, "B"));
    const CapacityReportResult result = checker.report(message);
    EXPECT_EQ(result.verdict.failed, (std::array<bool, 4> {false, true, false, true}));
    EXPECT_TRUE(result.verdict.anyFailed());
    EXPECT_EQ(result.strings[1], "Total Lines: 5 (Max: 4 lines of 2 inch char)!");
    EXPECT_EQ(result.shownText(1), "Total Lines: 5 (Max: 4 lines of 2 inch char)");
    EXPECT_EQ(result.shownText(3), "(Line 1 exceeds 20 chars of 2 inch size)");
    EXPECT_EQ(result.shownText(0), result.strings[0]);

    message.SetText("AB" + kEnd);
    EXPECT_FALSE(checker.report(message).verdict.anyFailed());
}

// With a report vector, check() appends the four strings after what was already there and returns
// true although the text fails, leaving ERR_MSG_05 on the message; without one it returns false.
// Afterwards the checker exposes one line of metrics, the master limits and a 29-byte image.
TEST(CapacityCheck, ReportModeAppendsFourStringsAndReturnsTrue)
{
    MessageChecker checker(UNITTYPE_QVRC, nullptr);
    CMessage message;
    message.SetText(std::string(21, 'A') + kEnd);
    std::vector<std::string> report {"earlier"};
    EXPECT_TRUE(checker.check(message, report));
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[4], "(Line 1 exceeds 20 chars of 2 inch size)");
    EXPECT_EQ(message.GetLastError().substr(0, 10), "ERR_MSG_05");

    EXPECT_FALSE(checker.check(message));
    EXPECT_EQ(checker.lineMetrics().size(), 1u);
    EXPECT_EQ(checker.displayLimits(), kMasterDisplayLimits);
    EXPECT_EQ(checker.imageLength(), 29u);
}

TEST(CapacityCheck, MasterRulesDecideTheDisplay)
{
    // A QVRA master has no slaves: a message for a 1-line unit is measured on the master.
    const CNetwork net = network();
    CMessage message;
    message.SetText(lines(2, "A"));
    toUnit(message, 1, 1);
    // QVRA measures the 2 lines on the master's 4 and passes; QVRC takes unit 1's single line and
    // fails.
    EXPECT_TRUE(MessageChecker(UNITTYPE_QVRA, &net).check(message));
    EXPECT_FALSE(MessageChecker(UNITTYPE_QVRC, &net).check(message));
}

struct LimitCase {
    const char* name;
    std::function<void(CMessageAttributes&)> setUp;
    DisplayLimits limits;
};

class LimitTable : public ::testing::TestWithParam<LimitCase> { };

TEST_P(LimitTable, WhichDisplayAMessageIsMeasuredFor)
{
    const CNetwork net = network();
    DisplayLimitLookup lookup(&net);
    CMessageAttributes a;
    GetParam().setUp(a);
    EXPECT_EQ(lookup.forMessage(a, modelOptions(a, UNITTYPE_QVRC)), GetParam().limits);
}

// A chained message gets {0, 0}; with no slave target, or with only suppression on the master, {4,
// 20} applies.
INSTANTIATE_TEST_SUITE_P(Lookups, LimitTable,
    ::testing::Values(LimitCase {"Chained", [](auto& a) { a.SetChained(true); }, {0, 0}},
        LimitCase {"Master", [](auto&) {}, {4, 20}},
        LimitCase {
            "NotOnMasterNoSlavesIsGenericSlave", [](auto& a) { a.SetSuppressOnMaster(true); }, {4, 20}},
        LimitCase {"SlaveUnit",
            [](auto& a) {
                a.SetDisplayOnSlaves(true);
                a.SetTargetGroup(1);
                a.SetTargetUnit(2);
            },
            {8, 30}},
        LimitCase {"SlaveUnitWinsOverMaster",
            [](auto& a) {
                // The target unit's 1 line of 20 wins over the master's 4.
                a.SetDisplayOnSlaves(true);
                a.SetTargetGroup(1);
                a.SetTargetUnit(1);
            },
            {1, 20}},
        LimitCase {"MissingUnitIsGenericSlave",
            [](auto& a) {
                // Unit 9 is not in group 1, so the generic slave's limits apply.
                a.SetDisplayOnSlaves(true);
                a.SetTargetGroup(1);
                a.SetTargetUnit(9);
            },
            {4, 20}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The lookup sees the network as it is at each call, so deleting unit 2 shows at once; a lookup
// without a network gives the generic slave.
TEST(DisplayLimits, SeesNetworkEditsBetweenLookups)
{
    CNetwork net = network();
    DisplayLimitLookup lookup(&net);
    EXPECT_EQ(lookup.forUnit(1, 2), (DisplayLimits {8, 30}));
    net.DeleteUnit(1, 2);
    EXPECT_EQ(lookup.forUnit(1, 2), lookup.genericSlave());
    EXPECT_EQ(DisplayLimitLookup(nullptr).forUnit(1, 1), lookup.genericSlave());
}

} // namespace
