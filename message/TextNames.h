#pragma once
// Names under which the editor's menus, toolbars and pickers offer what a message text can hold:
// control characters, dataset digits and the data-log ("functional") commands.
// [any thread]: pure functions over constant tables.
#include <string>
#include <string_view>

namespace qvr {

inline constexpr int kDataLogCommandCount = 10; // 0 = none, 1..9 = "#$A" .. "#$I"

// "SOH - Start of heading" .. "US - Unit separator" for 0x01..0x1F; empty for any other value.
std::string_view controlCharacterName(int value);

// "Dataset 1, Digit 2": the menu name of dataset 1..4, digit 1..5; empty outside those ranges.
std::string datasetMenuName(int dataset, int digit);

// The caption of the dataset insert command: "Insert Dataset 1, Digit 1 (MSD of 65535)" for digit 1,
// "... (LSD of 65535)" for digit 5, "Insert Dataset 1, Digit 3" between; empty outside the ranges.
std::string datasetInsertCaption(int dataset, int digit);

// "No Command", "#$A - Enable Data Log" .. "#$I - Disable Display of TOD Msg" for 0..9; empty otherwise.
std::string_view dataLogCommandName(int command);

// "#$A" .. "#$I" for commands 1..9, which the message image places ahead of the text; empty for 0
// and for any value outside 0..9.
std::string dataLogCommandString(int command);

} // namespace qvr
