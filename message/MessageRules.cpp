/*
 * Validates and stores the numeric scrolling properties. Each PropertyRule pairs a range and a
 * refusal text with a pointer to the attribute setter. apply checks the range, then either stores
 * through that pointer or formats the refusal with the range's bounds. The attribute overloads
 * give the refusal to the caller's string, and the message overloads give it to the message's last
 * property error. The validators reuse the same rules through outOfRange and return the first
 * failing check in a fixed order, with the field to focus.
 */
#include "message/MessageRules.h"

#include "project/MessageTexts.h"

namespace qvr {

using msgtext::formatMessageText;

namespace {

// The check is made on the full int64_t, before any narrowing, so a huge or negative input such as
// -70000 is refused rather than wrapping into range.
bool inRange(int64_t value, int minimum, int maximum)
{
    return value >= minimum && value <= maximum;
}

// One validated property: its range, its refusal text and how it is stored.
struct PropertyRule {
    int minimum;
    int maximum;
    const char* text;
    // Called only after inRange has passed, so with the ranges here (1..4 and 1..100) the cast to
    // uint16_t loses nothing.
    void (CMessageAttributes::*store)(uint16_t);
};

constexpr PropertyRule kBottomLine {
    kMinScrollLine, kMaxScrollLine, msgtext::kInvalidBottomLine, &CMessageAttributes::SetBottomLine};
constexpr PropertyRule kTopLine {
    kMinScrollLine, kMaxScrollLine, msgtext::kInvalidTopLine, &CMessageAttributes::SetTopLine};
constexpr PropertyRule kScrollLine {
    kMinScrollLine, kMaxScrollLine, msgtext::kInvalidScrollLine, &CMessageAttributes::SetScrollLine};
constexpr PropertyRule kScrollRate {
    kMinScrollRate, kMaxScrollRate, msgtext::kInvalidScrollRate, &CMessageAttributes::SetScrollRate};

std::string refusal(const PropertyRule& rule)
{
    // The refusal text is filled in with the rule's own minimum and maximum, so the message always
    // quotes the range that was enforced.
    return formatMessageText(rule.text, rule.minimum, rule.maximum);
}

bool apply(const PropertyRule& rule, CMessageAttributes& attributes, int64_t value, std::string& error)
{
    // Refusing before the store leaves the old value in place; for example, a bottom line of 5
    // against 1..4 changes nothing and only sets `error`.
    if (!inRange(value, rule.minimum, rule.maximum)) {
        error = refusal(rule);
        return false;
    }
    (attributes.*rule.store)(static_cast<uint16_t>(value));
    return true;
}

bool apply(const PropertyRule& rule, CMessage& message, int64_t value)
{
    // The last property error is written only on refusal; a successful store leaves any earlier
    // error text as it was.
    std::string error;
    if (apply(rule, message.GetAttributes(), value, error))
        return true;
    message.SetLastPropertyError(std::move(error));
    return false;
}

std::optional<RuleFailure> outOfRange(const PropertyRule& rule, int64_t value, MessageField field)
{
    if (inRange(value, rule.minimum, rule.maximum))
        return std::nullopt;
    // Single-property failures carry warning false; only the cross-property rules below set it
    // true.
    return RuleFailure {refusal(rule), field, false};
}

} // namespace

bool setBottomLine(CMessageAttributes& attributes, int64_t line, std::string& error)
{
    return apply(kBottomLine, attributes, line, error);
}

bool setTopLine(CMessageAttributes& attributes, int64_t line, std::string& error)
{
    return apply(kTopLine, attributes, line, error);
}

bool setScrollLine(CMessageAttributes& attributes, int64_t line, std::string& error)
{
    return apply(kScrollLine, attributes, line, error);
}

bool setScrollRate(CMessageAttributes& attributes, int64_t rate, std::string& error)
{
    return apply(kScrollRate, attributes, rate, error);
}

bool setBottomLine(CMessage& message, int64_t line)
{
    return apply(kBottomLine, message, line);
}

bool setTopLine(CMessage& message, int64_t line)
{
    return apply(kTopLine, message, line);
}

bool setScrollLine(CMessage& message, int64_t line)
{
    return apply(kScrollLine, message, line);
}

bool setScrollRate(CMessage& message, int64_t rate)
{
    return apply(kScrollRate, message, rate);
}

std::optional<RuleFailure> validateScrolling(const CMessageAttributes& a, RuleTexts texts)
{
    // Chained or non-scrolling messages pass without any check, whatever their line and rate
    // values hold.
    if (a.GetChained() || !a.GetScrollingEnabled())
        return std::nullopt;
    if (a.GetScrollLeft()) {
        // Scrolling left uses only the scroll line; the top and bottom lines are not looked at.
        if (auto failure = outOfRange(kScrollLine, a.GetScrollLine(), MessageField::ScrollLine))
            return failure;
    } else {
        // Bottom is checked before top, so when both are out of range the bottom line is reported
        // and focused.
        if (auto failure = outOfRange(kBottomLine, a.GetBottomLine(), MessageField::BottomLine))
            return failure;
        if (auto failure = outOfRange(kTopLine, a.GetTopLine(), MessageField::TopLine))
            return failure;
        // Equal lines pass. With top 3 and bottom 2, the failure focuses BottomLine and is shown
        // as a warning.
        if (a.GetBottomLine() < a.GetTopLine()) {
            const char* text = texts == RuleTexts::MessageDialog ? msgtext::kBottomBelowTop
                                                                 : msgtext::kDefaultsBottomBelowTop;
            return RuleFailure {text, MessageField::BottomLine, true};
        }
    }
    // The rate is checked last in both directions, so it is reported only once the line checks
    // pass; for example, 101 fails against 1..100.
    return outOfRange(kScrollRate, a.GetScrollRate(), MessageField::ScrollRate);
}

std::optional<RuleFailure> validateFrameRows(const CMessageAttributes& a, RuleTexts texts)
{
    // Equal rows pass, and the check runs whether or not frame rows are enabled.
    if (a.GetUpperRow() <= a.GetLowerRow())
        return std::nullopt;
    const char* text
        = texts == RuleTexts::MessageDialog ? msgtext::kUpperBelowLower : msgtext::kDefaultsUpperBelowLower;
    return RuleFailure {text, MessageField::UpperRow, true};
}

} // namespace qvr
