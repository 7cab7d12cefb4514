/*
 * Applies what the time-of-day dialogs hand over to a CTodMessageList and speaks through an
 * IUserPrompt. The list dialog's OK parses the default-message field, and Delete asks before
 * removing. The details dialog is driven by a TodDetailsState that openTodDetails or the prepare
 * functions build; applyTodDetails checks the typed fields, writes the entry and returns the next
 * state.
 */
#include "project/TodRules.h"

#include "project/MessageTexts.h"
#include "project/NameText.h"
#include "project/TodTexts.h"

#include <cstdio>

namespace qvr {

namespace {

std::string formatInt(const char* format, int value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The first field out of its range, as the text to show; empty when all are in range.
std::string outOfRangeText(const TodStamp& stamp, const char* monthName, const char* dayName,
    const char* hourName, const char* minuteName)
{
    // The fields are listed month, day, hour, minute, so that is the order of the checks, and only
    // the first failing field is named: a month of 13 gives "Start month should be between 0 and
    // 12."
    const struct {
        int32_t value;
        int32_t max;
        const char* name;
    } fields[] = {{stamp.month, kTodMaxMonth, monthName}, {stamp.day, kTodMaxDay, dayName},
        {stamp.hour, kTodMaxHour, hourName}, {stamp.minute, kTodMaxMinute, minuteName}};
    for (const auto& field : fields) {
        if (field.value < 0 || field.value > field.max) {
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, todtext::kFieldOutOfRange, field.name, 0, field.max);
            return buffer;
        }
    }
    return {};
}

std::string fieldsError(const TodEntryFields& fields)
{
    // The start bound is checked before the end, so when both are bad only the start is reported.
    std::string text = outOfRangeText(fields.start, todtext::kFieldStartMonth, todtext::kFieldStartDay,
        todtext::kFieldStartHour, todtext::kFieldStartMinute);
    if (text.empty())
        text = outOfRangeText(fields.end, todtext::kFieldEndMonth, todtext::kFieldEndDay,
            todtext::kFieldEndHour, todtext::kFieldEndMinute);
    return text;
}

TodEntryFields fieldsOf(const CTodMessage& entry)
{
    // The number goes back to decimal text because the dialog's number field holds text.
    return {formatInt("%d", entry.GetMessageNumber()), entry.GetStart(), entry.GetEnd()};
}

} // namespace

std::optional<uint16_t> parseTodMessageNumber(std::string_view text)
{
    const std::string digits = trimBlanks(text);
    // At most five digits keeps the value below 100000, inside uint32_t, before the 65535 check.
    // For example " 42 " gives 42, while "70000" and "+5" give nullopt.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > kTodMaxMessageNumber)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::string todNumberError()
{
    return msgtext::formatMessageText(msgtext::kInvalidNumber, 0, kTodMaxMessageNumber);
}

std::string todRangeLabel()
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, todtext::kRangeLabel, 0, int {kTodMaxMessageNumber});
    return buffer;
}

std::string todTotalText(const CTodMessageList& list)
{
    return formatInt(todtext::kTotalMessages, static_cast<int>(list.GetCount()));
}

std::string todDefaultFieldText(const CTodMessageList& list)
{
    if (!list.IsDefaultMessageEnabled())
        return {};
    return formatInt("%d", list.GetDefaultMessageNumber());
}

TodDialogOutcome applyTodListOk(CTodMessageList& list, std::string_view defaultFieldText, IUserPrompt& prompt)
{
    // The flag is cleared before parsing, so it is left cleared on the empty-field path and on
    // StayOpen. The stored number is kept, but the table encoder writes 0 for it while the flag is
    // clear.
    list.SetDefaultMessageEnabled(false);
    // An empty field is "no default message": a dialog confirmed untouched changes nothing,
    // and the entries edited with it are kept.
    if (trimBlanks(defaultFieldText).empty())
        return TodDialogOutcome::Close;
    const auto number = parseTodMessageNumber(defaultFieldText);
    if (!number) {
        prompt.Error(todNumberError());
        return TodDialogOutcome::StayOpen;
    }
    list.SetDefaultMessageNumber(*number);
    list.SetDefaultMessageEnabled(true);
    return TodDialogOutcome::Close;
}

size_t deleteSelectedTodEntries(
    CTodMessageList& list, const std::vector<size_t>& selected, IUserPrompt& prompt)
{
    // With nothing selected the function returns before the question is asked.
    if (selected.empty())
        return 0;
    if (!prompt.AskYesNo(todtext::kAskDeleteSelected))
        return 0;
    // The result can be smaller than selected.size(), because repeats and indexes past the end are
    // ignored.
    return list.RemoveIndexes(selected);
}

TodDetailsState prepareNewTodEntry(const CTodMessageList& list, const TodStamp& now, IUserPrompt& prompt)
{
    if (list.IsFull()) {
        prompt.Warn(todtext::kLimitReached);
        // A default state has open false, which closes the details dialog.
        return {};
    }
    const CTodMessage entry(now);
    return {true, std::nullopt, todtext::kTitleAdd, todtext::kButtonAdd, fieldsOf(entry)};
}

TodDetailsState prepareEditTodEntry(const CTodMessageList& list, size_t index)
{
    const CTodMessage* entry = list.GetAt(index);
    if (entry == nullptr)
        return {};
    return {true, index, todtext::kTitleEdit, todtext::kButtonEdit, fieldsOf(*entry)};
}

TodDetailsState openTodDetails(const CTodMessageList& list, const std::vector<size_t>& selected,
    const TodStamp& now, IUserPrompt& prompt)
{
    if (!selected.empty())
        return prepareEditTodEntry(list, selected.front());
    return prepareNewTodEntry(list, now, prompt);
}

TodApplyResult applyTodDetails(CTodMessageList& list, const TodDetailsState& state,
    const TodEntryFields& fields, const TodStamp& now, IUserPrompt& prompt)
{
    // A refusal returns the incoming state with the fields as typed, so the user's input survives.
    TodApplyResult refused {false, state};
    refused.next.fields = fields;
    const auto number = parseTodMessageNumber(fields.numberText);
    if (!number) {
        prompt.Error(todNumberError());
        return refused;
    }
    // The ranges are checked before the entry is built, because the stamp constructor expects an
    // in-range stamp and SetEnd refuses a bad end.
    if (const std::string error = fieldsError(fields); !error.empty()) {
        prompt.Error(error);
        return refused;
    }
    CTodMessage entry(fields.start);
    entry.SetMessageNumber(*number);
    entry.SetEnd(fields.end);
    if (state.editIndex) {
        // If the edited index no longer exists, a closed state is returned without a prompt.
        if (!list.Replace(*state.editIndex, entry))
            return {false, {}};
        return {true, prepareEditTodEntry(list, *state.editIndex)};
    }
    if (!list.Add(entry)) {
        prompt.Warn(todtext::kLimitReached);
        return {false, {}};
    }
    // The next new-entry state applies the limit. After the 16th entry is added, accepted is true
    // but the state is closed and the limit warning is shown.
    return {true, prepareNewTodEntry(list, now, prompt)};
}

} // namespace qvr
