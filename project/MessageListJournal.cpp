/*
 * Turns a list's notifications into undoable steps. Record attaches the journal as an observer
 * only while the change runs, and each notification appends a Step or extends the last Insert
 * step. Replace and Reset are recorded in two halves: the "about to" news saves a before-image and
 * the matching "done" news completes the step. Undo applies the inverse of each step from last to
 * first, and Redo applies the steps from first to last. Both fall back from recorded indexes to
 * lookup by number when exact places are not asked for or do not hold.
 */
#include "project/MessageListJournal.h"

#include <algorithm>

namespace qvr {

// Many small steps (a long paste taken back) reach the views as one bulk change.
constexpr size_t kBulkStepCount = 64;

void MessageListJournal::Record(CMessageList& list, const std::function<void()>& change)
{
    // The callbacks read the list through m_recording, so it must be set before the change runs.
    m_recording = &list;
    list.AddObserver(this);
    change();
    list.RemoveObserver(this);
    m_recording = nullptr;
    // Drops any before-image whose matching "done" news never came, so a later Record cannot pair
    // with it.
    m_changing.reset();
    m_resetting.reset();
}

size_t MessageListJournal::ChangedMessageCount() const
{
    size_t count = 0;
    for (const Step& step : m_steps)
        count += step.kind == StepKind::Reset ? step.listAfter->GetCount()
                                              : std::max(step.before.size(), step.after.size());
    return count;
}

void MessageListJournal::MessagesInserted(size_t first, size_t count)
{
    // Consecutive insertions one after another (a paste, an import) make one step.
    const bool extends = !m_steps.empty() && m_steps.back().kind == StepKind::Insert
        && m_steps.back().index + m_steps.back().after.size() == first;
    if (!extends)
        m_steps.push_back(Step {StepKind::Insert, first, {}, {}, nullptr, nullptr});
    std::vector<CMessage>& into = m_steps.back().after;
    // Copies are taken after insertion, so they hold exactly what the list now contains.
    for (size_t i = first; i < first + count; ++i)
        into.push_back(*m_recording->GetAt(i));
}

void MessageListJournal::MessagesAboutToBeRemoved(size_t first, size_t count)
{
    Step step {StepKind::Remove, first, {}, {}, nullptr, nullptr};
    step.before.reserve(count);
    // Copies must be taken here, because the list deletes these messages once the news returns.
    for (size_t i = first; i < first + count; ++i)
        step.before.push_back(*m_recording->GetAt(i));
    m_steps.push_back(std::move(step));
}

void MessageListJournal::MessageAboutToBeChanged(size_t index)
{
    m_changing = std::make_unique<CMessage>(*m_recording->GetAt(index));
}

void MessageListJournal::MessageChanged(size_t index)
{
    // A message stored again unchanged (an editor confirmed without edits) is no change.
    if (!m_changing || *m_changing == *m_recording->GetAt(index)) {
        m_changing.reset();
        return;
    }
    Step step {StepKind::Replace, index, {}, {}, nullptr, nullptr};
    step.before.push_back(std::move(*m_changing));
    step.after.push_back(*m_recording->GetAt(index));
    m_changing.reset();
    m_steps.push_back(std::move(step));
}

void MessageListJournal::ListAboutToBeReset()
{
    // Copying does not carry observers, so the journal does not watch this snapshot.
    m_resetting = std::make_unique<CMessageList>(*m_recording);
}

void MessageListJournal::ListReset()
{
    // A reset with no saved before-image records nothing.
    if (!m_resetting)
        return;
    Step step {StepKind::Reset, 0, {}, {}, std::move(m_resetting), nullptr};
    step.listAfter = std::make_unique<CMessageList>(*m_recording);
    m_steps.push_back(std::move(step));
}

bool MessageListJournal::Undo(CMessageList& list, bool exactPlaces) const
{
    std::unique_ptr<CMessageList::BulkChange> bulk;
    // The bracket ends when `bulk` is destroyed, which includes the early false return.
    if (m_steps.size() > kBulkStepCount)
        bulk = std::make_unique<CMessageList::BulkChange>(list);
    // Walks backwards so each inverse sees the list as the step after it left it.
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        const Step& step = *it;
        bool ok = true;
        switch (step.kind) {
        case StepKind::Insert:
            ok = remove(list, step.index, step.after, exactPlaces);
            break;
        case StepKind::Remove:
            ok = insert(list, step.index, step.before, exactPlaces);
            break;
        case StepKind::Replace:
            ok = replace(list, step.index, step.after.front(), step.before.front(), exactPlaces);
            break;
        case StepKind::Reset:
            // Whole-list images are restored whatever exactPlaces says.
            list = *step.listBefore;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool MessageListJournal::Redo(CMessageList& list, bool exactPlaces) const
{
    std::unique_ptr<CMessageList::BulkChange> bulk;
    if (m_steps.size() > kBulkStepCount)
        bulk = std::make_unique<CMessageList::BulkChange>(list);
    for (const Step& step : m_steps) {
        bool ok = true;
        switch (step.kind) {
        case StepKind::Insert:
            ok = insert(list, step.index, step.after, exactPlaces);
            break;
        case StepKind::Remove:
            ok = remove(list, step.index, step.before, exactPlaces);
            break;
        case StepKind::Replace:
            ok = replace(list, step.index, step.before.front(), step.after.front(), exactPlaces);
            break;
        case StepKind::Reset:
            list = *step.listAfter;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool MessageListJournal::insert(
    CMessageList& list, size_t index, const std::vector<CMessage>& messages, bool exact)
{
    // An index past the end falls back to Add, which places each message by the sort key and fails
    // on a number already present.
    if (exact && index <= list.GetCount())
        return list.InsertAt(index, messages);
    for (const CMessage& message : messages)
        if (list.Add(message) == nullptr)
            return false;
    return true;
}

bool MessageListJournal::remove(
    CMessageList& list, size_t index, const std::vector<CMessage>& messages, bool exact)
{
    // In place only if the range fits and each message there has the recorded number; otherwise
    // each message is removed by number.
    bool inPlace = exact && index + messages.size() <= list.GetCount();
    for (size_t i = 0; inPlace && i < messages.size(); ++i)
        inPlace = list.GetAt(index + i)->GetNumber() == messages[i].GetNumber();
    if (inPlace)
        return list.RemoveRange(index, messages.size());
    for (const CMessage& message : messages)
        if (!list.RemoveByNumber(message.GetNumber()))
            return false;
    return true;
}

bool MessageListJournal::replace(
    CMessageList& list, size_t index, const CMessage& from, const CMessage& to, bool exact)
{
    const CMessage* there = list.GetAt(index);
    // A wrong index or a different number at that index sends the lookup to the recorded old
    // number.
    if (!exact || there == nullptr || there->GetNumber() != from.GetNumber()) {
        const int64_t found = list.IndexOfNumber(from.GetNumber());
        if (found == CMessageList::kNoPosition)
            return false;
        index = static_cast<size_t>(found);
    }
    return list.ReplaceAt(index, to);
}

} // namespace qvr
