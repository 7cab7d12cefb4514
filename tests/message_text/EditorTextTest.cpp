/*
 * Checks conversion between editor documents (characters with size, colour and blink) and the
 * stored byte form. In that form 0xFF ends a line, ESC plus a digit sets the size, ESC C plus a
 * digit sets the colour, tokens become their bytes and a set high bit marks a blinking character.
 * Table cases fix the encoding byte for byte, and a few decode cases fix the reverse direction.
 * Seeded random documents then check both round trips, and a final test covers font heights and
 * colour mapping.
 */
#include "message/EditorText.h"
#include "message/EditorCommands.h"

#include <gtest/gtest.h>

#include <random>

namespace qvr {
namespace {

// Line-end byte and escape byte of the stored form.
const std::string FF = "\xFF";
const std::string ESC = "\x1B";

// A default format is size 1, red, not blinking.
constexpr EditorFormat kRed1 {};
constexpr EditorFormat kGreen1 {1, TextColour::Green, false};
constexpr EditorFormat kYellow4 {4, TextColour::Yellow, false};
constexpr EditorFormat kRed1Blink {1, TextColour::Red, true};

// Concatenates pieces, giving every character of a piece that piece's format.
EditorDocument doc(std::initializer_list<std::pair<std::string_view, EditorFormat>> pieces)
{
    EditorDocument document;
    for (const auto& [text, format] : pieces) {
        const EditorDocument piece = makeEditorDocument(text, format);
        document.insert(document.end(), piece.begin(), piece.end());
    }
    return document;
}

struct EncodeCase {
    const char* name;
    EditorDocument document;
    std::string stored;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncodeTest : public testing::TestWithParam<EncodeCase> { };

TEST_P(EncodeTest, StoresText)
{
    EXPECT_EQ(editorToStoredText(GetParam().document), GetParam().stored);
}

// Codes are written only when the format changes, with the size code before the colour code. The
// size digit is size - 1, so size 4 writes ESC 3. Blink sets the high bit ('A' 0x41 becomes 0xC1),
// and tokens ignore blink. A dataset <a.b> becomes 0x85 + (a-1)*5 + (b-1), so <2.3> is 0x8C. The
// closing 0xFF is written even for an empty box.
INSTANTIATE_TEST_SUITE_P(Cases, EncodeTest,
    testing::Values(EncodeCase {"EmptyBox", {}, FF},
        EncodeCase {"RedSizeOne", doc({{"AB", kRed1}}), "AB" + FF},
        EncodeCase {"Green", doc({{"AB", kGreen1}}), ESC + "C2AB" + FF},
        EncodeCase {"SizeBeforeColour", doc({{"A", kYellow4}}), ESC + "3" + ESC + "C3A" + FF},
        EncodeCase {"StateCarriesOverLines", doc({{"A\nB", kGreen1}}), ESC + "C2A" + FF + "B" + FF},
        EncodeCase {"BackToRed", doc({{"A", kGreen1}, {"B", kRed1}}), ESC + "C2A" + ESC + "C1B" + FF},
        EncodeCase {"TrailingEmptyLine", doc({{"A\n", kRed1}}), "A" + FF + FF},
        EncodeCase {"Underlined", doc({{"A", kRed1Blink}, {" ", kRed1Blink}}), "\xC1\xA0" + FF},
        EncodeCase {"Tokens", doc({{"<HH:MM:SS><DD><0x07><2.3>", kRed1}}),
            std::string(8, '\x81') + "\x82\x82\x07\x8C" + FF},
        EncodeCase {"StrayBracketsDropped", doc({{"a<b>c", kRed1}}), "abc" + FF},
        EncodeCase {"StrayBracketLeavesNoCode",
            doc({{"a", kRed1}, {"<", kYellow4}, {"\n>", kGreen1}, {"b", kRed1}}), "a" + FF + "b" + FF},
        EncodeCase {"MangledTokenIsText", doc({{"<HH:M>", kRed1}}), "HH:M" + FF},
        EncodeCase {"TokenTakesFormatOfItsBracket", doc({{"<H", kGreen1}, {"H>", kYellow4}, {"x", kGreen1}}),
            ESC + "C2\x81\x81x" + FF},
        EncodeCase {"BlinkOnTokenIgnored", doc({{"<HH><0x01><1.1>", kRed1Blink}}), "\x81\x81\x01\x85" + FF},
        EncodeCase {"TypedControlNeverBlinks", doc({{"\t", kRed1Blink}}), "\t" + FF},
        EncodeCase {"UnshowableDropped",
            doc({{std::string_view("a\0\x7F\xE9"
                                   "b",
                      5),
                kRed1}}),
            "ab" + FF},
        EncodeCase {"EscapeTokenBeforeDigit", doc({{"<0x1B>0", kRed1}}), ESC + "0" + FF}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(EditorDecode, FormatsEachPiece)
{
    // ESC C2 makes green, ESC 3 makes size 4, 0xC2 is a blinking 'B', two 0x81 bytes become <HH>,
    // an inner 0xFF becomes a line break and the last 0xFF adds none.
    const std::string stored = ESC + "C2" + "A" + ESC + "3" + "\xC2" + "\x81\x81" + FF + "\x07" + FF;
    const EditorDocument expected = doc({{"A", kGreen1}, {"B", {4, TextColour::Green, true}},
        {"<HH>\n<0x07>", {4, TextColour::Green, false}}});
    EXPECT_EQ(storedTextToEditor(stored), expected);
    EXPECT_TRUE(storedTextToEditor(FF).empty());
    EXPECT_EQ(editorPlainText(storedTextToEditor("AB" + FF + "CD" + FF)), "AB\nCD");
}

TEST(EditorDecode, EscapeBeforeSizeDigitReadsAsSize)
{
    // ESC 1 reads as size 2; the colour code changes the colour but leaves the size at 1.
    EXPECT_EQ(storedTextToEditor(ESC + "1A" + FF), doc({{"A", {2, TextColour::Red, false}}}));
    EXPECT_EQ(storedTextToEditor(ESC + "C3A" + FF), doc({{"A", {1, TextColour::Yellow, false}}}));
}

// Documents the editor can hold without ambiguity: formatted characters, tokens and line breaks.
EditorDocument randomDocument(std::mt19937& random)
{
    // Sizes are 1..5 and colours come from enum values 1..3. Plain characters exclude '<' and '>'
    // so they never form stray tokens, and only they may blink (about one in four).
    static const char* const tokens[] = {"<HH:MM:SS>", "<HH:MM>", "<HH>", "<DD:MMM:YY>", "<DD:MMM>", "<DD>",
        "<0x01>", "<0x1F>", "<0x07>", "<1.1>", "<4.5>", "<2.3>"};
    std::uniform_int_distribution<int> pick(0, 99);
    EditorDocument document;
    // Between 0 and 29 pieces, so empty documents occur too.
    const int pieces = pick(random) % 30;
    for (int i = 0; i < pieces; ++i) {
        const EditorFormat format {
            1 + pick(random) % 5, static_cast<TextColour>(1 + pick(random) % 3), false};
        const int choice = pick(random);
        if (choice < 60) {
            char c;
            do {
                c = static_cast<char>(0x20 + pick(random) % 95);
            } while (c == '<' || c == '>');
            document.push_back({c, {format.size, format.colour, pick(random) < 25}});
        } else if (choice < 90) {
            const EditorDocument token = makeEditorDocument(tokens[pick(random) % 12], format);
            document.insert(document.end(), token.begin(), token.end());
        } else {
            document.push_back({kEditorLineBreak, format});
        }
    }
    return document;
}

// Line breaks carry no format of their own worth keeping: give them the format before them.
EditorDocument withPlainLineBreaks(EditorDocument document)
{
    // Starts from the default format, which is what a leading line break gets.
    EditorFormat previous;
    for (EditorChar& c : document) {
        if (c.ch == kEditorLineBreak)
            c.format = {previous.size, previous.colour, false};
        else
            previous = c.format;
    }
    return document;
}

TEST(EditorRoundTrip, StoredTextSurvivesEditor)
{
    // A fixed seed keeps failures reproducible.
    std::mt19937 random(31337);
    for (int i = 0; i < 10000; ++i) {
        const std::string stored = editorToStoredText(randomDocument(random));
        // Stored text written by the editor must come back byte for byte after decoding and
        // re-encoding.
        ASSERT_EQ(editorToStoredText(storedTextToEditor(stored)), stored) << testing::PrintToString(stored);
    }
}

TEST(EditorRoundTrip, DocumentSurvivesStoring)
{
    std::mt19937 random(4242);
    int compared = 0;
    for (int i = 0; i < 10000; ++i) {
        const EditorDocument document = randomDocument(random);
        const std::string text = editorPlainText(document);
        // Adjacent clock fields of one kind merge into one run and may come back in another order.
        if (text.find("><HH") != std::string::npos || text.find("><DD") != std::string::npos)
            continue;
        ++compared;
        ASSERT_EQ(withPlainLineBreaks(storedTextToEditor(editorToStoredText(document))),
            withPlainLineBreaks(document))
            << text;
    }
    // Guards against the filter skipping so much that the test proves little.
    EXPECT_GT(compared, 1000);
}

TEST(EditorRoundTrip, AdjacentFieldsKeepTheirPositions)
{
    // The three runs hold 6, 9 and 12 bytes, and decoding must split them back into the same
    // fields.
    const EditorDocument document = makeEditorDocument("<HH><HH><HH>|<HH:MM><HH><HH>|<DD:MMM><DD:MMM>");
    const std::string stored = editorToStoredText(document);
    EXPECT_EQ(editorPlainText(storedTextToEditor(stored)), "<HH><HH><HH>|<HH:MM><HH><HH>|<DD:MMM><DD:MMM>");
}

TEST(EditorDisplay, FontHeightsAndColours)
{
    // Size 5 maps to 42, below size 4's 49, so the mapping is not monotonic.
    const int heights[] = {7, 21, 35, 49, 42};
    for (int size = 1; size <= 5; ++size) {
        EXPECT_EQ(fontHeightForSize(size), heights[size - 1]);
        EXPECT_EQ(sizeFromFontHeight(heights[size - 1]), size);
    }
    // Heights that are not in the table fall back to size 1, and sizes outside 1..5 give height 7.
    EXPECT_EQ(sizeFromFontHeight(12), 1);
    EXPECT_EQ(sizeFromFontHeight(0), 1);
    EXPECT_EQ(fontHeightForSize(9), 7);
    for (TextColour colour : {TextColour::Red, TextColour::Green, TextColour::Yellow})
        EXPECT_EQ(colourFromRgb(rgbForColour(colour)), colour);
    EXPECT_EQ(rgbForColour(TextColour::Yellow), (RgbColour {255, 255, 0}));
    // Any RGB value that is not an exact match for green or yellow reads as red.
    EXPECT_EQ(colourFromRgb({0, 254, 0}), TextColour::Red);
    EXPECT_EQ(colourFromRgb({0, 0, 255}), TextColour::Red);
}

} // namespace
} // namespace qvr
