#pragma once
// "Copy Messages" and "Paste Messages" as logic that the message list, the "Message Paste"
// dialog, the imports and the command line share.
//
// Copy fills the project's import buffer with copies of the chosen messages. Paste copies the
// buffer into the message list: from a start number the copies take consecutive numbers (or,
// without one, each keeps its own number); a number already in use is replaced after the
// question, replaced, or skipped, as the user chose. Chained number lists are copied unchanged,
// and the user is told so when a chained message was pasted.
// [UI thread]
#include "document/QVRProApp.h"
#include "project/UserPrompt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr {

namespace pastetext {
inline constexpr const char* kDialogTitle = "Message Paste";
inline constexpr const char* kStartNumberLabel = "Specify the message number to start copying to :";
inline constexpr const char* kColumnNumber = "Msg.#";
inline constexpr const char* kColumnTarget = "Copy Msg To";
inline constexpr const char* kColumnText = "Copy Msg Text";
inline constexpr const char* kColumnChain = "Copy MsgNo";
inline constexpr const char* kColumnConverted = "Converted To";
inline constexpr const char* kChoiceConfirm = "Confirm before overwriting";
inline constexpr const char* kChoiceOverwrite = "Overwrite without confirmation";
inline constexpr const char* kChoiceSkip = "Do not overwrite";
inline constexpr const char* kAskReplace
    = "%d\n\nExisting Msg:\n%s\n\nReplace With:\n%s\n\nDo you want to replace Msg?";
// Our own line after ERR_MSG_08 when the copies would run past the last message number.
inline constexpr const char* kNumbersRunOut = "The %d message(s) would need the numbers %d to %d; the last "
                                              "message number is %d.";
} // namespace pastetext

enum class PasteOverwrite { Confirm, Overwrite, Skip };

struct PasteOptions {
    // The first number of the copies; nullopt: each copy keeps its own number.
    std::optional<int64_t> startNumber;
    PasteOverwrite overwrite = PasteOverwrite::Confirm;
};

// One row of the dialog's list: a message of the buffer and where it goes.
struct PastePlanRow {
    uint16_t sourceNumber = 0;
    uint16_t targetNumber = 0;
    std::string plainText; // the plain form of the copy's text
    std::string chain; // a chained message's number list ("12,15,"); empty otherwise
    bool replaces = false; // the target number is in use
};

// The list the dialog shows for a start number (nullopt: own numbers). Empty when the start is
// out of range or the copies would run past the last number.
std::vector<PastePlanRow> pastePlan(const CQVRProApp& app, std::optional<int64_t> startNumber);

struct PasteResult {
    bool done = false; // false: refused (ERR_MSG_08 shown) or the buffer was empty
    size_t added = 0;
    size_t replaced = 0;
    size_t skipped = 0;
    size_t pasted() const { return added + replaced; }
};

// Pastes the import buffer into the message list (the buffer keeps its messages). A start
// number outside 0..65534, or one from which the copies would run past 65534, shows
// "ERR_MSG_08: Incorrect Message Number" (prompt.Error) and changes nothing. When a chained
// message was pasted, ERR_MSG_09 is shown at the end (prompt.Error).
PasteResult pasteMessages(CQVRProApp& app, const PasteOptions& options, IUserPrompt& prompt);

// Copy Messages: empties the import buffer, then appends, in list order, a copy of each message
// of the list at these indexes (indexes out of range are ignored).
void copyMessages(CQVRProApp& app, std::span<const size_t> indexes);

} // namespace qvr
