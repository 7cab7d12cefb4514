/*
 * Tests the time-of-day rules behind the TOD list and details dialogs: message number parsing, the
 * default-message field, deletion after a yes/no question, adding and editing entries under the
 * 16-entry limit, and CTodMessageList's current-entry bookkeeping. The dialog functions take the
 * list, the typed texts and a ScriptedPrompt. They return an outcome or the dialog's next state
 * instead of showing windows, so each test checks the list, the returned state and the recorded
 * prompts.
 */
#include "project/TodRules.h"

#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

const std::string kNumberError = "ERR_MSG_01: Invalid Message Number.\nValid Message number is 0 and 65535.";
const std::string kLimit = "Maximum number of Time of Day Messages are 16.  \n16 messages have already been "
                           "added to the TOD Database.";
// A fixed "now" so that the stamps of new entries and the default fields compare equal.
const TodStamp kNow {14, 3, 9, 41};

// Entries are numbered from 100, so index i holds message 100 + i.
CTodMessageList listWith(size_t count)
{
    CTodMessageList list;
    for (size_t i = 0; i < count; ++i) {
        CTodMessage e(kNow);
        e.SetMessageNumber(static_cast<uint16_t>(100 + i));
        list.Add(e);
    }
    return list;
}

} // namespace

TEST(TodRules, ParsesMessageNumbersOfTheWholeRange)
{
    // Numbers from 0 to 65535 are accepted with surrounding blanks and leading zeros. Signs, inner
    // blanks, an empty text, letters and out-of-range values are refused.
    const std::vector<std::pair<std::string, std::optional<uint16_t>>> cases = {{"0", 0}, {" 65535 ", 65535},
        {"00300", 300}, {"65536", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
        {"12a", std::nullopt}, {"1 2", std::nullopt}, {"999999", std::nullopt}, {"+5", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseTodMessageNumber(text), expected) << text;
    EXPECT_EQ(todRangeLabel(), "( 0 - 65535 )");
    EXPECT_EQ(todTotalText(listWith(3)), "Total Messages: 3");
}

TEST(TodRules, TheFieldShowsWhetherADefaultIsSetAndAnEmptyFieldClearsIt)
{
    // No default message: the field is empty, and OK on it leaves the list as it was.
    CTodMessageList untouched;
    // A number set without the enabled flag still shows an empty field.
    untouched.SetDefaultMessageNumber(7);
    EXPECT_EQ(todDefaultFieldText(untouched), "");
    const CTodMessageList before = untouched;
    ScriptedPrompt prompt;
    // OK on that empty field leaves the list exactly as it was, number 7 included.
    EXPECT_EQ(applyTodListOk(untouched, todDefaultFieldText(untouched), prompt), TodDialogOutcome::Close);
    EXPECT_EQ(untouched, before);

    // A default message: its number; emptying the field clears it and the dialog closes.
    CTodMessageList list;
    list.SetDefaultMessageNumber(42);
    list.SetDefaultMessageEnabled(true);
    EXPECT_EQ(todDefaultFieldText(list), "42");
    // A field of blanks counts as empty: it disables the default without any prompt.
    EXPECT_EQ(applyTodListOk(list, "  ", prompt), TodDialogOutcome::Close);
    EXPECT_FALSE(list.IsDefaultMessageEnabled());
    EXPECT_TRUE(prompt.events.empty());
}

TEST(TodRules, OkTakesAValidDefaultAndRefusesOthers)
{
    CTodMessageList list;
    ScriptedPrompt prompt;
    EXPECT_EQ(applyTodListOk(list, "65535", prompt), TodDialogOutcome::Close);
    EXPECT_TRUE(list.IsDefaultMessageEnabled());
    EXPECT_EQ(list.GetDefaultMessageNumber(), 65535);

    // 65536 keeps the dialog open and shows one error. The default is disabled, but its number
    // stays 65535.
    EXPECT_EQ(applyTodListOk(list, "65536", prompt), TodDialogOutcome::StayOpen);
    EXPECT_FALSE(list.IsDefaultMessageEnabled());
    EXPECT_EQ(list.GetDefaultMessageNumber(), 65535);
    ASSERT_EQ(prompt.events.size(), 1u);
    EXPECT_EQ(prompt.events[0].kind, "error");
    EXPECT_EQ(prompt.events[0].text, kNumberError);
}

TEST(TodRules, DeleteAsksOnceAndRemovesEverySelectedEntry)
{
    CTodMessageList list = listWith(4);
    ScriptedPrompt prompt;
    // An empty selection returns 0 and asks nothing.
    EXPECT_EQ(deleteSelectedTodEntries(list, {}, prompt), 0u);
    EXPECT_TRUE(prompt.events.empty());

    // Answers are used in order: the first call gets No and keeps the list, the second gets Yes.
    prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_EQ(deleteSelectedTodEntries(list, {1, 3}, prompt), 0u);
    EXPECT_EQ(list.GetCount(), 4u);
    // The order of the selected indexes does not matter. Removing 1 and 3 leaves messages 100 and
    // 102.
    EXPECT_EQ(deleteSelectedTodEntries(list, {3, 1}, prompt), 2u);
    EXPECT_EQ(prompt.texts("yesno"),
        std::vector<std::string>(2, "Do you want to delete selected Time of day message(s)?"));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->GetMessageNumber(), 100);
    EXPECT_EQ(list.GetAt(1)->GetMessageNumber(), 102);
}

TEST(TodRules, AddingTheSixteenthEntrySucceedsThenTheLimitClosesTheDialog)
{
    CTodMessageList list = listWith(15);
    ScriptedPrompt prompt;
    // With 15 entries a new entry can still be opened. Its fields default to number "0" and "now"
    // for both stamps.
    const TodDetailsState state = openTodDetails(list, {}, kNow, prompt);
    ASSERT_TRUE(state.open);
    EXPECT_EQ(state.title, "Add New Message #");
    EXPECT_EQ(state.button, "&Add New Message");
    EXPECT_EQ(state.fields, (TodEntryFields {"0", kNow, kNow}));

    const TodApplyResult result
        = applyTodDetails(list, state, {"65535", {1, 6, 8, 0}, {30, 6, 17, 30}}, kNow, prompt);
    EXPECT_TRUE(result.accepted);
    EXPECT_FALSE(result.next.open);
    ASSERT_EQ(list.GetCount(), 16u);
    EXPECT_EQ(list.GetAt(15)->GetMessageNumber(), 65535);
    EXPECT_EQ(list.GetAt(15)->GetEnd(), (TodStamp {30, 6, 17, 30}));
    EXPECT_EQ(prompt.texts("warn"), std::vector<std::string> {kLimit});

    // Opening it again for a new entry reports the limit at once.
    EXPECT_FALSE(openTodDetails(list, {}, kNow, prompt).open);
    EXPECT_EQ(prompt.texts("warn").size(), 2u);
}

TEST(TodRules, EditReplacesTheFirstSelectedEntry)
{
    CTodMessageList list = listWith(3);
    ScriptedPrompt prompt;
    // The first selected index is 2, not the lowest, so entry 2 is edited.
    const TodDetailsState state = openTodDetails(list, {2, 0}, kNow, prompt);
    ASSERT_TRUE(state.open);
    EXPECT_EQ(state.editIndex, 2u);
    EXPECT_EQ(state.title, "Edit Message Details #");
    EXPECT_EQ(state.button, "&Apply Changes");
    EXPECT_EQ(state.fields.numberText, "102");

    const TodApplyResult result
        = applyTodDetails(list, state, {"7", {0, 0, 24, 60}, {0, 0, 0, 0}}, kNow, prompt);
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.next.open);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(2)->GetMessageNumber(), 7);
    EXPECT_EQ(list.GetAt(2)->GetStart(), (TodStamp {0, 0, 24, 60}));
    EXPECT_TRUE(prompt.events.empty());
}

