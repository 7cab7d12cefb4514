/*
 * Checks how messages held in the import buffer are pasted into a project: which numbers they take
 * from a start, how that start is range-checked, how each overwrite choice treats numbers already
 * in use, what happens to chained lists, and how copying selected rows refills the buffer. Each
 * test builds its own CQVRProApp, fills the project list and the buffer, then calls pastePlan,
 * pasteMessages or copyMessages. ScriptedPrompt records each text shown by kind ("error", "yesno")
 * and hands out queued answers. A test can therefore check both the outcome and every question or
 * notice that led to it.
 */
#include "document/MessagePaste.h"
#include "project/MessageTexts.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestMessages.h"

#include <gtest/gtest.h>

using namespace qvr;
using qvr::test::message;
using qvr::test::ScriptedPrompt;

namespace {

// A project with messages 10 "OLD TEN" and 11 "OLD ELEVEN", and a buffer of 1 "ONE", 2 "TWO".
void fill(CQVRProApp& app)
{
    // The project holds 10 and 11, the buffer holds 1 and 2. A paste from start 9 or 10 therefore
    // meets used numbers, and that collision is what the overwrite cases need.
    app.GetMessages().Add(message(10, "OLD TEN\xFF"));
    app.GetMessages().Add(message(11, "OLD ELEVEN\xFF"));
    app.GetImportBuffer().Add(message(1, "ONE\xFF"));
    app.GetImportBuffer().Add(message(2, "TWO\xFF"));
}

// "(none)" marks a number with no message, so an absent message can be compared like any other
// text.
std::string textOf(const CQVRProApp& app, uint16_t number)
{
    const CMessage* m = app.GetMessages().PeekByNumber(number);
    return m ? m->GetText() : "(none)";
}

} // namespace

TEST(MessagePaste, StartNumberOutOfRangeIsRefusedAndChangesNothing)
{
    // -1 is below the range and 65535 above it. 65534 is a valid number, but two messages from
    // 65534 would need 65534 and 65535, so it is refused too. A refused start changes nothing, and
    // pastePlan gives an empty plan for it.
    for (const int64_t start : {int64_t {-1}, int64_t {65535}, int64_t {65534}}) {
        CQVRProApp app;
        fill(app);
        ScriptedPrompt prompt;
        EXPECT_FALSE(pasteMessages(app, {start, PasteOverwrite::Overwrite}, prompt).done);
        ASSERT_EQ(prompt.texts("error").size(), 1u);
        EXPECT_TRUE(prompt.texts("error")[0].starts_with(msgtext::kIncorrectNumber));
        EXPECT_EQ(app.GetMessages().GetCount(), 2u);
        EXPECT_TRUE(pastePlan(app, start).empty());
    }
    CQVRProApp app;
    fill(app);
    ScriptedPrompt prompt;
    // The refusal names the range the paste would need: two messages from 65534 end at 65535, one
    // past the last number.
    pasteMessages(app, {65534, PasteOverwrite::Overwrite}, prompt);
    EXPECT_EQ(prompt.texts("error")[0],
        "ERR_MSG_08: Incorrect Message Number\nThe 2 message(s) would need the numbers 65534 to 65535; the "
        "last "
        "message number is 65534.");
}

