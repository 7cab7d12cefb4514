// Find in the message list: the three match modes with and without case, the walk from the
// current row in both directions, and the wrap questions with both answers.
#include "document/MessageFind.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace qvr;

namespace {

// Five messages numbered 10 to 14, each ending in 0xFF. "pump" without case matches rows 0, 1 and
// 3.
CMessageList fixture()
{
    CMessageList list;
    const char* texts[]
        = {"PUMP 1 RUNNING", "ALARM: pump 2 failed", "Line stopped", "Pump 3 ALARM", "Boiler OK"};
    uint16_t number = 10;
    for (const char* text : texts) {
        CMessage m;
        m.SetNumber(number++);
        m.SetText(std::string(text) + "\xFF");
        list.Add(m);
    }
    return list;
}

} // namespace

TEST(MessageFind, MatchModes)
{
    // Exact looks for the trimmed phrase inside the text, AnyWord needs one of its words, and
    // AllWords needs every word in any order. A blank search matches nothing.
    struct Case {
        const char* what;
        FindMatch match;
        bool matchCase;
        const char* plain;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        {"pump 2",      FindMatch::Exact,    false, "ALARM: PUMP 2 FAILED", true},
        {"pump 2",      FindMatch::Exact,    true,  "ALARM: PUMP 2 FAILED", false},
        {"  PUMP  ",    FindMatch::Exact,    true,  "PUMP 1",               true},  // trimmed
        {"ALARM PUMP",  FindMatch::AnyWord,  false, "Pump 7 running",       true},
        {"ALARM PUMP",  FindMatch::AllWords, false, "Pump 7 running",       false},
        {"ALARM PUMP",  FindMatch::AllWords, false, "pump alarm",           true},
        {"ALARM PUMP",  FindMatch::Exact,    false, "pump alarm",           false},
        {"   ",         FindMatch::AnyWord,  false, "anything",             false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The last field is the direction: true searches down the list, and the walk case sets it
        // false to search up.
        FindOptions options {c.what, c.matchCase, c.match, true};
        EXPECT_EQ(plainTextMatches(c.plain, options), c.expected) << c.what << " / " << c.plain;
    }
}

TEST(MessageFind, WalksFromTheCurrentRowAndAsksBeforeWrapping)
{
    const CMessageList list = fixture();
    test::ScriptedPrompt prompt;
    FindOptions pump {"pump", false, FindMatch::Exact, true};
    // With no current row the search starts at row 0 and may return it. From a current row it
    // starts at the next one, and a hit before the end asks nothing.
    EXPECT_EQ(findMessage(list, std::nullopt, pump, prompt), 0u);
    EXPECT_EQ(findMessage(list, 0, pump, prompt), 1u);
    EXPECT_EQ(findMessage(list, 1, pump, prompt), 3u);
    EXPECT_TRUE(prompt.events.empty());

    prompt.answers = {PromptAnswer::Yes};
    // Row 3 is the last hit going down, so the search asks kWrapToTop. Yes goes on from the top to
    // row 0, and No ends with no result.
    EXPECT_EQ(findMessage(list, 3, pump, prompt), 0u);
    EXPECT_EQ(prompt.texts("yesno"), std::vector<std::string> {findtext::kWrapToTop});
    prompt.answers = {PromptAnswer::No};
    EXPECT_EQ(findMessage(list, 3, pump, prompt), std::nullopt);

    FindOptions up = pump;
    up.down = false;
    prompt.events.clear();
    prompt.answers = {PromptAnswer::Yes};
    // Going up from row 0 the question is kWrapToBottom, and Yes finds row 3. The step from 1 to 0
    // asked nothing, so only one question is recorded.
    EXPECT_EQ(findMessage(list, 1, up, prompt), 0u);
    EXPECT_EQ(findMessage(list, 0, up, prompt), 3u);
    EXPECT_EQ(prompt.texts("yesno"), std::vector<std::string> {findtext::kWrapToBottom});

    // Found nowhere: one question, then the search stops however the user answers.
    prompt.events.clear();
    prompt.defaultAnswer = PromptAnswer::Yes;
    EXPECT_EQ(
        findMessage(list, 2, FindOptions {"VALVE", false, FindMatch::AnyWord, true}, prompt), std::nullopt);
    EXPECT_EQ(prompt.texts("yesno").size(), 1u);
    // Starting with no current row covers the whole list from row 0, so there is nothing to wrap
    // to and no further question is asked.
    EXPECT_EQ(findMessage(list, std::nullopt, FindOptions {"VALVE", false, FindMatch::Exact, true}, prompt),
        std::nullopt);
    EXPECT_EQ(prompt.texts("yesno").size(), 1u);
}