TEST(TodRules, RefusedDetailsKeepTheListAndTheTypedFields)
{
    struct Case {
        TodEntryFields fields;
        std::string error;
    };
    // The cases are: a number out of range, an empty number, start month 13, and end minute 61.
    const std::vector<Case> cases = {{{"70000", kNow, kNow}, kNumberError}, {{"", kNow, kNow}, kNumberError},
        {{"5", {1, 13, 0, 0}, kNow}, "Start month should be between 0 and 12."},
        {{"5", kNow, {1, 1, 0, 61}}, "End minute should be between 0 and 60."}};
    for (const Case& c : cases) {
        CTodMessageList list = listWith(1);
        ScriptedPrompt prompt;
        const TodDetailsState state = prepareNewTodEntry(list, kNow, prompt);
        const TodApplyResult result = applyTodDetails(list, state, c.fields, kNow, prompt);
        EXPECT_FALSE(result.accepted);
        EXPECT_TRUE(result.next.open);
        // The typed fields come back unchanged, so the user can correct them.
        EXPECT_EQ(result.next.fields, c.fields);
        EXPECT_EQ(list.GetCount(), 1u);
        ASSERT_EQ(prompt.events.size(), 1u);
        EXPECT_EQ(prompt.events[0].kind, "error");
        EXPECT_EQ(prompt.events[0].text, c.error);
    }
}

TEST(TodMessageList, KeepsTheCurrentEntryAcrossRemovals)
{
    CTodMessageList list = listWith(4);
    // listWith leaves the last added entry as the current one.
    EXPECT_EQ(list.GetCurrentIndex(), 3u);
    ASSERT_TRUE(list.SetCurrentIndex(2));
    // The duplicate 0 and the out-of-range 9 are ignored, so only one entry goes. The current
    // entry moves from index 2 to 1.
    EXPECT_EQ(list.RemoveIndexes({0, 0, 9}), 1u);
    EXPECT_EQ(list.GetCurrentIndex(), 1u);
    EXPECT_TRUE(list.RemoveAt(1));
    // Removing the current entry leaves no current entry.
    EXPECT_EQ(list.GetCurrentIndex(), std::nullopt);
    EXPECT_FALSE(list.RemoveAt(5));

    CTodMessage entry(kNow);
    // Setters refuse out-of-range values and leave the stamps as they were. Hour 24 is accepted.
    EXPECT_FALSE(entry.SetStartMonth(13));
    EXPECT_FALSE(entry.SetEndHour(-1));
    EXPECT_TRUE(entry.SetEndHour(24));
    EXPECT_EQ(entry.GetStart(), kNow);
}
