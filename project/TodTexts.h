#pragma once
// Texts of the time-of-day dialogs, shown exactly as they stand. The message-number error
// they show is the message layer's own (qvr::msgtext::kInvalidNumber, with 0 and 65535).
// [any thread]: constants only.

namespace qvr::todtext {

// "Time of Day Messages" dialog.
inline constexpr const char* kListCaption = "Time of Day Messages";
inline constexpr const char* kTotalMessages = "Total Messages: %d";
inline constexpr const char* kDefaultMessageLabel = "Default Message :";
inline constexpr const char* kRangeLabel = "( %d - %d )";
inline constexpr const char* kAskDeleteSelected = "Do you want to delete selected Time of day message(s)?";

// "Time of Day Message Details" dialog.
inline constexpr const char* kTitleAdd = "Add New Message #";
inline constexpr const char* kButtonAdd = "&Add New Message";
inline constexpr const char* kTitleEdit = "Edit Message Details #";
inline constexpr const char* kButtonEdit = "&Apply Changes";
inline constexpr const char* kTimeFormat = "h:mm tt";
inline constexpr const char* kNoteDisabling
    = "1. Message number 65,535 is used for disabling the time of day message selection.";
inline constexpr const char* kNoteEveryDay
    = "2. If the month/day value is set to 0 (zero), selected message would be displayed every day.";
inline constexpr const char* kLimitReached
    = "Maximum number of Time of Day Messages are 16.  \n16 messages have "
      "already been added to the TOD Database.";
// A field value that no list or time control of the dialog can produce (a caller that is not
// the dialog, such as the command line): the field name, then its range.
inline constexpr const char* kFieldOutOfRange = "%s should be between %d and %d.";
inline constexpr const char* kFieldStartMonth = "Start month";
inline constexpr const char* kFieldStartDay = "Start day";
inline constexpr const char* kFieldStartHour = "Start hour";
inline constexpr const char* kFieldStartMinute = "Start minute";
inline constexpr const char* kFieldEndMonth = "End month";
inline constexpr const char* kFieldEndDay = "End day";
inline constexpr const char* kFieldEndHour = "End hour";
inline constexpr const char* kFieldEndMinute = "End minute";

// Last error of a project-file time-of-day section that cannot be decoded.
inline constexpr const char* kSectionReadError = "Error : Error in Reading Date and time messages";

} // namespace qvr::todtext
