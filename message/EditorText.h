#pragma once
// The editor form of a message text over a neutral model: a document is a sequence of characters,
// each with a size, a colour and a blink mark (shown as underline), in which kEditorLineBreak
// separates lines and clock fields, control characters and dataset digits appear as the characters
// of their tokens ("<HH:MM>", "<0x07>", "<2.3>"). The message editor's text box adapts this model.
// Positions count one per character and one per line break.
// [any thread]: pure functions.
#include "project/TextCodes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

struct EditorFormat {
    int size = textcode::kInitialSize; // 1..5
    TextColour colour = kInitialColour;
    bool blink = false; // underlined in the box

    bool operator==(const EditorFormat&) const = default;
};

struct EditorChar {
    char ch = ' ';
    EditorFormat format;

    bool operator==(const EditorChar&) const = default;
};

inline constexpr char kEditorLineBreak = '\n';

using EditorDocument = std::vector<EditorChar>;

// The document that shows a stored text: every character, token and line break carries the size and
// colour in force where it stands; characters with the blink bit are underlined, tokens never are.
// The final 0xFF makes no line break. An empty text (0xFF alone) gives an empty document.
EditorDocument storedTextToEditor(std::string_view stored);

// The stored text of a document. Line by line: tokens become their bytes; a size code (0x1B, '0' +
// size - 1) and a colour code (0x1B, 'C', digit) are written only where the state changes (it starts
// at size 1 and red once per message and carries over line ends); characters 0x20..0x7E are written
// with bit 7 when underlined; every line, the last included, ends with 0xFF.
// Departures that keep the stored text sound:
// - a token is written whole in the size and colour of its '<', and never with the blink bit (bit 7
//   on a field, control or dataset byte would turn it into another code);
// - '<' and '>' that are not part of a token are dropped together with their formatting, so a
//   dropped character cannot leave a size or colour code behind;
// - control characters typed into the box are stored as themselves, never with the blink bit;
//   other characters the panel cannot show (0x00, 0x7F, 0x80 and above) are dropped.
// An empty document gives 0xFF alone.
std::string editorToStoredText(const EditorDocument& document);

// The characters of a document without their formatting.
std::string editorPlainText(const EditorDocument& document);

// A document of `text` with one format for every character.
EditorDocument makeEditorDocument(std::string_view text, EditorFormat format = {});

// Font height in points of a size: 7, 21, 35, 49, 42 for sizes 1..5; 7 for any other size.
int fontHeightForSize(int size);

// The size a font height reads back as: 42 is 5, 49 is 4, 35 is 3, 21 is 2, anything else 1.
int sizeFromFontHeight(int points);

struct RgbColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const RgbColour&) const = default;
};

// RGB(255,0,0), RGB(0,255,0), RGB(255,255,0) for red, green, yellow.
RgbColour rgbForColour(TextColour colour);

// Pure green and pure yellow read back as themselves; any other colour reads back as red.
TextColour colourFromRgb(RgbColour rgb);

} // namespace qvr
