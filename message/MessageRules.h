#pragma once
// The ranges of the numeric message properties and the rules between them, with the texts
// that refuse a value. The setters store a value in range and refuse any other, leaving the old
// value and the refusal text (ERR_MSG_PROP_01 to 04): in the message's property last error, or
// in the caller's string for the project's default options. The validators return the first
// failing rule of a dialog page and the field to focus; the dialog shows the text and stays open.
// The CSV and spreadsheet imports, the message editor and the message-defaults dialog use them.
// [any thread]: pure functions over the caller's records.
#include "project/Message.h"
#include "project/MessageAttributes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qvr {

inline constexpr int kMinScrollLine = 1; // bottom, top and scroll line
inline constexpr int kMaxScrollLine = 4;
inline constexpr int kMinScrollRate = 1;
inline constexpr int kMaxScrollRate = 100;

// Setters. True: stored. False: unchanged, and `error` (or the message's last property error)
// holds the ERR_MSG_PROP text with the range.
bool setBottomLine(CMessageAttributes& attributes, int64_t line, std::string& error);
bool setTopLine(CMessageAttributes& attributes, int64_t line, std::string& error);
bool setScrollLine(CMessageAttributes& attributes, int64_t line, std::string& error);
bool setScrollRate(CMessageAttributes& attributes, int64_t rate, std::string& error);
bool setBottomLine(CMessage& message, int64_t line);
bool setTopLine(CMessage& message, int64_t line);
bool setScrollLine(CMessage& message, int64_t line);
bool setScrollRate(CMessage& message, int64_t rate);

enum class MessageField { BottomLine, TopLine, ScrollLine, ScrollRate, UpperRow };

struct RuleFailure {
    std::string text;
    MessageField focus;
    bool warning; // shown with the warning icon (the cross-property rules)

    bool operator==(const RuleFailure&) const = default;
};

// Which texts a validator uses: the message dialog's or the shorter ones of the
// message-defaults dialog.
enum class RuleTexts { MessageDialog, DefaultsDialog };

// The scrolling fields, checked only for a message that is not chained and scrolls: scrolling
// left, the scroll line; scrolling upwards, the bottom line, the top line, then bottom not
// less than top (equal is fine); both, then the scroll rate.
std::optional<RuleFailure> validateScrolling(
    const CMessageAttributes& attributes, RuleTexts texts = RuleTexts::MessageDialog);
// The frame rows: the upper row not greater than the lower row.
std::optional<RuleFailure> validateFrameRows(
    const CMessageAttributes& attributes, RuleTexts texts = RuleTexts::MessageDialog);

} // namespace qvr
