/*
 * Checks the editor's rules for what a selection allows and the formatting and insertion commands
 * that follow them, on documents made from text in which angle-bracket tokens such as <HH:MM> act
 * as units. The parameterised rule table feeds one selection into canApplyColourOrSize,
 * canToggleBlink and canInsertToken together. The command tests then check that an allowed command
 * changes the document or, for a bare caret, only the typing format, and that a refused command
 * returns false and leaves the document as it was.
 */
#include "message/EditorCommands.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

// The state holds the document, the selection (start, end) and a default typing format.
EditorState stateOf(std::string_view text, size_t start, size_t end)
{
    return EditorState {makeEditorDocument(text), {start, end}, {}};
}

// One digit per character, the numeric value of its colour; the tests expect red, the default, to
// show as 1 and green as 2.
std::string colours(const EditorDocument& document)
{
    std::string out;
    for (const EditorChar& c : document)
        out += static_cast<char>('0' + static_cast<int>(c.format.colour));
    return out;
}

// Text "ab<HH:MM>cd<0x07>e": tokens at [2,9) and [11,17).
constexpr std::string_view kText = "ab<HH:MM>cd<0x07>e";

// Expected answers for one selection; blinkOrInsert covers both canToggleBlink and canInsertToken.
struct RuleCase {
    const char* name;
    size_t start;
    size_t end;
    bool colourOrSize;
    bool blinkOrInsert;
};

// Makes gtest print the case name instead of raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SelectionRuleTest : public testing::TestWithParam<RuleCase> { };

TEST_P(SelectionRuleTest, DecidesAsTokensRequire)
{
    const RuleCase& c = GetParam();
    const EditorDocument document = makeEditorDocument(kText);
    EXPECT_EQ(canApplyColourOrSize(document, {c.start, c.end}), c.colourOrSize);
    EXPECT_EQ(canToggleBlink(document, {c.start, c.end}), c.blinkOrInsert);
    EXPECT_EQ(canInsertToken(document, {c.start, c.end}), c.blinkOrInsert);
}

