#pragma once
// Walks a stored message text and recognises, byte by byte, what each part of it is: size and
// colour codes, clock fields, control characters, dataset digits, line ends and characters.
// Every reader of the stored text (the text forms, the editor, capacity, preview) goes through it,
// so they all agree on what a byte sequence means.
// [any thread]: a scanner is used by one thread at a time; it views, and does not own, the text.
#include "message/ClockFields.h"
#include "project/TextCodes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qvr {

enum class TextItemKind : uint8_t { Size, Colour, Clock, Control, Dataset, LineEnd, Character };

struct TextItem {
    TextItemKind kind = TextItemKind::Character;
    size_t offset = 0; // first byte of the item in the stored text
    size_t length = 0; // bytes the item spans
    // Size: 1..5; Colour: the TextColour number 1..3; Control and Dataset: the byte itself;
    // Character: the character without its blink bit; Clock and LineEnd: 0.
    uint8_t value = 0;
    bool blink = false; // Character only: bit 7 was set
    bool lastByte = false; // LineEnd only: the 0xFF is the text's last byte
    ClockField clockField = ClockField::TimeH; // Clock only

    TextColour colour() const { return static_cast<TextColour>(value); }
};

// Recognises, at each position and in this order: colour code (0x1B 'C' '1'..'3'), size code
// (0x1B '0'..'4'), time field (run of 0x81), date field (run of 0x82), control character
// (0x01..0x1F), dataset digit (0x85..0x98), line end (0xFF), and otherwise a character, blinking
// when bit 7 is set.
//
// A run of field bytes is cut into fields longest first (8, 5, 2 for time; 9, 6, 2 for date), except
// that a cut which would strand bytes no field length can take is passed over: six time bytes are
// three "<HH>" fields (as the editor writes for three adjacent hour tokens), not "<HH:MM>" and a
// stray byte. Runs that no sum of field lengths makes (one or three time bytes) are cut longest
// first and the stray byte reads as a blinking character, as before.
class StoredTextScanner {
public:
    explicit StoredTextScanner(std::string_view text)
        : m_text(text)
    {
    }

    // Fills `item` with the next item and returns true; returns false at the end of the text.
    bool next(TextItem& item);

private:
    bool nextCode(TextItem& item);
    bool nextField(TextItem& item);
    size_t fieldRunLength(uint8_t code);

    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_runEnd = 0; // end of the field run that m_pos lies in, once measured
};

// All items of a stored text, in order.
std::vector<TextItem> scanStoredText(std::string_view text);

} // namespace qvr
