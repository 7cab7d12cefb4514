#pragma once
// What a driver dialog shows for one value, and where the value lives in the driver-owned
// bytes. The same description drives the dialog's controls, the command line's show and set,
// and the byte packing, so a label, a list or a range is written once.
// [any thread]: plain values.
#include <cstdint>
#include <string>
#include <vector>

namespace qvr::plc {

enum class PlcFieldKind {
    List, // a combo box; the value is the index of the chosen item
    Check, // a check box; 0 or 1
    Radio, // a group of radio buttons; the index of the chosen button
    Number, // a number field with a range
    Octal, // a number field entered and shown in octal
};

struct PlcFieldInfo {
    std::string key; // the control's label, prefixed with its box title where a page repeats it
    std::string control; // object name of the dialog's control (radio buttons: control + "_" + index)
    PlcFieldKind kind = PlcFieldKind::List;
    std::vector<std::string> items {}; // List and Radio; a page may replace them (see PlcPage::items)
    int min = 0; // Number and Octal
    int max = 0;
};

// How a value sits in the bytes. Bits: `width` bits from bit `shift` of `offset`. PlusOne: the
// same bits hold the index + 1, and a stored 0 reads as the first item. Inverted: a one-bit
// check stored as 0 when ticked. Word: 16 bits, high byte at `offset`, low byte at `offset2`.
// None: the page packs the value in code of its own.
enum class PlcStore { None, Bits, PlusOne, Inverted, Word };

struct PlcPlacement {
    PlcStore store = PlcStore::None;
    uint8_t offset = 0;
    uint8_t shift = 0;
    uint8_t width = 8;
    uint8_t offset2 = 0; // Word: the low byte
};

inline constexpr PlcPlacement bits(uint8_t offset, uint8_t shift, uint8_t width)
{
    return {PlcStore::Bits, offset, shift, width, 0};
}
inline constexpr PlcPlacement plusOne(uint8_t offset, uint8_t shift, uint8_t width)
{
    return {PlcStore::PlusOne, offset, shift, width, 0};
}
inline constexpr PlcPlacement inverted(uint8_t offset, uint8_t shift)
{
    return {PlcStore::Inverted, offset, shift, 1, 0};
}
inline constexpr PlcPlacement word(uint8_t highOffset, uint8_t lowOffset)
{
    return {PlcStore::Word, highOffset, 0, 16, lowOffset};
}
inline constexpr PlcPlacement byteAt(uint8_t offset)
{
    return bits(offset, 0, 8);
}

// A refused value: which field and the message the dialog shows (the command line puts the
// field's key in front).
struct PlcFieldError {
    size_t field = 0;
    std::string message;
};

// The lists every driver shares.
namespace lists {
const std::vector<std::string>& dataSetCounts(); // 0-4
const std::vector<std::string>& dataSetStarts(); // 1-4
const std::vector<std::string>& keyCounts(); // 0, 16, 32, 48: function keys and LEDs
const std::vector<std::string>& ledControl(); // "QVR", "CI", "PLC"
// The numbers first..last as items.
std::vector<std::string> numbers(int first, int last);
} // namespace lists

inline constexpr int kLedControlPlc = 2; // the "PLC" item of "LED Control"

// The dialog's range message of a number field.
std::string rangeMessage(int min, int max);
// Digits only, at most 9 of them: the number, else -1.
long parseDecimal(const std::string& text);
// Octal digits only, not empty: the number, else -1.
long parseOctal(const std::string& text);
std::string toOctal(int value, int minDigits = 1);

} // namespace qvr::plc
