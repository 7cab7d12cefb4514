// Replace in stored texts: occurrences in plain characters only (never across a code, a line
// end or a field), the blinking of the replaced characters kept, case and the word modes; and
// a message refused, not stored, when the replacement would make it invalid.
#include "document/MessageReplace.h"

#include <gtest/gtest.h>

namespace {

// Tests replacement inside stored message texts: replaceInStoredText returns the new text, or
// nullopt when no occurrence qualifies, and replaceInMessage also runs a MessageChecker and
// reports Replaced, Refused with a reason, or NoMatch. replacementProblem names the first position
// of a replacement the panel cannot show. A table of ReplaceCase rows drives a parameterised test
// named after each row, and PrintTo prints only that name so failure output stays readable.
struct ReplaceCase {
    const char* name;
    std::string stored;
    const char* what;
    qvr::FindMatch match;
    bool matchCase;
    const char* with;
    std::optional<std::string> expected;
};

// gtest finds this by argument-dependent lookup and prints a parameter as its case name.
void PrintTo(const ReplaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoredTextReplace : public testing::TestWithParam<ReplaceCase> { };

TEST_P(StoredTextReplace, ReplacesPlainCharactersOnly)
{
    const ReplaceCase& c = GetParam();
    qvr::FindOptions options;
    options.what = c.what;
    options.match = c.match;
    options.matchCase = c.matchCase;
    // The whole result is compared, so both the new text and a missed match show up.
    EXPECT_EQ(qvr::replaceInStoredText(c.stored, options, c.with), c.expected);
}

using M = qvr::FindMatch;
// In LongerWordFirst, with AB and ABC both given, ABC is matched in ABCD, which leaves XD; in
// EmptyReplacementDeletes an empty replacement removes the match.
const ReplaceCase kCases[] = {
    {"IgnoringCase", "PUMP 1 FAILED\xFF", "pump", M::Exact, false, "FAN", "FAN 1 FAILED\xFF"},
    {"MatchCaseMisses", "PUMP 1 FAILED\xFF", "pump", M::Exact, true, "FAN", std::nullopt},
    {"EveryOccurrence", "A A A\xFF", " A ", M::Exact, false, "BB", "BB BB BB\xFF"},
    {"NeverAcrossAColourCode",
        "PU\x1B"
        "C2MP\xFF",
        "PUMP", M::Exact, false, "FAN", std::nullopt},
    {"NeverAcrossALineEnd",
        "AB\xFF"
        "CD\xFF",
        "BC", M::Exact, false, "X", std::nullopt},
    {"CodesBeforeStay",
        "\x1B"
        "C3PUMP\xFF",
        "PUMP", M::Exact, false, "FAN",
        "\x1B"
        "C3FAN\xFF"},
    {"BlinkingKept", "\xD0\xD5\xCD\xD0 ON\xFF", "PUMP", M::Exact, false, "FAN", "\xC6\xC1\xCE ON\xFF"},
    {"AnyWord", "PUMP ALARM OFF\xFF", "ALARM PUMP", M::AnyWord, false, "X", "X X OFF\xFF"},
    {"LongerWordFirst", "ABCD\xFF", "AB ABC", M::AllWords, false, "X", "XD\xFF"},
    {"EmptyReplacementDeletes", "PUMP 1\xFF", "PUMP", M::Exact, false, "", " 1\xFF"},
};

// Each instantiation is named after its row's name.
INSTANTIATE_TEST_SUITE_P(MessageReplace, StoredTextReplace, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ReplaceCase>& param) { return std::string(param.param.name); });

TEST(MessageReplace, ReplacementsThePanelCannotShowAreNamed)
{
    EXPECT_EQ(qvr::replacementProblem("FAN 2"), std::nullopt);
    // The position counts from 1: '<' is the second character of A<B.
    EXPECT_EQ(qvr::replacementProblem("A<B"),
        std::optional<std::string>("position 2: '<' is not part of a known token"));
    ASSERT_TRUE(qvr::replacementProblem("A\x07").has_value());
    EXPECT_TRUE(qvr::replacementProblem("\xC9").value().starts_with("position 1:"));
}

TEST(MessageReplace, AMessageMadeTooLongIsRefusedWithTheReason)
{
    CNetwork network;
    CProjectHeader header;
    // This checker is built from a default header and an empty network, unlike the
    // model-and-pointer form used elsewhere.
    qvr::MessageChecker checker(header, network);
    CMessage message;
    message.SetNumber(4);
    message.SetText("PUMP X\xFF");
    qvr::FindOptions options;
    options.what = "X";
    const qvr::MessageReplacement fits = qvr::replaceInMessage(message, options, "FAILED", checker);
    EXPECT_EQ(fits.status, qvr::ReplaceStatus::Replaced);
    EXPECT_EQ(fits.message.GetText(), "PUMP FAILED\xFF");
    const qvr::MessageReplacement tooLong
        = qvr::replaceInMessage(message, options, std::string(240, 'W'), checker);
    EXPECT_EQ(tooLong.status, qvr::ReplaceStatus::Refused);
    EXPECT_TRUE(tooLong.reason.starts_with("ERR_MSG_0")) << tooLong.reason;
    // replaceInMessage leaves its input alone: the message keeps its text after both the Replaced
    // and the Refused call.
    EXPECT_EQ(message.GetText(), "PUMP X\xFF");
    options.what = "NOTHERE";
    // A search text that does not occur gives NoMatch rather than a refusal.
    EXPECT_EQ(qvr::replaceInMessage(message, options, "Y", checker).status, qvr::ReplaceStatus::NoMatch);
}

} // namespace
