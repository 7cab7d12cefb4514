/*
 * Turns control bytes, dataset and digit pairs and data-log command numbers into the names and
 * captions the editor offers, and data-log numbers into their "#$" strings. Each function checks
 * its range before it indexes a table or builds text, and returns an empty string outside that
 * range. The insert caption is built on top of the menu name, so both always name a dataset digit
 * the same way.
 */
#include "message/TextNames.h"

#include "project/TextCodes.h"

#include <array>

namespace qvr {
namespace {

using namespace textcode;

// Entry i names the control byte kFirstControl + i, so the order of the entries must follow the
// byte values.
constexpr std::array<std::string_view, kControlCount> kControlNames = {
    "SOH - Start of heading",
    "STX - Start of text",
    "ETX - End of text",
    "EOT - End of transmission",
    "ENQ - Inquire",
    "ACK - Acknowledge",
    "Bell",
    "BS - Backspace",
    "HT - Horizontal tab",
    "LF - Line feed",
    "VT - Vertical tab",
    "FF - Form feed",
    "CR - Carriage return",
    "SO - shift out",
    "SI - Shift in",
    "DLE - Data link escape",
    "DC1 - Device control 1, X-on",
    "DC2 - Device control 2",
    "DC3 - Device control 3",
    "DC4 - Device control 4",
    "NAK - Negative acknowledgment",
    "SYN - Synchronous idle",
    "ETB - End of transmission block",
    "CAN - Cancel",
    "EM - End of medium",
    "SUB - Substitute; End of file",
    "ESC - Escape",
    "FS - File separator",
    "GS - Group separator",
    "RS - Record separator",
    "US - Unit separator",
};

// Index 0 is the "no command" entry. Entry n names command n, and dataLogCommandString builds its
// string from the same n, so both must keep the same letter order.
constexpr std::array<std::string_view, kDataLogCommandCount> kDataLogNames = {
    "No Command",
    "#$A - Enable Data Log",
    "#$B - Disable Data Log",
    "#$C - Clear Data Log",
    "#$D - Print Data Log",
    "#$E - Stop Data Log Print",
    "#$F - Increment clock 1 hour",
    "#$G - Decrement clock 1 hour",
    "#$H - Enable Display of TOD Msg",
    "#$I - Disable Display of TOD Msg",
};

constexpr std::string_view kDataLogPrefix = "#$";

// Both bounds are inclusive and counted from 1, as the menus number datasets and digits.
bool validDatasetDigit(int dataset, int digit)
{
    return dataset >= 1 && dataset <= kDatasetCount && digit >= 1 && digit <= kDigitsPerDataset;
}

} // namespace

std::string_view controlCharacterName(int value)
{
    if (value < kFirstControl || value > kLastControl)
        return {};
    // Subtracting the first control byte turns the value into an index. For example, 0x07 maps to
    // index 6, the "Bell" entry.
    return kControlNames[static_cast<size_t>(value - kFirstControl)];
}

std::string datasetMenuName(int dataset, int digit)
{
    if (!validDatasetDigit(dataset, digit))
        return {};
    return "Dataset " + std::to_string(dataset) + ", Digit " + std::to_string(digit);
}

std::string datasetInsertCaption(int dataset, int digit)
{
    if (!validDatasetDigit(dataset, digit))
        return {};
    std::string caption = "Insert " + datasetMenuName(dataset, digit);
    // Only the first and the last digit get a note; a middle digit such as 3 gives just "Insert
    // Dataset 2, Digit 3".
    if (digit == 1)
        caption += " (MSD of 65535)";
    else if (digit == kDigitsPerDataset)
        caption += " (LSD of 65535)";
    return caption;
}

std::string_view dataLogCommandName(int command)
{
    // Accepts 0, the "No Command" entry, unlike dataLogCommandString.
    if (command < 0 || command >= kDataLogCommandCount)
        return {};
    return kDataLogNames[static_cast<size_t>(command)];
}

std::string dataLogCommandString(int command)
{
    // Command 0 has a name but no string, so this range starts at 1.
    if (command < 1 || command >= kDataLogCommandCount)
        return {};
    std::string text(kDataLogPrefix);
    // Command n takes the n-th letter from 'A'. For example, 3 gives "#$C" and 9 gives "#$I".
    text += static_cast<char>('A' + command - 1);
    return text;
}

} // namespace qvr