// Positions in kText: the first token covers 2..8 and the second 11..16. A caret at 2 or 9 sits on
// a token's edge and allows everything, while 5 is inside and allows nothing. Whole tokens allow
// colour but not blink or insert, a backwards selection 9..2 acts like 2..9, and a selection past
// the end is allowed.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionRuleTest,
    testing::Values(RuleCase {"PlainText", 0, 2, true, true}, RuleCase {"CaretBeforeToken", 2, 2, true, true},
        RuleCase {"CaretAfterToken", 9, 9, true, true}, RuleCase {"CaretInsideToken", 5, 5, false, false},
        RuleCase {"SelectionInsideToken", 3, 8, false, false}, RuleCase {"WholeToken", 2, 9, true, false},
        RuleCase {"FromTokenToToken", 2, 17, true, false}, RuleCase {"TokenAndMore", 2, 10, false, false},
        RuleCase {"PartOfToken", 1, 5, false, false}, RuleCase {"BackwardsSelection", 9, 2, true, false},
        RuleCase {"BeyondEnd", 18, 40, true, true}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(EditorCommands, StrayBracketIsNotAToken)
{
    // An unclosed '<' is plain text, so a caret at 3 may insert, yet a selection covering the
    // bracket still refuses insertion.
    const EditorDocument document = makeEditorDocument("a<bc");
    EXPECT_TRUE(canInsertToken(document, {3, 3}));
    EXPECT_FALSE(canInsertToken(document, {0, 2}));
    EXPECT_FALSE(isInsideToken(makeEditorDocument("<HH\n>"), 2)); // not a token: broken by the line
}

TEST(EditorCommands, ColourAppliesToWholeTokens)
{
    EditorState state = stateOf(kText, 2, 9);
    // A whole-token selection colours positions 2..8 and the colour also becomes the typing
    // format.
    ASSERT_TRUE(applyColour(state, TextColour::Green));
    EXPECT_EQ(colours(state.document), "112222222111111111");
    EXPECT_EQ(state.typingFormat.colour, TextColour::Green);

    // The refused selection 3..5 lies inside the token and leaves every colour at the default.
    EditorState refused = stateOf(kText, 3, 5);
    EXPECT_FALSE(applyColour(refused, TextColour::Green));
    EXPECT_EQ(colours(refused.document), std::string(kText.size(), '1'));
}

TEST(EditorCommands, SizeChecksRange)
{
    EditorState state = stateOf("ab", 0, 2);
    // Sizes outside 1..5 are refused.
    EXPECT_FALSE(applySize(state, 0));
    EXPECT_FALSE(applySize(state, 6));
    ASSERT_TRUE(applySize(state, 5));
    EXPECT_EQ(state.document[1].format.size, 5);
}

TEST(EditorCommands, CaretOnlyChangesTypingFormat)
{
    EditorState state = stateOf("ab", 1, 1);
    ASSERT_TRUE(applySize(state, 3));
    EXPECT_EQ(state.typingFormat.size, 3);
    // With a caret only, the document stays equal to a fresh one.
    EXPECT_EQ(state.document, makeEditorDocument("ab"));
    ASSERT_TRUE(toggleBlink(state));
    EXPECT_TRUE(state.typingFormat.blink);
    ASSERT_TRUE(toggleBlink(state));
    EXPECT_FALSE(state.typingFormat.blink);
}

TEST(EditorCommands, BlinkTogglesWholeSelection)
{
    EditorState state = stateOf("abc", 0, 3);
    state.document[1].format.blink = true;
    // Toggling sets blink on all characters unless all already blink, in which case it clears them
    // all.
    ASSERT_TRUE(toggleBlink(state)); // partly underlined: all become underlined
    for (const EditorChar& c : state.document)
        EXPECT_TRUE(c.format.blink);
    ASSERT_TRUE(toggleBlink(state)); // underlined throughout: all become plain
    for (const EditorChar& c : state.document)
        EXPECT_FALSE(c.format.blink);

    EditorState token = stateOf("<HH>", 0, 4);
    // A selection that is exactly a token refuses blink.
    EXPECT_FALSE(toggleBlink(token));
}

TEST(EditorCommands, InsertReplacesSelectionInTypingFormat)
{
    EditorState state = stateOf("abcd", 1, 3);
    state.typingFormat = {2, TextColour::Yellow, true};
    // "bc" is replaced by the seven-character token, so the caret lands at 1 + 7 = 8; the token
    // takes size and colour from the typing format but not its blink.
    ASSERT_TRUE(insertTimeToken(state, 1));
    EXPECT_EQ(editorPlainText(state.document), "a<HH:MM>d");
    EXPECT_EQ(state.selection, (EditorSelection {8, 8}));
    EXPECT_EQ(state.document[1].format, (EditorFormat {2, TextColour::Yellow, false}));
    EXPECT_EQ(state.document[0].format, EditorFormat {});
}

TEST(EditorCommands, InsertIsRefusedInsideTokensAndOnBrackets)
{
    // A caret at 12 is inside the second token, and 8..10 covers the first token's closing
    // bracket.
    EditorState inside = stateOf(kText, 12, 12);
    EXPECT_FALSE(insertDatasetToken(inside, 0));
    EditorState bracket = stateOf(kText, 8, 10);
    EXPECT_FALSE(insertDatasetToken(bracket, 0));
    EXPECT_EQ(editorPlainText(bracket.document), kText);

    // insertToken takes one complete token only: an unclosed one, one with trailing text and plain
    // text are all refused.
    EditorState state = stateOf("", 0, 0);
    EXPECT_FALSE(insertToken(state, "<HH"));
    EXPECT_FALSE(insertToken(state, "<HH>x"));
    EXPECT_FALSE(insertToken(state, "plain"));
    EXPECT_TRUE(state.document.empty());
}

TEST(EditorCommands, InsertCommandsByIndex)
{
    struct Case {
        bool (*insert)(EditorState&, int);
        int index;
        const char* token;
    };
    // Each command indexes its own list, and an index past either end inserts nothing. Controls
    // are index + 1 (26 gives 0x1B); dataset index i gives <(i/5 + 1).(i%5 + 1)>, so 6 gives <2.2>
    // and 19 gives <4.5>, and 20 is out of range.
    const Case cases[] = {
        {insertTimeToken, 0, "<HH:MM:SS>"},
        {insertTimeToken, 2, "<HH>"},
        {insertTimeToken, 3, ""},
        {insertDateToken, 0, "<DD:MMM:YY>"},
        {insertDateToken, 1, "<DD:MMM>"},
        {insertDateToken, 2, "<DD>"},
        {insertDateToken, -1, ""},
        {insertControlToken, 0, "<0x01>"},
        {insertControlToken, 26, "<0x1B>"},
        {insertControlToken, 30, "<0x1F>"},
        {insertControlToken, 31, ""},
        {insertDatasetToken, 0, "<1.1>"},
        {insertDatasetToken, 6, "<2.2>"},
        {insertDatasetToken, 19, "<4.5>"},
        {insertDatasetToken, 20, ""},
    };
    for (const Case& c : cases) {
        EditorState state = stateOf("", 0, 0);
        // Success is expected exactly when a token string is expected.
        EXPECT_EQ(c.insert(state, c.index), *c.token != '\0') << c.token;
        EXPECT_EQ(editorPlainText(state.document), c.token);
    }
}

TEST(EditorCommands, ResetSizeAndColourKeepsBlink)
{
    // The reset gives size 1 and red, and the blink flag survives.
    EditorDocument document = makeEditorDocument("ab", {4, TextColour::Green, true});
    resetSizeAndColour(document);
    EXPECT_EQ(document, makeEditorDocument("ab", {1, TextColour::Red, true}));
}

} // namespace
} // namespace qvr
