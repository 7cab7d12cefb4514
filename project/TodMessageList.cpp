/*
 * Keeps the time-of-day entries in a vector capped at 16, with the default message number, its
 * flag and an optional current index for the editor. Add and SetCurrentIndex set that index, the
 * removals keep it on the same entry or clear it, and Replace leaves it alone.
 */
#include "project/TodMessageList.h"

bool CTodMessageList::operator==(const CTodMessageList& other) const
{
    return m_entries == other.m_entries && m_defaultMessageNumber == other.m_defaultMessageNumber
        && m_defaultMessageFlag == other.m_defaultMessageFlag;
}

void CTodMessageList::Reset()
{
    m_entries.clear();
    m_defaultMessageNumber = 0;
    m_defaultMessageFlag = 0;
    m_current.reset();
}

const CTodMessage* CTodMessageList::GetAt(size_t index) const
{
    return index < m_entries.size() ? &m_entries[index] : nullptr;
}

bool CTodMessageList::Add(const CTodMessage& entry)
{
    if (IsFull())
        return false;
    m_entries.push_back(entry);
    // The appended entry is the last one, so a fourth entry becomes current at index 3.
    m_current = m_entries.size() - 1;
    return true;
}

bool CTodMessageList::Replace(size_t index, const CTodMessage& entry)
{
    if (index >= m_entries.size())
        return false;
    m_entries[index] = entry;
    return true;
}

bool CTodMessageList::RemoveAt(size_t index)
{
    return RemoveIndexes({index}) == 1;
}

size_t CTodMessageList::RemoveIndexes(const std::vector<size_t>& indexes)
{
    // A mask marks the entries to drop, so repeats and out-of-range indexes change nothing. The
    // survivors are copied in order, and the current index follows its entry: current 3 with {1}
    // removed becomes 2, and it becomes empty when its own entry is removed.
    std::vector<bool> doomed(m_entries.size(), false);
    for (size_t index : indexes)
        if (index < doomed.size())
            doomed[index] = true;
    std::vector<CTodMessage> kept;
    std::optional<size_t> current;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (doomed[i])
            continue;
        if (m_current == i)
            current = kept.size();
        kept.push_back(m_entries[i]);
    }
    const size_t removed = m_entries.size() - kept.size();
    m_entries = std::move(kept);
    m_current = current;
    return removed;
}

void CTodMessageList::RemoveAll()
{
    // Unlike Reset, keeps the default message number and flag.
    m_entries.clear();
    m_current.reset();
}

bool CTodMessageList::SetCurrentIndex(size_t index)
{
    if (index >= m_entries.size())
        return false;
    m_current = index;
    return true;
}
