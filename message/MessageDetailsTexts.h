#pragma once
// The texts of the message dialog ("Message Details") and of the message-defaults dialog:
// captions, the questions it asks and the note beside the text box. Shown exactly as they stand.
// [any thread]: constants only.

namespace qvr::detailstext {

inline constexpr const char* kAddCaption = "Add New Message #";
inline constexpr const char* kAddButton = "&Add New Message";
inline constexpr const char* kEditCaption = "Edit Message Details #";
inline constexpr const char* kEditButton = "&Apply Changes";
inline constexpr const char* kNumberRange = "( %d - %d )";
inline constexpr const char* kArrowKeysNote = "(Use arrow keys (Or) CTRL+ENTER to move up / down)";

inline constexpr const char* kCloseQuestion = "You have pressed Close button.\nYou will loose all the "
                                              "modifications done to the current message.\nDo you want to "
                                              "continue?";
inline constexpr const char* kUpdateQuestion = "Message about to update.\nYou will loose all the "
                                               "modifications done to the current message.\nDo you want to "
                                               "continue?";
// Asked when "Display this message on Slave(s)" is turned off: three texts joined as they are.
inline constexpr const char* kSlaveQuestion
    = "This message is presently marked to be sent to slaves.\n"
      "If you choose NOT to send to slave, slavemarquee specific "
      "information\n(color, size, frame"
      "info, etc.) would be removed from the message.\nDo you want to "
      "continue?";

inline constexpr const char* kDefaultsTitle = "Message Properties - Default Values";
inline constexpr const char* kDatasetKeysNote = "( This option is available only for QVRD series)";

} // namespace qvr::detailstext
