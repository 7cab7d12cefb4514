/*
 * Holds the rules behind the message dialog's decisions. The number parser feeds both the chain
 * list entry and confirmation, and it leaves range checks to them. The option-page rules from
 * MessageRules are mapped into DetailsFailure values that name a field and a page. Adding a chain
 * entry and confirming a message both end in the caller's MessageChecker running without report,
 * so a message is accepted only if its image fits. Confirmation runs in a fixed order: the number,
 * then the frame rows, then scrolling, then capacity.
 */
#include "message/MessageDetailsRules.h"

#include "project/MessageTexts.h"

#include <algorithm>

namespace qvr {

namespace {

// 65534 has five digits; anything longer is not a message number (and cannot overflow).
constexpr size_t kMaxNumberDigits = 6;

// Only spaces and tabs are stripped. Any other character left at either end makes the parser
// refuse the text.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Of the mapped fields, only the upper row lives on page three (index 2). The scrolling fields are
// on page one (index 0).
int pageOf(MessageField field)
{
    return field == MessageField::UpperRow ? 2 : 0;
}

DetailsField detailsFieldOf(MessageField field)
{
    switch (field) {
    case MessageField::BottomLine:
        return DetailsField::BottomLine;
    case MessageField::TopLine:
        return DetailsField::TopLine;
    case MessageField::ScrollLine:
        return DetailsField::ScrollLine;
    case MessageField::ScrollRate:
        return DetailsField::ScrollRate;
    case MessageField::UpperRow:
        return DetailsField::UpperRow;
    }
    // This is reached only by a value that matches none of the named enumerators.
    return DetailsField::Number;
}

DetailsFailure fromRule(const RuleFailure& failure)
{
    // The warning flag is carried over unchanged, so a cross-property warning stays a warning in
    // the dialog.
    return {failure.text, detailsFieldOf(failure.focus), failure.warning, pageOf(failure.focus)};
}

} // namespace

std::optional<uint16_t> nextFreeMessageNumber(const CMessageList& messages)
{
    // Hash lookups give the same number as walking the sorted numbers, whatever order the
    // list is in.
    for (uint32_t candidate = 0; candidate <= CMessage::kMaxNumber; ++candidate)
        if (!messages.Contains(static_cast<uint16_t>(candidate)))
            return static_cast<uint16_t>(candidate);
    return std::nullopt;
}

MessageOptionAvailability messageOptionAvailability(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType)
{
    // The options as this master reads them, without touching the caller's record.
    CMessageAttributes a = attributes;
    const CPanel panel;
    const bool qvra = panel.IsPanelQVRA(masterMainType);
    const bool qvrb = panel.IsPanelQVRB(masterMainType);
    // Each flag further down this function depends on the ones before it. Scrolling needs the
    // display options, the slave target needs display on slaves, the frame info needs the target,
    // and the frame rows need the frame info. So any chained message turns all of them off.
    const bool chained = a.GetChained();
    MessageOptionAvailability on;
    on.chainControls = chained;
    on.displayOptions = !chained;
    on.scrollOptions = !chained && a.GetScrollingEnabled();
    on.upwardLines = on.scrollOptions && !a.GetScrollLeft();
    on.scrollLine = on.scrollOptions && a.GetScrollLeft();
    on.alarmRelay = !qvra;
    on.logMessage = !qvra && !qvrb;
    // For example, on a QVRB master the alarm relay is offered, but logging and display on the
    // master are not.
    on.datasetKeys = panel.IsPanelQVRD(masterMainType);
    on.displayOnMaster = !chained && !qvrb;
    on.displayOnSlaves = !chained && !qvra;
    on.functionalCommands = !chained;
    on.slaveTarget = on.displayOnSlaves && a.GetDisplayOnSlaves(masterMainType);
    on.frameInfo = on.slaveTarget && !qvra && !qvrb;
    on.frameRows = on.frameInfo && a.GetFrameRowsEnabled(masterMainType);
    return on;
}

std::vector<uint16_t> chainCandidates(const CMessageList& messages, std::optional<uint16_t> editing)
{
    std::vector<uint16_t> numbers;
    for (const CMessage& message : messages.Messages())
        if (!message.GetAttributes().GetChained() && message.GetNumber() != editing)
            numbers.push_back(message.GetNumber());
    // The list may hold messages in any order, so the numbers are sorted here.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<int64_t> parseMessageNumber(std::string_view text)
{
    text = trimmed(text);
    // The length limit keeps the value at most 999999, far inside int64_t. The caller compares it
    // against kMaxNumber. For example, "  42\t" gives 42, while "+5" and "4 2" give nullopt.
    if (text.empty() || text.size() > kMaxNumberDigits)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::string> addChainEntry(
    CMessage& working, std::string_view numberText, const CMessageList& messages, MessageChecker& checker)
{
    const std::optional<int64_t> number = parseMessageNumber(numberText);
    if (!number || *number > CMessage::kMaxNumber)
        return CMessage::InvalidNumberText(false);
    const auto chainNumber = static_cast<uint16_t>(*number);
    // A number that is not in the list gives a null target and is still accepted here.
    const CMessage* target = messages.PeekByNumber(chainNumber);
    // The working copy is a chained message itself: chaining it into its own list would loop.
    if (chainNumber == working.GetNumber() || (target != nullptr && target->GetAttributes().GetChained()))
        return std::string(msgtext::kChainedIntoChained);

    // The capacity check runs on a copy that already holds the extended list. On failure `working`
    // is left untouched, and the refusal text is the copy's last error.
    CMessage trial = working;
    std::vector<uint16_t> chain = trial.GetChainList();
    chain.push_back(chainNumber);
    trial.SetChainList(chain);
    if (!checker.check(trial))
        return trial.GetLastError();
    // This is the same list that was checked, moved rather than copied.
    working.SetChainList(std::move(chain));
    return std::nullopt;
}

std::optional<DetailsFailure> validateScrollingPage(const CMessageAttributes& attributes, RuleTexts texts)
{
    if (auto failure = validateScrolling(attributes, texts))
        return fromRule(*failure);
    return std::nullopt;
}

std::optional<DetailsFailure> validateFramePage(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType, RuleTexts texts)
{
    // Rows that the image does not carry cannot be wrong: a stale pair left behind when the
    // frame info was turned off must not block the message.
    if (!messageOptionAvailability(attributes, masterMainType).frameRows)
        return std::nullopt;
    if (auto failure = validateFrameRows(attributes, texts))
        return fromRule(*failure);
    return std::nullopt;
}

std::optional<DetailsFailure> validateOptionPages(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType, RuleTexts texts)
{
    if (auto failure = validateFramePage(attributes, masterMainType, texts))
        return failure;
    // A frame-row failure is reported before any scrolling failure, even when both pages are
    // wrong.
    return validateScrollingPage(attributes, texts);
}

std::optional<DetailsFailure> confirmMessageDetails(CMessage& working, std::string_view numberText,
    const std::string& storedText, ENUM_UNITTYPE_MAIN masterMainType, MessageChecker& checker)
{
    const std::optional<int64_t> number = parseMessageNumber(numberText);
    // SetNumber can also refuse the parsed value, for example one above kMaxNumber. Both kinds of
    // refusal send the focus to the number field, with no option page.
    if (!number || !working.SetNumber(*number))
        return DetailsFailure {CMessage::InvalidNumberText(false), DetailsField::Number, false, -1};
    // The page rules use the dialog's wording (RuleTexts::MessageDialog).
    if (auto failure = validateOptionPages(working.GetAttributes(), masterMainType, RuleTexts::MessageDialog))
        return failure;
    // A chained message has no text of its own, and only a chained message has a chain.
    if (working.GetAttributes().GetChained()) {
        working.SetText(std::string());
    } else {
        working.SetText(storedText);
        working.SetChainList({});
    }
    // The capacity check comes last, so it measures the text and chain that will actually be
    // stored.
    if (!checker.check(working))
        return DetailsFailure {working.GetLastError(), DetailsField::Text, false, -1};
    return std::nullopt;
}

} // namespace qvr
