#pragma once
// The rules of the message dialog ("Message Details") and of the message-defaults dialog, kept
// here so that the windows only show what these functions decide:
//   - the number a new message is offered (the lowest number not in use);
//   - which option controls are available for the options as they stand and the master model;
//   - the chain list: which messages may be chained, and the refusal of a chained message;
//   - confirming: the number, the option pages (frame rows, then scrolling), then the capacity
//     check of the text, each stopping at the first failure with the text to show and the field
//     to focus.
// [any thread]: pure functions over the caller's records (the checker is the caller's).
#include "message/MessageChecker.h"
#include "message/MessageRules.h"
#include "project/Message.h"
#include "project/MessageList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// The lowest message number not in use (walking the numbers from 0 upwards), or nullopt when
// every number 0..65534 is taken ("ERR_MSG_02: Total messages limit reached.").
std::optional<uint16_t> nextFreeMessageNumber(const CMessageList& messages);

// Which controls of the three option pages the user may change.
struct MessageOptionAvailability {
    // Page one.
    bool chainControls = false; // "Repeat", the chain list, "Message No's :", "Add", "Delete"
    bool displayOptions = false; // "Enable Scrolling", "Clear Display", "Center Message", "Blink Message"
    bool scrollOptions = false; // the direction, "Repeat Message", "Scroll Rate"
    bool upwardLines = false; // "Top Line", "Bottom Line"
    bool scrollLine = false; // "Scroll Line"
    // Page two: options that the master model forces off are not offered.
    bool alarmRelay = false;
    bool logMessage = false;
    bool datasetKeys = false; // QVRD masters only
    // Page three.
    bool displayOnMaster = false;
    bool displayOnSlaves = false;
    bool functionalCommands = false;
    bool slaveTarget = false; // group and unit lists, "Add Group", "Add Unit"
    bool frameInfo = false; // "QVRF Frame Info"
    bool frameRows = false; // "Upper Row", "Lower Row"

    bool operator==(const MessageOptionAvailability&) const = default;
};

// The options are read as this master reads them; the record itself is not changed.
MessageOptionAvailability messageOptionAvailability(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType);

// The messages "Message No's :" offers: every message that is not chained, in ascending number,
// except the one being edited.
std::vector<uint16_t> chainCandidates(const CMessageList& messages, std::optional<uint16_t> editing);

// Appends the typed number to the working copy's chain list, or refuses it (list unchanged) with
// the text to show: a number outside 0..65534 (ERR_MSG_01); a message that is itself chained, the
// working copy's own number included (ERR_MSG_07); a list that would no longer fit the panel's
// message memory (the capacity check's ERR_MSG_03).
std::optional<std::string> addChainEntry(
    CMessage& working, std::string_view numberText, const CMessageList& messages, MessageChecker& checker);

// A decimal message number typed by the user, trimmed; nullopt for anything else (empty, signs,
// letters, more digits than a number can have).
std::optional<int64_t> parseMessageNumber(std::string_view text);

// Where a refused confirmation sends the user.
enum class DetailsField { Number, Text, BottomLine, TopLine, ScrollLine, ScrollRate, UpperRow };

struct DetailsFailure {
    std::string text;
    DetailsField focus = DetailsField::Number;
    bool warning = false; // the cross-property rules are warnings; the rest errors
    int page = -1; // the option page (0..2) that holds the field, -1 for number and text

    bool operator==(const DetailsFailure&) const = default;
};

// The rules of page one (the scrolling fields) and of page three (the frame rows, only while
// they are in effect), tested when the user leaves the page.
std::optional<DetailsFailure> validateScrollingPage(const CMessageAttributes& attributes, RuleTexts texts);
std::optional<DetailsFailure> validateFramePage(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType, RuleTexts texts);

// The option pages' rules in the order they are checked when a message is confirmed: the frame
// rows (page three, only while they are in effect), then the scrolling fields (page one).
std::optional<DetailsFailure> validateOptionPages(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType, RuleTexts texts);

// Confirming a message, in order: the number text is set on the working copy (ERR_MSG_01); the
// option pages are validated; `storedText` (the text box's encoding) becomes the working copy's
// text and its chain list is emptied, or, for a chained message, its text is emptied; the
// capacity check runs without report. The first failure is
// returned; the working copy is then ready to be stored when nothing failed.
std::optional<DetailsFailure> confirmMessageDetails(CMessage& working, std::string_view numberText,
    const std::string& storedText, ENUM_UNITTYPE_MAIN masterMainType, MessageChecker& checker);

} // namespace qvr
