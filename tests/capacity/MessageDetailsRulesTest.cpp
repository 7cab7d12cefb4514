// The message dialog's rules: the number offered to a new message, which option controls are
// available, the chain list's refusals, and the order of the checks when a message is confirmed.
#include "message/MessageDetailsRules.h"
#include "document/MessageDetailsStore.h"
#include "project/MessageTexts.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvr;

namespace {

// Builds a list with the plain messages first, in the order given, then the chained ones, so the
// tests can show the rules don't depend on list order; for example listOf({7, 2, 5}, {3}) holds 7,
// 2, 5 and then a chained 3.
CMessageList listOf(std::initializer_list<uint16_t> numbers, std::initializer_list<uint16_t> chained = {})
{
    CMessageList list;
    for (uint16_t n : numbers) {
        CMessage m;
        m.SetNumber(n);
        list.Add(m);
    }
    for (uint16_t n : chained) {
        CMessage m;
        m.SetNumber(n);
        m.GetAttributes().SetChained(true);
        // A chained entry gets an empty text, which is what confirmMessageDetails leaves on a
        // chained message (see the ChainedDropsTheText case).
        m.SetText({});
        list.Add(m);
    }
    return list;
}

} // namespace

// The free number is the lowest gap, not the highest number plus one. {0, 1, 3} gives 2. The
// unsorted {3, 1, 0, 2} fills 0 to 3 and gives 4. {5} gives 0 because 0 is unused.
TEST(NextFreeMessageNumber, TakesTheLowestGapWhateverTheListOrder)
{
    EXPECT_EQ(nextFreeMessageNumber(listOf({})), 0);
    EXPECT_EQ(nextFreeMessageNumber(listOf({0, 1, 3})), 2);
    EXPECT_EQ(nextFreeMessageNumber(listOf({3, 1, 0, 2})), 4);
    EXPECT_EQ(nextFreeMessageNumber(listOf({5})), 0);
}

TEST(NextFreeMessageNumber, NoneWhenEveryNumberIsTaken)
{
    CMessageList full;
    // A 32-bit counter lets the loop end once kMaxNumber has been added, where a 16-bit one could
    // wrap before the condition fails.
    for (uint32_t n = 0; n <= CMessage::kMaxNumber; ++n) {
        CMessage m;
        m.SetNumber(n);
        full.Add(m);
    }
    EXPECT_EQ(nextFreeMessageNumber(full), std::nullopt);
}

// Each case names a master type, how to set up the attributes and how the expected flags differ
// from the baseline the test builds, so a case lists only what changes.
struct AvailabilityCase {
    const char* name;
    ENUM_UNITTYPE_MAIN master;
    std::function<void(CMessageAttributes&)> setUp;
    std::function<void(MessageOptionAvailability&)> expected; // changes from a plain message on a QVRC
};

class Availability : public ::testing::TestWithParam<AvailabilityCase> { };

TEST_P(Availability, FollowsTheOptionsAndTheMaster)
{
    // The baseline is a plain message on a QVRC: these six flags are on and every other flag keeps
    // its default-constructed value.
    MessageOptionAvailability expected;
    expected.displayOptions = expected.alarmRelay = expected.logMessage = true;
    expected.displayOnMaster = expected.displayOnSlaves = expected.functionalCommands = true;
    GetParam().expected(expected);
    CMessageAttributes a;
    GetParam().setUp(a);
    // The copy checks that working out the availability reads the attributes without changing
    // them.
    const CMessageAttributes before = a;
    EXPECT_EQ(messageOptionAvailability(a, GetParam().master), expected);
    EXPECT_EQ(a, before);
}

