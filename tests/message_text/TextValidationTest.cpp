// Texts that would not come back as written are found, with the position and the character;
// everything the editor and the code form write passes.
#include "message/TextValidation.h"
#include "message/MessageText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace qvr;

struct CodeFormCase {
    const char* name;
    std::string code; // Latin-1
    std::optional<TextProblem> problem;
    const char* description;
};

class CodeFormValidation : public testing::TestWithParam<CodeFormCase> { };

// A case with no problem must also survive a round trip: parsing the code form and writing it back
// reproduces the input byte for byte.
TEST_P(CodeFormValidation, FindsTheFirstCharacterThatWouldChange)
{
    const CodeFormCase& c = GetParam();
    const auto problem = findCodeFormProblem(c.code);
    // TextProblem compares as position (counted from 1), the offending byte, and a flag. The flag
    // is true for a stray '<' or '>' and false for a byte the panel cannot show.
    EXPECT_EQ(problem, c.problem);
    if (problem)
        EXPECT_EQ(describeTextProblem(*problem), c.description);
    else // what passes comes back exactly
        EXPECT_EQ(storedTextToCodeForm(parseCodeForm(c.code)), c.code);
}

// The lambda names each instantiated test after its case's name field, so failures report "Plain",
// "Tab" and so on.
INSTANTIATE_TEST_SUITE_P(Message, CodeFormValidation,
    testing::Values(CodeFormCase {"Plain", "CAFE 12", std::nullopt, ""},
        CodeFormCase {
            "EveryTokenAndCode", "^[1^[C2A<HH:MM:SS><DD:MMM><0x07><2.3><EOL>B<^>[1 [x] ~", std::nullopt, ""},
        CodeFormCase {"Empty", "", std::nullopt, ""},
        CodeFormCase {"LatinLetter", "CAF\xC9 \xE9", TextProblem {4, 0xC9, false},
            "position 4: '\xC9' (0xC9) is not a character the panel can show"},
        CodeFormCase {"Tab", "A\tB", TextProblem {2, 0x09, false},
            "position 2: 0x09 is not a character the panel can show"},
        CodeFormCase {"Delete", "A\x7F", TextProblem {2, 0x7F, false},
            "position 2: 0x7F is not a character the panel can show"},
        CodeFormCase {"MistypedToken", "AT <HH:MM:S>", TextProblem {4, '<', true},
            "position 4: '<' is not part of a known token"},
        CodeFormCase {"LoneClose", "<EOL>3 > 2", TextProblem {8, '>', true},
            "position 8: '>' is not part of a known token"},
        CodeFormCase {"UnknownControl", "<0x20>", TextProblem {1, '<', true},
            "position 1: '<' is not part of a known token"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Holds stored panel bytes and the first problem expected in them, or none.
struct StoredCase {
    const char* name;
    std::string stored;
    std::optional<TextProblem> problem;
};

class StoredTextValidation : public testing::TestWithParam<StoredCase> { };

TEST_P(StoredTextValidation, FindsBytesThePanelCannotShow)
{
    EXPECT_EQ(findStoredTextProblem(GetParam().stored), GetParam().problem);
}

// Most stored texts end in 0xFF, as the editor's text does, so that each case differs from valid
// text only in the byte it tests.
INSTANTIATE_TEST_SUITE_P(Message, StoredTextValidation,
    testing::Values(
        // Blinking characters, codes, fields, datasets, controls and line ends are the panel's own.
        StoredCase {"EditorText",
            "\x1B"
            "1\x1B"
            "C2A\xC9\x81\x81\x81\x81\x81\x81\x81\x81\x07\x8A\xFF"
            "B\xFF",
            std::nullopt},
        StoredCase {"BlinkBitOnNothing", "AB\x80\xFF", TextProblem {3, 0x80, false}},
        StoredCase {"ZeroByte", std::string("A\0\xFF", 3), TextProblem {2, 0x00, false}},
        StoredCase {"ByteAfterTheDatasets", "\x99\xFF", TextProblem {1, 0x99, false}},
        StoredCase {"StrayClockByte", "\x81\xFF", TextProblem {1, 0x81, false}},
        StoredCase {"LiteralBracket", "<HH>\xFF", TextProblem {1, '<', true}},
        StoredCase {"BlinkingBracket", "A\xBE\xFF", TextProblem {2, '>', true}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