// pasteMessages runs from 9: ONE goes to 9 and TWO to 10, where OLD TEN sits, so only that number
// collides and 11 is untouched. The plan is taken from start 10 instead, where TWO would land on
// 11 and replace it.
TEST(MessagePaste, CopiesTakeConsecutiveNumbersAndEachChoiceTreatsUsedNumbersItsWay)
{
    struct Case {
        PasteOverwrite overwrite;
        std::deque<PromptAnswer> answers;
        std::string ten; // message 10 afterwards
        size_t replaced;
        size_t skipped;
    };
    // Confirm answered No skips, and Confirm answered Yes replaces. Overwrite replaces and Skip
    // keeps, both without asking. Message 9 is added in every case.
    const std::vector<Case> cases {
        {PasteOverwrite::Confirm, {PromptAnswer::No}, "OLD TEN\xFF", 0, 1},
        {PasteOverwrite::Confirm, {PromptAnswer::Yes}, "TWO\xFF", 1, 0},
        {PasteOverwrite::Overwrite, {}, "TWO\xFF", 1, 0},
        {PasteOverwrite::Skip, {}, "OLD TEN\xFF", 0, 1},
    };
    for (const Case& c : cases) {
        CQVRProApp app;
        fill(app);
        ScriptedPrompt prompt;
        prompt.answers = c.answers;
        const auto plan = pastePlan(app, 10);
        ASSERT_EQ(plan.size(), 2u);
        EXPECT_EQ(plan[1].sourceNumber, 2);
        EXPECT_EQ(plan[1].targetNumber, 11);
        EXPECT_TRUE(plan[1].replaces);
        const PasteResult result = pasteMessages(app, {9, c.overwrite}, prompt);
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.added, 1u);
        EXPECT_EQ(result.replaced, c.replaced);
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(textOf(app, 9), "ONE\xFF");
        EXPECT_EQ(textOf(app, 10), c.ten);
        EXPECT_EQ(textOf(app, 11), "OLD ELEVEN\xFF");
        // A paste from a start renumbers, so the buffer's own number 1 never appears in the
        // project.
        EXPECT_EQ(textOf(app, 1), "(none)");
        // The question shows the target number, the old text and the new text, each without its
        // trailing \xFF byte.
        if (c.overwrite == PasteOverwrite::Confirm)
            EXPECT_EQ(prompt.texts("yesno"),
                std::vector<std::string> {
                    "10\n\nExisting Msg:\nOLD TEN\n\nReplace With:\nTWO\n\nDo you want to replace Msg?"});
        else
            EXPECT_TRUE(prompt.events.empty());
    }
}

// With no start (nullopt), each message keeps its own number. The chained message keeps its list
// {1, 2}, one notice is shown for it, and the buffer still holds both messages afterwards.
TEST(MessagePaste, OwnNumbersWithoutStartAndChainedListsStayWithANotice)
{
    CQVRProApp app;
    CMessage chained = message(3, "");
    chained.GetAttributes().SetChained(true);
    chained.SetChainList({1, 2});
    app.GetImportBuffer().Add(message(1, "ONE\xFF"));
    app.GetImportBuffer().Add(chained);
    ScriptedPrompt prompt;
    EXPECT_EQ(pasteMessages(app, {std::nullopt, PasteOverwrite::Confirm}, prompt).added, 2u);
    EXPECT_EQ(app.GetMessages().PeekByNumber(3)->GetChainList(), (std::vector<uint16_t> {1, 2}));
    EXPECT_EQ(prompt.texts("error"), std::vector<std::string> {msgtext::kChainedNotModified});
    EXPECT_EQ(app.GetImportBuffer().GetCount(), 2u);

    // From a start the chain list is still not renumbered.
    CQVRProApp moved;
    // The buffer is copied into a second project. From start 100 the chained message, second in
    // the buffer, lands on 101, and its list still points at 1 and 2.
    moved.GetImportBuffer() = app.GetImportBuffer();
    EXPECT_TRUE(pasteMessages(moved, {100, PasteOverwrite::Confirm}, prompt).done);
    EXPECT_EQ(moved.GetMessages().PeekByNumber(101)->GetChainList(), (std::vector<uint16_t> {1, 2}));
}

TEST(MessagePaste, CopyFillsTheEmptiedBufferInListOrder)
{
    CQVRProApp app;
    for (const uint16_t number : {5, 6, 7, 8})
        app.GetMessages().Add(message(number, "M\xFF"));
    app.SortMessages(0); // now descending: 8, 7, 6, 5
    app.GetImportBuffer().Add(message(99, "STALE\xFF"));
    // Index 2 is message 6 and index 0 is message 8; index 9 is past the end and adds nothing. The
    // buffer ends up as 8 then 6, in list order and not in selection order. The stale 99 is gone.
    const std::vector<size_t> selected {2, 0, 9};
    copyMessages(app, selected);
    std::vector<uint16_t> numbers;
    for (const CMessage& m : app.GetImportBuffer().Messages())
        numbers.push_back(m.GetNumber());
    EXPECT_EQ(numbers, (std::vector<uint16_t> {8, 6}));
    // Pasted from 20 they keep that order.
    ScriptedPrompt prompt;
    // In that buffer order 8 takes 20 and 6 takes 21.
    pasteMessages(app, {20, PasteOverwrite::Confirm}, prompt);
    EXPECT_TRUE(app.GetMessages().Contains(20));
    EXPECT_TRUE(app.GetMessages().Contains(21));
}
