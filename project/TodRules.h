#pragma once
// The rules of the two time-of-day dialogs as callable logic: the dialogs (or the command line)
// hand over what the user typed, these functions change the list, tell and ask through the
// prompt with the program's exact texts, and say whether the dialog closes.
// [UI thread]
#include "project/TodMessage.h"
#include "project/TodMessageList.h"
#include "project/UserPrompt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// Time-of-day message numbers (entries and the default message) may be 0..65535.
inline constexpr uint16_t kTodMaxMessageNumber = 65535;

// A typed message number: blanks around it are ignored, then only decimal digits, at most
// 65535. nullopt for anything else, the empty text included.
std::optional<uint16_t> parseTodMessageNumber(std::string_view text);
// "ERR_MSG_01: ..." with the range 0 and 65535.
std::string todNumberError();
// "( 0 - 65535 )": the range label of both dialogs.
std::string todRangeLabel();
// "Total Messages: %d".
std::string todTotalText(const CTodMessageList& list);

// ---- "Time of Day Messages" dialog ----

enum class TodDialogOutcome { Close, StayOpen };

// The text of the "Default Message :" field when the dialog opens: the default message's
// number, or empty when no default message is set (so that OK on an untouched dialog keeps it
// unset, and emptying the field is how the user clears it).
std::string todDefaultFieldText(const CTodMessageList& list);
// OK: the default message is disabled first; an empty field leaves it disabled and the dialog
// closes; a valid number becomes the default message (enabled) and the dialog closes; anything
// else shows the message-number error (prompt.Error) and keeps the dialog open.
TodDialogOutcome applyTodListOk(
    CTodMessageList& list, std::string_view defaultFieldText, IUserPrompt& prompt);
// Delete: with entries selected, asks "Do you want to delete selected Time of day message(s)?"
// and on Yes removes them all. Returns the number removed (0: nothing selected or No).
size_t deleteSelectedTodEntries(
    CTodMessageList& list, const std::vector<size_t>& selected, IUserPrompt& prompt);

// ---- "Time of Day Message Details" dialog ----

// The fields of the details dialog: the number as typed, the month and day lists and the
// hour and minute of the two time controls.
struct TodEntryFields {
    std::string numberText;
    TodStamp start;
    TodStamp end;
    bool operator==(const TodEntryFields&) const = default;
};

struct TodDetailsState {
    // False when the dialog is to close (the limit of 16 entries was reached).
    bool open = false;
    // The entry being edited; nullopt for a new entry.
    std::optional<size_t> editIndex;
    std::string title; // "Add New Message #" or "Edit Message Details #"
    std::string button; // "&Add New Message" or "&Apply Changes"
    TodEntryFields fields;
};

// Prepares for a new entry (message 0, start and end at `now`). With 16 entries already in
// the list it shows (prompt.Warn) "Maximum number of Time of Day Messages are 16. ..." and
// returns a closed state.
TodDetailsState prepareNewTodEntry(const CTodMessageList& list, const TodStamp& now, IUserPrompt& prompt);
// Prepares for the existing entry at `index`; a closed state when there is none.
TodDetailsState prepareEditTodEntry(const CTodMessageList& list, size_t index);
// Add/Edit of the list dialog: the first selected entry, or a new entry when none is selected.
TodDetailsState openTodDetails(const CTodMessageList& list, const std::vector<size_t>& selected,
    const TodStamp& now, IUserPrompt& prompt);

struct TodApplyResult {
    bool accepted = false;
    // After acceptance: the next state (the next new entry, which applies the limit, or the
    // edited entry again). After refusal: the state as it was, the number field to focus.
    TodDetailsState next;
};

// The details button: the number must parse (else prompt.Error with the message-number error);
// the month, day, hour and minute values must be in the entry's ranges (else prompt.Error
// naming the field). A new entry is appended, an existing one replaced.
TodApplyResult applyTodDetails(CTodMessageList& list, const TodDetailsState& state,
    const TodEntryFields& fields, const TodStamp& now, IUserPrompt& prompt);

} // namespace qvr