INSTANTIATE_TEST_SUITE_P(Pages, Availability,
    ::testing::Values(AvailabilityCase {"Plain", UNITTYPE_QVRC, [](auto&) {}, [](auto&) {}},
        AvailabilityCase {"Chained", UNITTYPE_QVRC, [](auto& a) { a.SetChained(true); },
            [](auto& e) {
                // Chaining turns on the chain controls and turns off the display options and the
                // master, slave and functional-command choices, while the alarm relay and logging
                // stay on.
                e.chainControls = true;
                e.displayOptions = e.displayOnMaster = e.displayOnSlaves = e.functionalCommands = false;
            }},
        AvailabilityCase {"ScrollingLeft", UNITTYPE_QVRC, [](auto& a) { a.SetScrollingEnabled(true); },
            [](auto& e) { e.scrollOptions = e.scrollLine = true; }},
        AvailabilityCase {"ScrollingUpwards", UNITTYPE_QVRC,
            [](auto& a) {
                // Scrolling is left by default, as the ScrollingLeft case shows by getting
                // scrollLine from SetScrollingEnabled alone; clearing it swaps scrollLine for
                // upwardLines.
                a.SetScrollingEnabled(true);
                a.SetScrollLeft(false);
            },
            [](auto& e) { e.scrollOptions = e.upwardLines = true; }},
        AvailabilityCase {"ChainedHidesScrolling", UNITTYPE_QVRC,
            [](auto& a) {
                // Chained wins over scrolling: the expected flags match the Chained case exactly,
                // with no scroll flags.
                a.SetScrollingEnabled(true);
                a.SetChained(true);
            },
            [](auto& e) {
                e.chainControls = true;
                e.displayOptions = e.displayOnMaster = e.displayOnSlaves = e.functionalCommands = false;
            }},
        AvailabilityCase {"SlavesWithFrame", UNITTYPE_QVRF,
            [](auto& a) {
                // On a QVRF, showing on slaves offers the slave target, and enabled frame rows
                // also offer the frame info and rows.
                a.SetDisplayOnSlaves(true);
                a.SetFrameRowsEnabled(true);
            },
            [](auto& e) { e.slaveTarget = e.frameInfo = e.frameRows = true; }},
        AvailabilityCase {"QvraHasNoSlavesNorRelayNorLog", UNITTYPE_QVRA,
            [](auto& a) {
                // A QVRA given the same attributes gets no slave target and no frame flags, and it
                // loses the slave, relay and log options of the baseline.
                a.SetDisplayOnSlaves(true);
                a.SetFrameRowsEnabled(true);
            },
            [](auto& e) { e.displayOnSlaves = e.alarmRelay = e.logMessage = false; }},
        AvailabilityCase {"QvrbShowsNothingItselfAndHasNoFrame", UNITTYPE_QVRB,
            [](auto& a) {
                // A QVRB keeps the slave target but gets no frame flags even though frame rows are
                // enabled, and it loses display on master and logging.
                a.SetDisplayOnSlaves(true);
                a.SetFrameRowsEnabled(true);
            },
            [](auto& e) {
                e.displayOnMaster = e.logMessage = false;
                e.slaveTarget = true;
            }},
        AvailabilityCase {
            "QvrdHasDatasetKeys", UNITTYPE_QVRD, [](auto&) {}, [](auto& e) { e.datasetKeys = true; }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ChainList, OffersUnchainedMessagesButTheOneEdited)
{
    // Candidates come back sorted ascending and leave out the chained 3; passing the edited number
    // 5 drops it as well.
    const CMessageList list = listOf({7, 2, 5}, {3});
    EXPECT_EQ(chainCandidates(list, std::nullopt), (std::vector<uint16_t> {2, 5, 7}));
    EXPECT_EQ(chainCandidates(list, uint16_t {5}), (std::vector<uint16_t> {2, 7}));
}

TEST(ChainList, RefusesWhatCannotBeChained)
{
    const CMessageList list = listOf({1, 2}, {3});
    MessageChecker checker(UNITTYPE_QVRC, nullptr);
    CMessage working;
    working.SetNumber(9);
    // The working message is chained, so typing its own number 9 is refused just like typing the
    // chained 3.
    working.GetAttributes().SetChained(true);

    const struct {
        const char* typed;
        std::string refusal;
    } cases[] = {
        {"abc", CMessage::InvalidNumberText(false)}, {"65535", CMessage::InvalidNumberText(false)},
        {"", CMessage::InvalidNumberText(false)}, {"3", msgtext::kChainedIntoChained},
        {"9", msgtext::kChainedIntoChained}, // itself
    };
    // For each refusal the text must match and the chain list must stay empty, so a refused entry
    // adds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(addChainEntry(working, c.typed, list, checker), c.refusal);
        EXPECT_TRUE(working.GetChainList().empty());
    }
    // A number not in the database yet may be chained; the same number twice too.
    EXPECT_EQ(addChainEntry(working, " 2 ", list, checker), std::nullopt);
    // 400 is not in the list yet is accepted, and 2 can be added a second time. The list keeps
    // entries in the order typed, with " 2 " trimmed to 2.
    EXPECT_EQ(addChainEntry(working, "400", list, checker), std::nullopt);
    EXPECT_EQ(addChainEntry(working, "2", list, checker), std::nullopt);
    EXPECT_EQ(working.GetChainList(), (std::vector<uint16_t> {2, 400, 2}));
}

TEST(ChainList, StopsWhereTheImageWouldNoLongerFit)
{
    const CMessageList list = listOf({1});
    MessageChecker checker(UNITTYPE_QVRC, nullptr);
    CMessage working;
    working.SetNumber(9);
    working.GetAttributes().SetChained(true);
    // Length byte, header byte and two bytes a number: 116 numbers make 234 bytes.
    int added = 0;
    std::optional<std::string> refusal;
    // Adds message 1 until the first refusal; only a refusal ends the loop.
    while (!(refusal = addChainEntry(working, "1", list, checker)))
        ++added;
    // With a length byte, a header byte and two bytes per number, 116 numbers take 234 bytes. The
    // 117th would take 236, over the 235 that the TooManyBytes case reports as the limit, so 116
    // stay and the refused one is not kept.
    EXPECT_EQ(added, 116);
    EXPECT_EQ(working.GetChainList().size(), 116u);
    // rfind at position 0 can only match at the start, so this checks that the refusal begins with
    // the byte-limit text and its count of 236.
    EXPECT_EQ(refusal->rfind("ERR_MSG_03: Total bytes (Current bytes : 236) limit exceeded.", 0), 0u)
        << *refusal;
}

namespace qvr {
// Lets Google Test print a DetailsFailure by its fields when an EXPECT_EQ fails; it sits in
// namespace qvr so argument-dependent lookup finds it.
void PrintTo(const DetailsFailure& f, std::ostream* os)
{
    *os << "{" << f.text << ", field " << static_cast<int>(f.focus) << ", warning " << f.warning << ", page "
        << f.page << "}";
}
} // namespace qvr

namespace {

// One confirm case holds the typed number text, the changes to the working message, the text typed
// in the box, and the expected failure, or nullopt when confirming must succeed.
struct ConfirmCase {
    const char* name;
    std::string number;
    std::function<void(CMessage&)> setUp;
    std::string text; // stored text of the box
    std::optional<DetailsFailure> failure;
};

class Confirm : public ::testing::TestWithParam<ConfirmCase> { };

} // namespace

TEST_P(Confirm, ChecksNumberPagesAndCapacityInOrder)
{
    const ConfirmCase& c = GetParam();
    CMessage working;
    working.SetNumber(1);
    // Every case starts from message 1 and confirms against a QVRF master, so the line ranges
    // below are 1 to 4.
    c.setUp(working);
    MessageChecker checker(UNITTYPE_QVRF, nullptr);
    const auto failure = confirmMessageDetails(working, c.number, c.text, UNITTYPE_QVRF, checker);
    EXPECT_EQ(failure, c.failure);
    // On success the typed number is stored, with " 42 " becoming 42, and the text is stored
    // unless the message is chained, in which case it is left empty.
    if (!c.failure) {
        EXPECT_EQ(working.GetNumber(), std::stoi(c.number));
        EXPECT_EQ(working.GetText(), working.GetAttributes().GetChained() ? std::string() : c.text);
    }
}

// Each \xFF ends a line: the TooManyLines case counts its five \xFF as five lines.
const std::string kHello = "HELLO\xFF";
// Scrolls left on the given line; scrolling left is the attributes' default, so only the line
// needs setting.
const auto scrollLeft = [](int line) {
    return [line](CMessage& m) {
        m.GetAttributes().SetScrollingEnabled(true);
        m.GetAttributes().SetScrollLine(static_cast<uint16_t>(line));
    };
};
const auto scrollUp = [](int top, int bottom, int rate = 1) {
    return [=](CMessage& m) {
        CMessageAttributes& a = m.GetAttributes();
        a.SetScrollingEnabled(true);
        a.SetScrollLeft(false);
        a.SetTopLine(static_cast<uint16_t>(top));
        a.SetBottomLine(static_cast<uint16_t>(bottom));
        a.SetScrollRate(static_cast<uint16_t>(rate));
    };
};
// Shows the message on slaves with the given rows. Passing on = false keeps the rows but disables
// frame rows, which the FrameRowsOffAreNotChecked case relies on.
const auto frame = [](int upper, int lower, bool on = true) {
    return [=](CMessage& m) {
        CMessageAttributes& a = m.GetAttributes();
        a.SetDisplayOnSlaves(true);
        a.SetFrameRowsEnabled(on);
        a.SetUpperRow(static_cast<uint32_t>(upper));
        a.SetLowerRow(static_cast<uint32_t>(lower));
    };
};
// Runs two set-ups in order, so a case can hold failures on two pages and show which one is
// reported first.
const auto both = [](auto first, auto second) {
    return [=](CMessage& m) {
        first(m);
        second(m);
    };
};
// Formats a range message with its bounds, so the expected text matches what the checks produce.
std::string prop(const char* text, int low, int high)
{
    return msgtext::formatMessageText(text, low, high);
}

// The order checked here is: the number first, even when it is empty and another page also fails;
// then frame rows, on page 2 as a warning; then scrolling, on page 0; then the text size, with
// page -1. In TooManyBytes, 227 bytes of text with upward scrolling come to 236, one over 235. In
// TooManyLines, five lines are given where four fit.
INSTANTIATE_TEST_SUITE_P(Details, Confirm,
    ::testing::Values(ConfirmCase {"Fits", " 42 ", [](CMessage&) {}, kHello, std::nullopt},
        ConfirmCase {"NumberNotANumber", "4a", [](CMessage&) {}, kHello,
            DetailsFailure {CMessage::InvalidNumberText(false), DetailsField::Number, false, -1}},
        ConfirmCase {"NumberReserved", "65535", [](CMessage&) {}, kHello,
            DetailsFailure {CMessage::InvalidNumberText(false), DetailsField::Number, false, -1}},
        ConfirmCase {"NumberBeforePages", "", scrollLeft(9), kHello,
            DetailsFailure {CMessage::InvalidNumberText(false), DetailsField::Number, false, -1}},
        ConfirmCase {"FrameRowsBeforeScrolling", "1", both(frame(5, 2), scrollLeft(9)), kHello,
            DetailsFailure {msgtext::kUpperBelowLower, DetailsField::UpperRow, true, 2}},
        ConfirmCase {"FrameRowsOffAreNotChecked", "1", frame(5, 2, false), kHello, std::nullopt},
        ConfirmCase {"ScrollLine", "1", scrollLeft(5), kHello,
            DetailsFailure {prop(msgtext::kInvalidScrollLine, 1, 4), DetailsField::ScrollLine, false, 0}},
        ConfirmCase {"BottomLine", "1", scrollUp(1, 0), kHello,
            DetailsFailure {prop(msgtext::kInvalidBottomLine, 1, 4), DetailsField::BottomLine, false, 0}},
        ConfirmCase {"TopLine", "1", scrollUp(9, 4), kHello,
            DetailsFailure {prop(msgtext::kInvalidTopLine, 1, 4), DetailsField::TopLine, false, 0}},
        ConfirmCase {"BottomAboveTop", "1", scrollUp(3, 2), kHello,
            DetailsFailure {msgtext::kBottomBelowTop, DetailsField::BottomLine, true, 0}},
        ConfirmCase {"BottomEqualTop", "1", scrollUp(2, 2), kHello, std::nullopt},
        ConfirmCase {"ScrollRate", "1", scrollUp(1, 4, 101), kHello,
            DetailsFailure {prop(msgtext::kInvalidScrollRate, 1, 100), DetailsField::ScrollRate, false, 0}},
        ConfirmCase {"TooManyBytes", "1", scrollUp(1, 4), std::string(226, 'A') + "\xFF",
            DetailsFailure {msgtext::formatMessageText(msgtext::kBytesExceeded, 236, 235), DetailsField::Text,
                false, -1}},
        ConfirmCase {"TooManyLines", "1", [](CMessage&) {},
            "A\xFF"
            "B\xFF"
            "C\xFF"
            "D\xFF"
            "E\xFF",
            DetailsFailure {
                msgtext::formatMessageText(msgtext::kLinesExceeded, 5, 4), DetailsField::Text, false, -1}},
        ConfirmCase {"ChainedDropsTheText", "1", [](CMessage& m) { m.GetAttributes().SetChained(true); },
            kHello, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StoreMessageDetails, ReplacesInPlaceOrAdds)
{
    CQVRProApp app;
    CMessageList& list = app.GetMessages();
    list = listOf({1, 5});
    CMessage edited;
    edited.SetNumber(5);
    edited.SetText("NEW\xFF");
    std::string error;
    // Storing number 5 replaces the existing message 5 in place: the count stays 2 and index 1
    // holds the new text.
    ASSERT_TRUE(storeMessageDetails(app, edited, error));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1)->GetText(), "NEW\xFF");
    // Renumbering the same message to 3 and storing it again leaves message 3 at index 1 and makes
    // it the current message.
    edited.SetNumber(3);
    ASSERT_TRUE(storeMessageDetails(app, edited, error));
    EXPECT_EQ(list.GetAt(1)->GetNumber(), 3);
    EXPECT_EQ(list.GetCurrent()->GetNumber(), 3);
}
