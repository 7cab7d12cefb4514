#pragma once
// The texts of the message rules: number and capacity errors (ERR_MSG_), property errors
// (ERR_MSG_PROP_) and the four report strings of the live capacity report. They are shown to
// the user exactly as they stand; the %d fields are filled by formatMessageText.
// [any thread]: constants and a pure formatter.
#include <string>

namespace qvr::msgtext {

inline constexpr const char* kInvalidNumber
    = "ERR_MSG_01: Invalid Message Number.\nValid Message number is %d and %d.";
inline constexpr const char* kTotalMessagesLimit = "ERR_MSG_02: Total messages limit reached.";
inline constexpr const char* kBytesExceeded = "ERR_MSG_03: Total bytes (Current bytes : %d) limit exceeded.\n"
                                              "Total bytes should be less than or equal to %d.";
inline constexpr const char* kLinesExceeded = "ERR_MSG_04: Total lines (Current lines : %d) limit exceeded.\n"
                                              "Total lines should be less than or equal to %d.";
inline constexpr const char* kCharactersExceeded
    = "ERR_MSG_05: Total characters (Current characters : %d) limit exceeded in line %d.\n"
      "Total characters should be less than or equal to %d.";
inline constexpr const char* kFrameRowExceeded
    = "ERR_MSG_06: Lower frame row (Lower Frame: %d) exceeds the total allowed lines.\n"
      " Total lines allowed are %d.";
inline constexpr const char* kChainedIntoChained
    = "ERR_MSG_07: One Chained Message cannot be added to another chained message.";
inline constexpr const char* kIncorrectNumber = "ERR_MSG_08: Incorrect Message Number";
inline constexpr const char* kChainedNotModified
    = "ERR_MSG_09: Chained message numbers are not modified during import. You muct check the "
      "chained messages for the correctness.";
inline constexpr const char* kBottomBelowTop = "ERR_MSG_10: Bottom line should be greater then Top line.";
inline constexpr const char* kUpperBelowLower
    = "ERR_MSG_11: Upper Row must be less than or equal to Lower row.";

inline constexpr const char* kInvalidBottomLine
    = "ERR_MSG_PROP_01: Invalid BottomLine.\nBottomLine should be between %d and %d.";
inline constexpr const char* kInvalidTopLine
    = "ERR_MSG_PROP_02: Invalid TopLine.\nTopLine should be between %d and %d.";
inline constexpr const char* kInvalidScrollLine
    = "ERR_MSG_PROP_03: Invalid ScrollLine.\nScroll line should be between %d and %d.";
inline constexpr const char* kInvalidScrollRate
    = "ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate should be between %d and %d.";

// The shorter texts of the message-defaults dialog.
inline constexpr const char* kDefaultsBottomBelowTop = "Bottom line should be greater then Top line";
inline constexpr const char* kDefaultsUpperBelowLower = "Upper Row should be less than or equal to Lower row";

// Report strings of the live capacity report.
inline constexpr const char* kReportBytes = "Total Bytes: %d (Max: %d)";
inline constexpr const char* kReportLines = "Total Lines: %d (Max: %d lines of 2 inch char)";
inline constexpr const char* kReportCharacters = "Total Chars: %d ";
inline constexpr const char* kReportExceedingLine = "(Line %d exceeds %d chars of 2 inch size)";
// Appended to a report string whose check failed.
inline constexpr const char* kReportFailMarker = "!";

// printf-style formatting of one of the texts above with up to three integers.
std::string formatMessageText(const char* format, int a = 0, int b = 0, int c = 0);

} // namespace qvr::msgtext
