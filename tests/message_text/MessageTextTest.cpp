/*
 * Checks the two readable forms of stored text and the way back. The code form writes ^[ escapes,
 * <EOL> and named tokens, and the plain form keeps only visible text and clock or dataset tokens.
 * The tests also parse code form back into stored bytes, read and write comma-separated chains,
 * and check the scanner's item offsets. Seeded random stored texts check that decoding and then
 * parsing returns the original bytes, with blink bits the only loss.
 */
#include "message/MessageText.h"
#include "message/EditorText.h"
#include "message/StoredTextScanner.h"

#include <gtest/gtest.h>

#include <random>

namespace qvr {
namespace {

const std::string FF = "\xFF";
const std::string ESC = "\x1B";

// A run of `count` copies of one byte, for clock fields.
std::string run(int count, char code)
{
    return std::string(static_cast<size_t>(count), code);
}

struct DecodeCase {
    const char* name;
    std::string stored;
    std::string code;
    std::string plain;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeTest : public testing::TestWithParam<DecodeCase> { };

TEST_P(DecodeTest, GivesCodeAndPlainForm)
{
    EXPECT_EQ(storedTextToCodeForm(GetParam().stored), GetParam().code);
    // The plain form drops size and colour codes, line ends and control characters, but keeps
    // clock and dataset tokens.
    EXPECT_EQ(storedTextToPlainForm(GetParam().stored), GetParam().plain);
}

// Bytes repeated to form time (T) and date (D) fields.
const std::string T = "\x81";
const std::string D = "\x82";

// Runs are cut so that no byte is stranded: 7 time bytes give 5 + 2, 9 give 5 + 2 + 2 rather than
// 8 + 1, and 12 date bytes give 6 + 6. A leftover byte shows without its high bit (0x81 becomes
// 0x01). ESC reads as a code only before 0..4 or C1..C3. A literal ^[ before such a digit is
// written <^>[ so that it never parses as a code. Blinking 0xDE 0xDB 0xB1 are '^', '[' and '1'
// with the high bit set.
INSTANTIATE_TEST_SUITE_P(Cases, DecodeTest,
    testing::Values(DecodeCase {"EmptyText", FF, "", ""},
        DecodeCase {"TwoLinesKeepFinalLineEndOut", "AB" + FF + "CD" + FF, "AB<EOL>CD", "ABCD"},
        DecodeCase {"EmptyLinesInside", FF + FF + "A" + FF, "<EOL><EOL>A", "A"},
        DecodeCase {"TextWithoutFinalLineEnd", "AB", "AB", "AB"},
        DecodeCase {"ColourAndSizeCodes", ESC + "C3" + ESC + "2HI" + FF, "^[C3^[2HI", "HI"},
        DecodeCase {"AllSizes", ESC + "0" + ESC + "1" + ESC + "2" + ESC + "3" + ESC + "4" + FF,
            "^[0^[1^[2^[3^[4", ""},
        DecodeCase {"EightTimeBytes", run(8, '\x81') + FF, "<HH:MM:SS>", "<HH:MM:SS>"},
        DecodeCase {"SevenTimeBytes", run(7, '\x81') + FF, "<HH:MM><HH>", "<HH:MM><HH>"},
        DecodeCase {"FiveAndTwoTimeBytes", run(5, '\x81') + "x" + run(2, '\x81') + FF, "<HH:MM>x<HH>",
            "<HH:MM>x<HH>"},
        DecodeCase {"DayMonthThenText", run(6, '\x82') + "AB" + FF, "<DD:MMM>AB", "<DD:MMM>AB"},
        DecodeCase {
            "DateFields", run(9, '\x82') + "-" + run(2, '\x82') + FF, "<DD:MMM:YY>-<DD>", "<DD:MMM:YY>-<DD>"},
        // Adjacent fields written by the editor: no cut may strand a byte.
        DecodeCase {"ThreeHourFields", run(6, '\x81') + FF, "<HH><HH><HH>", "<HH><HH><HH>"},
        DecodeCase {"NineTimeBytes", run(9, '\x81') + FF, "<HH:MM><HH><HH>", "<HH:MM><HH><HH>"},
        DecodeCase {"TwelveDateBytes", run(12, '\x82') + FF, "<DD:MMM><DD:MMM>", "<DD:MMM><DD:MMM>"},
        // Runs no fields add up to keep the longest-first cut; the stray byte is a blinking character.
        DecodeCase {"ThreeTimeBytes", run(3, '\x81') + FF, "<HH>\x01", "<HH>\x01"},
        DecodeCase {"OneDateByte", D + FF, "\x02", "\x02"},
        DecodeCase {"ControlCharacters",
            "\x01"
            "A\x1F\x07"
                + FF,
            "<0x01>A<0x1F><0x07>", "A"},
        DecodeCase {"EscapeAloneIsControl", ESC + FF, "<0x1B>", ""},
        DecodeCase {"EscapeBeforeSizeDigitIsSize", ESC + "4A" + FF, "^[4A", "A"},
        DecodeCase {"EscapeBeforeColourIsColour", ESC + "C1A" + FF, "^[C1A", "A"},
        DecodeCase {"EscapeBeforeOtherDigitIsControl", ESC + "5" + ESC + "C4" + FF, "<0x1B>5<0x1B>C4", "5C4"},
        DecodeCase {"EscapeCAtEnd", ESC + "C", "<0x1B>C", "C"},
        DecodeCase {"DatasetDigits", "\x85\x8B\x98" + FF, "<1.1><2.2><4.5>", "<1.1><2.2><4.5>"},
        DecodeCase {"BlinkingCharactersLoseBlinkBit",
            "\xC1\xA0"
            "B" + FF,
            "A B", "A B"},
        // A typed ^[ before a code digit must not read back as a code.
        DecodeCase {"LiteralCaretBeforeSizeDigit", "^[1" + FF, "<^>[1", "^[1"},
        DecodeCase {"LiteralCaretBeforeColour", "^[C2" + FF, "<^>[C2", "^[C2"},
        DecodeCase {"LiteralCaretElsewhere", "^[5^[C4^" + FF, "^[5^[C4^", "^[5^[C4^"},
        DecodeCase {"BlinkingCaretBeforeDigit", "\xDE\xDB\xB1" + FF, "<^>[1", "^[1"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

struct ParseCase {
    const char* name;
    std::string code;
    std::string stored;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParseTest : public testing::TestWithParam<ParseCase> { };

TEST_P(ParseTest, GivesStoredText)
{
    // Parsing adds the closing 0xFF, and each <EOL> becomes another 0xFF before it.
    EXPECT_EQ(parseCodeForm(GetParam().code), GetParam().stored);
}

// Tokens that name nothing known are kept verbatim, including <0x20>, <0x00>, lowercase <0x1b> and
// <5.1>. In "<<HH>>" only the inner token converts. ^[ followed by anything but a code digit stays
// text.
INSTANTIATE_TEST_SUITE_P(Cases, ParseTest,
    testing::Values(ParseCase {"Empty", "", FF}, ParseCase {"ControlToken", "<0x07>", "\x07" + FF},
        ParseCase {"DatasetToken", "<1.1>", "\x85" + FF},
        ParseCase {"ColourAndLine", "^[C3HI<EOL>", ESC + "C3HI" + FF + FF},
        ParseCase {"SizeCodes", "^[0a^[4", ESC + "0a" + ESC + "4" + FF},
        ParseCase {"ClockTokens", "<HH:MM:SS><HH:MM><HH><DD:MMM:YY><DD:MMM><DD>",
            run(8, '\x81') + run(5, '\x81') + run(2, '\x81') + run(9, '\x82') + run(6, '\x82')
                + run(2, '\x82') + FF},
        ParseCase {"NotCodes", "^[5^[C4^[", "^[5^[C4^[" + FF},
        ParseCase {
            "UnknownTokensStay", "<0x20><0x00><5.1><1.6><0x1b><X>", "<0x20><0x00><5.1><1.6><0x1b><X>" + FF},
        ParseCase {"NestedBracket", "<<HH>>", "<" + run(2, '\x81') + ">" + FF},
        ParseCase {"LiteralCaret", "<^>[1", "^[1" + FF},
        ParseCase {"TwoLines", "AB<EOL>CD", "AB" + FF + "CD" + FF}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(ChainCodeForm, WritesEachNumberWithComma)
{
    const std::vector<uint16_t> chain {12, 15, 0, 65534};
    // Every number is followed by a comma, the last one too; an empty chain gives an empty string.
    EXPECT_EQ(chainToCodeForm(chain), "12,15,0,65534,");
    EXPECT_EQ(chainToCodeForm({}), "");
    EXPECT_EQ(parseChainCodeForm(chainToCodeForm(chain)), chain);
}

TEST(ChainCodeForm, TakesOnlyNumbersFollowedByComma)
{
    using List = std::vector<uint16_t>;
    // Only a number closed by a comma counts, with spaces around it allowed, so a trailing "5" is
    // dropped. Empty fields, letters, signs, "8a" and anything above 65534 (65535 included) are
    // rejected.
    EXPECT_EQ(parseChainCodeForm("3,4,5"), (List {3, 4}));
    EXPECT_EQ(parseChainCodeForm(" 3 , 4,"), (List {3, 4}));
    EXPECT_EQ(parseChainCodeForm(",,x,7,-1,65535,99999,+2,8a,9,"), (List {7, 9}));
    EXPECT_EQ(parseChainCodeForm(""), List {});
    EXPECT_EQ(parseChainCodeForm("12"), List {});
}

TEST(StoredTextScanner, ReportsOffsetsAndLengths)
{
    // Offsets: ESC C2 at 0..2, five time bytes at 3..7, dataset 0x85 at 8, blinking 'A' 0xC1 at 9
    // and the final 0xFF at 10.
    const std::string stored = ESC + "C2" + run(5, '\x81') + "\x85" + "\xC1" + FF;
    const std::vector<TextItem> items = scanStoredText(stored);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, TextItemKind::Colour);
    EXPECT_EQ(items[0].colour(), TextColour::Green);
    EXPECT_EQ(items[1].kind, TextItemKind::Clock);
    EXPECT_EQ(items[1].clockField, ClockField::TimeHm);
    EXPECT_EQ(items[1].offset, 3u);
    EXPECT_EQ(items[1].length, 5u);
    EXPECT_EQ(items[2].kind, TextItemKind::Dataset);
    EXPECT_EQ(items[3].kind, TextItemKind::Character);
    EXPECT_TRUE(items[3].blink);
    EXPECT_EQ(items[3].value, 'A');
    EXPECT_EQ(items[4].kind, TextItemKind::LineEnd);
    EXPECT_TRUE(items[4].lastByte);
    EXPECT_EQ(items[4].offset, stored.size() - 1);
}

// Builds stored texts the way the editor writes them: codes on change, tokens as their bytes,
// characters 0x20..0x7E but '<' and '>', a 0xFF per line. Blink bits are set at random.
std::string randomStoredText(std::mt19937& random, bool blinking)
{
    // Clock runs use only the valid field lengths (8, 5 or 2 time bytes and 9, 6 or 2 date bytes),
    // and datasets span 0x85..0x98. With `blinking` set, about one character in five gets its high
    // bit. The closing 0xFF is always appended, so every text ends a line.
    std::uniform_int_distribution<int> pick(0, 99);
    std::string stored;
    const int items = pick(random) % 40;
    for (int i = 0; i < items; ++i) {
        const int choice = pick(random);
        if (choice < 45) {
            char c;
            do {
                c = static_cast<char>(0x20 + pick(random) % 95);
            } while (c == '<' || c == '>');
            if (blinking && pick(random) < 20)
                c = static_cast<char>(c | 0x80);
            stored += c;
        } else if (choice < 52) {
            stored += ESC + static_cast<char>('0' + pick(random) % 5);
        } else if (choice < 59) {
            stored += ESC + "C" + static_cast<char>('1' + pick(random) % 3);
        } else if (choice < 66) {
            const int lengths[] = {8, 5, 2};
            stored += run(lengths[pick(random) % 3], '\x81');
        } else if (choice < 73) {
            const int lengths[] = {9, 6, 2};
            stored += run(lengths[pick(random) % 3], '\x82');
        } else if (choice < 80) {
            stored += static_cast<char>(1 + pick(random) % 31);
        } else if (choice < 87) {
            stored += static_cast<char>(0x85 + pick(random) % 20);
        } else if (choice < 92) {
            stored += "^[";
        } else {
            stored += FF;
        }
    }
    return stored + FF;
}

std::string withoutBlinkBits(std::string stored)
{
    // Writes each character item's value back at its offset, which clears the blink bit in place;
    // the other items are left alone.
    for (TextItem item : scanStoredText(std::string(stored))) {
        if (item.kind == TextItemKind::Character)
            stored[item.offset] = static_cast<char>(item.value);
    }
    return stored;
}

TEST(CodeFormRoundTrip, DecodeThenParseGivesBackStoredText)
{
    // A fixed seed keeps failures reproducible.
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::string stored = randomStoredText(random, false);
        // Without blink bits, decoding and then parsing must give back the exact bytes.
        ASSERT_EQ(parseCodeForm(storedTextToCodeForm(stored)), stored) << testing::PrintToString(stored);
    }
}

TEST(CodeFormRoundTrip, OnlyBlinkingIsLost)
{
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        const std::string stored = randomStoredText(random, true);
        ASSERT_EQ(parseCodeForm(storedTextToCodeForm(stored)), withoutBlinkBits(stored))
            << testing::PrintToString(stored);
    }
}

// Whatever the editor makes of any bytes (a damaged file, a strange cell) survives export and import.
TEST(CodeFormRoundTrip, HoldsForAnythingTheEditorStores)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 5000; ++i) {
        std::string bytes(static_cast<size_t>(byte(random) % 64), '\0');
        for (char& c : bytes)
            c = static_cast<char>(byte(random));
        // Arbitrary bytes are first normalised through the editor, and that normalised form is
        // what must survive the round trip.
        const std::string stored = editorToStoredText(storedTextToEditor(bytes));
        ASSERT_EQ(parseCodeForm(storedTextToCodeForm(stored)), withoutBlinkBits(stored))
            << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace qvr
