/*
 * Copies messages into the import buffer and pastes them from it into the message list. pastePlan
 * previews a paste without changing anything. pasteMessages performs it: each copy keeps its own
 * number, or takes startNumber plus its position in the buffer. A message that already has the
 * target number is replaced, asked about or skipped, depending on the overwrite option. Both
 * functions refuse the whole paste when the numbers from startNumber onward would pass
 * CMessage::kMaxNumber.
 */
#include "document/MessagePaste.h"

#include "message/MessageText.h"
#include "project/MessageTexts.h"

#include <algorithm>
#include <cstdio>

namespace qvr {

namespace {

// True when every copy gets a valid number from the start.
bool startFits(std::optional<int64_t> start, size_t count)
{
    if (!start)
        return true;
    // The last number used is start + count - 1; for example, start 10 with three copies uses 10,
    // 11 and 12.
    return *start >= 0 && *start + static_cast<int64_t>(count) - 1 <= CMessage::kMaxNumber;
}

uint16_t targetNumber(const CMessage& source, std::optional<int64_t> start, size_t index)
{
    // Called only after startFits has passed, so the sum lies within the message number range.
    return start ? static_cast<uint16_t>(*start + static_cast<int64_t>(index)) : source.GetNumber();
}

std::string refusalText(std::optional<int64_t> start, size_t count)
{
    std::string text = msgtext::kIncorrectNumber;
    // The range line is added only when the start itself is a valid number; otherwise only the
    // incorrect-number text is shown.
    if (start && *start >= 0 && *start <= CMessage::kMaxNumber) {
        char line[160];
        std::snprintf(line, sizeof line, pastetext::kNumbersRunOut, static_cast<int>(count),
            static_cast<int>(*start), static_cast<int>(*start + static_cast<int64_t>(count) - 1),
            int {CMessage::kMaxNumber});
        text += "\n";
        text += line;
    }
    return text;
}

bool confirmReplace(const CMessage& existing, const CMessage& copy, IUserPrompt& prompt)
{
    const std::string before = storedTextToPlainForm(existing.GetText());
    const std::string after = storedTextToPlainForm(copy.GetText());
    std::string text(pastetext::kAskReplace);
    // The plain forms may hold '%': put them in by hand, not through a format.
    text.replace(text.find("%d"), 2, std::to_string(copy.GetNumber()));
    text.replace(text.find("%s"), 2, before);
    // This search starts at "Replace With:", so a "%s" that came in with the old text is not
    // replaced by mistake.
    text.replace(text.find("%s", text.find("Replace With:")), 2, after);
    return prompt.AskYesNo(text);
}

} // namespace

std::vector<PastePlanRow> pastePlan(const CQVRProApp& app, std::optional<int64_t> startNumber)
{
    const CMessageList& buffer = app.GetImportBuffer();
    std::vector<PastePlanRow> plan;
    if (!startFits(startNumber, buffer.GetCount()))
        return plan;
    plan.reserve(buffer.GetCount());
    size_t index = 0;
    for (const CMessage& source : buffer.Messages()) {
        PastePlanRow row;
        row.sourceNumber = source.GetNumber();
        row.targetNumber = targetNumber(source, startNumber, index++);
        row.plainText = storedTextToPlainForm(source.GetText());
        if (source.GetAttributes().GetChained())
            row.chain = chainToCodeForm(source.GetChainList());
        // Checks only the list as it is now, not earlier rows of this same plan.
        row.replaces = app.GetMessages().Contains(row.targetNumber);
        plan.push_back(std::move(row));
    }
    return plan;
}

PasteResult pasteMessages(CQVRProApp& app, const PasteOptions& options, IUserPrompt& prompt)
{
    PasteResult result;
    const CMessageList& buffer = app.GetImportBuffer();
    // With an empty buffer, `done` stays false and nothing is shown.
    if (buffer.IsEmpty())
        return result;
    if (!startFits(options.startNumber, buffer.GetCount())) {
        prompt.Error(refusalText(options.startNumber, buffer.GetCount()));
        return result;
    }
    CMessageList& messages = app.GetMessages();
    bool chainedPasted = false;
    size_t index = 0;
    for (const CMessage& source : buffer.Messages()) {
        CMessage copy(source);
        copy.SetNumber(targetNumber(source, options.startNumber, index++));
        const int64_t existing = messages.IndexOfNumber(copy.GetNumber());
        if (existing != CMessageList::kNoPosition) {
            const auto at = static_cast<size_t>(existing);
            // Confirm asks once for each clash; any other choice than Overwrite or Confirm skips
            // the message.
            const bool replace = options.overwrite == PasteOverwrite::Overwrite
                || (options.overwrite == PasteOverwrite::Confirm
                    && confirmReplace(*messages.GetAt(at), copy, prompt));
            if (!replace) {
                ++result.skipped;
                continue;
            }
            // Through the list, so that its views and the edit history see the change.
            messages.ReplaceAt(at, copy);
            messages.SetCurrentIndex(at);
            ++result.replaced;
        } else {
            messages.Add(copy);
            ++result.added;
        }
        // Skipped messages never reach this line, so only a chained message that was actually
        // pasted triggers the note.
        chainedPasted = chainedPasted || copy.GetAttributes().GetChained();
    }
    // `done` is true even when every message was skipped.
    result.done = true;
    if (chainedPasted)
        prompt.Error(msgtext::kChainedNotModified);
    return result;
}

void copyMessages(CQVRProApp& app, std::span<const size_t> indexes)
{
    CMessageList& buffer = app.GetImportBuffer();
    // The buffer's previous contents are cleared, even when no index is valid.
    buffer.RemoveAll();
    // Under the list's own order the copies are kept in the order they are appended: list order.
    buffer.SetSortState(app.GetMessages().GetSortKey(), app.GetMessages().IsAscending());
    std::vector<size_t> ordered(indexes.begin(), indexes.end());
    std::sort(ordered.begin(), ordered.end());
    // Sorting and removing duplicates copy each selected message once, in list order. An index
    // past the end gives null and is skipped.
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (const size_t index : ordered) {
        if (const CMessage* message = app.GetMessages().GetAt(index))
            buffer.Add(*message);
    }
}

} // namespace qvr
