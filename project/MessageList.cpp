/*
 * Owns its messages through unique_ptr in display order, alongside a number-to-message map used
 * for lookup. Insertions, removals, renumbering and sorts keep three pieces of state in step.
 * m_byNumber holds unique numbers pointing into the owned messages. m_numberOrdered is a cached
 * flag saying the vector is in strict number order for the current direction, which enables binary
 * searches. m_currentIndex is the selected position, or kNoPosition. Observers hear an AboutTo
 * notification before a change and the matching done notification after it.
 */
#include "project/MessageList.h"

#include <algorithm>

// Copy construction goes through assignment, which does not copy the observers.
CMessageList::CMessageList(const CMessageList& other)
{
    *this = other;
}

CMessageList& CMessageList::operator=(const CMessageList& other)
{
    if (this == &other)
        return *this;
    // Because the whole content is replaced, observers hear a full reset rather than changes row
    // by row.
    notify(&qvr::IMessageListObserver::ListAboutToBeReset);
    m_messages.clear();
    m_byNumber.clear();
    m_messages.reserve(other.m_messages.size());
    for (const auto& message : other.m_messages) {
        // Each message is deep-copied so the two lists share nothing, and the map points at the
        // new copies.
        m_messages.push_back(std::make_unique<CMessage>(*message));
        m_byNumber.emplace(message->GetNumber(), m_messages.back().get());
    }
    m_sortKey = other.m_sortKey;
    m_ascending = other.m_ascending;
    // The order flag is recomputed over the copied messages rather than taken from the source
    // list.
    m_numberOrdered = checkNumberOrder();
    m_currentIndex = kNoPosition;
    notify(&qvr::IMessageListObserver::ListReset);
    return *this;
}

CMessage* CMessageList::GetAt(size_t index)
{
    return index < m_messages.size() ? m_messages[index].get() : nullptr;
}

const CMessage* CMessageList::GetAt(size_t index) const
{
    return index < m_messages.size() ? m_messages[index].get() : nullptr;
}

CMessage* CMessageList::Add(const CMessage& message)
{
    // Checked here as well as in the other overload, so no copy is made of a message that would be
    // refused.
    if (m_messages.size() >= kMaxMessages || Contains(message.GetNumber()))
        return nullptr;
    return Add(std::make_unique<CMessage>(message));
}

CMessage* CMessageList::Add(std::unique_ptr<CMessage> message)
{
    if (!message || m_messages.size() >= kMaxMessages || Contains(message->GetNumber()))
        return nullptr;
    // Only a number-sorted list places the message by number; under any other key it is appended
    // and left for the next sort.
    const size_t at
        = m_sortKey == qvr::kSortByNumber ? insertPosition(message->GetNumber()) : m_messages.size();
    // When the message is appended, the list stays ordered only if the new number follows the last
    // one. For example, ascending with a last number of 7: adding 9 keeps the order, adding 5
    // loses it.
    if (m_sortKey != qvr::kSortByNumber && m_numberOrdered && !m_messages.empty())
        m_numberOrdered = inNumberOrder(*m_messages.back(), *message);
    CMessage* added = message.get();
    notify(&qvr::IMessageListObserver::MessagesAboutToBeInserted, at, size_t {1});
    m_messages.insert(m_messages.begin() + static_cast<std::ptrdiff_t>(at), std::move(message));
    m_byNumber.emplace(added->GetNumber(), added);
    m_currentIndex = static_cast<int64_t>(at);
    notify(&qvr::IMessageListObserver::MessagesInserted, at, size_t {1});
    return added;
}

bool CMessageList::InsertAt(size_t index, std::span<const CMessage> messages)
{
    // The size check is written as a subtraction, so size plus count cannot overflow.
    if (index > m_messages.size() || messages.size() > kMaxMessages - m_messages.size())
        return false;
    // Duplicates are refused against the list and within the incoming batch before anything
    // changes, so a refused batch leaves the list as it was.
    std::unordered_map<uint16_t, bool> incoming;
    for (const CMessage& message : messages)
        if (Contains(message.GetNumber()) || !incoming.emplace(message.GetNumber(), true).second)
            return false;
    if (messages.empty())
        return true;
    const size_t count = messages.size();
    notify(&qvr::IMessageListObserver::MessagesAboutToBeInserted, index, count);
    std::vector<std::unique_ptr<CMessage>> copies;
    copies.reserve(count);
    for (const CMessage& message : messages) {
        copies.push_back(std::make_unique<CMessage>(message));
        m_byNumber.emplace(message.GetNumber(), copies.back().get());
    }
    m_messages.insert(m_messages.begin() + static_cast<std::ptrdiff_t>(index),
        std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    // A current message at or after the insertion point shifts by count, so the same message stays
    // selected.
    if (m_currentIndex != kNoPosition && m_currentIndex >= static_cast<int64_t>(index))
        m_currentIndex += static_cast<int64_t>(count);
    recheckNumberOrderAround(index, index + count - 1);
    notify(&qvr::IMessageListObserver::MessagesInserted, index, count);
    return true;
}

// The messages first..last are new or changed: the list stays in number order only when they
// are in order among themselves and with their neighbours. (Losing the order is for good: only
// a full check after a sort or a rebuild finds it again.)
void CMessageList::recheckNumberOrderAround(size_t first, size_t last)
{
    if (!m_numberOrdered)
        return;
    // The pairs checked include the neighbour before first and the neighbour after last. For
    // example, first 0 and last 2 in five messages checks the pairs (0,1), (1,2) and (2,3).
    const size_t from = first == 0 ? 0 : first - 1;
    // Clamped so the last pair never reads past the end; this requires a non-empty list.
    const size_t to = std::min(last + 1, m_messages.size() - 1);
    for (size_t i = from; i < to; ++i)
        if (!inNumberOrder(*m_messages[i], *m_messages[i + 1])) {
            m_numberOrdered = false;
            return;
        }
}

// Rule 3: before the first message with a larger (ascending) or smaller (descending) number.
// A list known to be in number order is searched by halves; the result is the same.
size_t CMessageList::insertPosition(uint16_t number) const
{
    const auto goesBefore = [this, number](const std::unique_ptr<CMessage>& m) {
        return m_ascending ? m->GetNumber() > number : m->GetNumber() < number;
    };
    if (m_numberOrdered) {
        // A file or a document lists its messages in order: each goes after the last.
        if (!m_messages.empty() && !goesBefore(m_messages.back()))
            return m_messages.size();
        // partition_point is valid here only because, in an ordered list, every message that does
        // not go before the slot comes first.
        const auto it = std::partition_point(
            m_messages.begin(), m_messages.end(), [&](const auto& m) { return !goesBefore(m); });
        return static_cast<size_t>(it - m_messages.begin());
    }
    // For example, ascending [3,9,5] with 4 to insert: 9 is the first larger number, so the
    // position is 1.
    const auto it = std::find_if(m_messages.begin(), m_messages.end(), goesBefore);
    return static_cast<size_t>(it - m_messages.begin());
}

bool CMessageList::inNumberOrder(const CMessage& before, const CMessage& after) const
{
    // The comparison is strict, so equal numbers count as out of order.
    return m_ascending ? before.GetNumber() < after.GetNumber() : before.GetNumber() > after.GetNumber();
}

bool CMessageList::checkNumberOrder() const
{
    for (size_t i = 1; i < m_messages.size(); ++i)
        if (!inNumberOrder(*m_messages[i - 1], *m_messages[i]))
            return false;
    return true;
}

CMessage* CMessageList::FindByNumber(uint16_t number)
{
    // Unlike PeekByNumber, this makes the found message current.
    const int64_t index = IndexOfNumber(number);
    if (index == kNoPosition)
        return nullptr;
    m_currentIndex = index;
    return m_messages[static_cast<size_t>(index)].get();
}

const CMessage* CMessageList::PeekByNumber(uint16_t number) const
{
    const auto it = m_byNumber.find(number);
    return it != m_byNumber.end() ? it->second : nullptr;
}

int64_t CMessageList::IndexOfNumber(uint16_t number) const
{
    // The map decides whether the number exists at all; the vector search then finds its position.
    const CMessage* wanted = PeekByNumber(number);
    if (wanted == nullptr)
        return kNoPosition;
    if (m_numberOrdered) {
        const auto it = std::partition_point(m_messages.begin(), m_messages.end(),
            [&](const auto& m) { return m_ascending ? m->GetNumber() < number : m->GetNumber() > number; });
        // The pointer comparison confirms that the binary search hit the wanted message; otherwise
        // the linear scan below finds it.
        if (it != m_messages.end() && it->get() == wanted)
            return it - m_messages.begin();
    }
    const auto it = std::find_if(
        m_messages.begin(), m_messages.end(), [wanted](const auto& m) { return m.get() == wanted; });
    return it != m_messages.end() ? it - m_messages.begin() : kNoPosition;
}

int32_t CMessageList::GetHighestNumber() const
{
    // Returns -1 for an empty list. The scan is linear whatever the order flag says.
    int32_t highest = -1;
    for (const auto& m : m_messages)
        highest = std::max<int32_t>(highest, m->GetNumber());
    return highest;
}

bool CMessageList::RemoveAt(size_t index)
{
    return RemoveRange(index, 1);
}

bool CMessageList::RemoveRange(size_t first, size_t count)
{
    // Empty counts and ranges that run past the end are refused; the subtraction avoids
    // overflowing first plus count.
    if (first >= m_messages.size() || count == 0 || count > m_messages.size() - first)
        return false;
    notify(&qvr::IMessageListObserver::MessagesAboutToBeRemoved, first, count);
    const auto begin = m_messages.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + static_cast<std::ptrdiff_t>(count);
    // Map entries are erased while the messages are still alive to read their numbers.
    for (auto it = begin; it != end; ++it)
        m_byNumber.erase((*it)->GetNumber());
    m_messages.erase(begin, end);
    const auto from = static_cast<int64_t>(first);
    const auto past = static_cast<int64_t>(first + count);
    // A current message inside the removed range is cleared; one after it shifts down. For
    // example, removing 2 messages from index 3 moves current 6 to 4.
    if (m_currentIndex >= from && m_currentIndex < past)
        m_currentIndex = kNoPosition;
    else if (m_currentIndex >= past)
        m_currentIndex -= static_cast<int64_t>(count);
    notify(&qvr::IMessageListObserver::MessagesRemoved, first, count);
    return true;
}

bool CMessageList::RemoveByNumber(uint16_t number)
{
    const int64_t index = IndexOfNumber(number);
    return index != kNoPosition && RemoveAt(static_cast<size_t>(index));
}

void CMessageList::RemoveAll()
{
    // An empty list only clears the position and sends no reset notifications.
    if (m_messages.empty()) {
        m_currentIndex = kNoPosition;
        return;
    }
    notify(&qvr::IMessageListObserver::ListAboutToBeReset);
    m_messages.clear();
    m_byNumber.clear();
    m_numberOrdered = true;
    m_currentIndex = kNoPosition;
    notify(&qvr::IMessageListObserver::ListReset);
}

bool CMessageList::SetNumberAt(size_t index, int64_t number, bool allowReserved)
{
    CMessage* message = GetAt(index);
    if (message == nullptr)
        return false;
    const uint16_t old = message->GetNumber();
    // Keeping the same number succeeds without any notification.
    if (number == old)
        return true;
    // Only in-range numbers can collide. Out-of-range numbers go on to SetNumber, which records
    // the error text.
    if (number >= 0 && number <= CMessage::kReservedNumber && Contains(static_cast<uint16_t>(number)))
        return false;
    // The new number is tried on a copy, so a refused number leaves the held message intact; its
    // error text is copied back for the caller to show.
    CMessage renumbered(*message);
    if (!renumbered.SetNumber(number, allowReserved)) {
        message->SetLastError(renumbered.GetLastError());
        return false;
    }
    return ReplaceAt(index, renumbered);
}

bool CMessageList::ReplaceAt(size_t index, const CMessage& message)
{
    CMessage* held = GetAt(index);
    if (held == nullptr)
        return false;
    const uint16_t old = held->GetNumber();
    const uint16_t number = message.GetNumber();
    if (number != old && Contains(number))
        return false;
    notify(&qvr::IMessageListObserver::MessageAboutToBeChanged, index);
    // Assignment replaces the stored fields and clears the held message's working fields.
    if (held != &message)
        *held = message;
    if (number != old) {
        m_byNumber.erase(old);
        m_byNumber.emplace(number, held);
        // The message is not moved, so a renumber can break the order, and the flag is rechecked
        // around it.
        recheckNumberOrderAround(index, index);
    }
    notify(&qvr::IMessageListObserver::MessageChanged, index);
    return true;
}

bool CMessageList::Sort(int32_t key, const qvr::MessageSortContext& context)
{
    if (key < 0 || key >= qvr::kSortKeyCount)
        return false;
    // Choosing the current key again flips the direction; a new key starts ascending.
    if (key == m_sortKey) {
        m_ascending = !m_ascending;
    } else {
        m_sortKey = key;
        m_ascending = true;
    }
    Resort(context);
    return true;
}

void CMessageList::Resort(const qvr::MessageSortContext& context)
{
    notify(&qvr::IMessageListObserver::MessagesAboutToBeReordered);
    // The current message is remembered by pointer, which survives the reorder because only the
    // unique_ptrs move.
    const CMessage* current = GetCurrent();
    if (m_sortKey == qvr::kSortByNumber)
        sortByNumber();
    else
        sortByText(m_sortKey, context);
    afterReorder(current);
    notify(&qvr::IMessageListObserver::MessagesReordered);
}

void CMessageList::sortByNumber()
{
    std::sort(m_messages.begin(), m_messages.end(),
        [this](const auto& a, const auto& b) { return inNumberOrder(*a, *b); });
}

// Each message's text is taken once, then the (text, number) pairs are compared byte by byte;
// a descending sort swaps the operands, so ties are broken by descending number too.
void CMessageList::sortByText(int32_t key, const qvr::MessageSortContext& context)
{
    struct Entry {
        std::string text;
        uint16_t number;
        std::unique_ptr<CMessage> message;
    };
    std::vector<Entry> entries;
    entries.reserve(m_messages.size());
    for (auto& m : m_messages) {
        std::string text = qvr::messageSortText(*m, key, context);
        const uint16_t number = m->GetNumber();
        // Ownership moves into the entries, and the same number of slots is refilled in sorted
        // order below.
        entries.push_back({std::move(text), number, std::move(m)});
    }
    const auto less = [](const Entry& a, const Entry& b) {
        const int byText = a.text.compare(b.text);
        // std::string compare works byte by byte; texts that tie fall back to the number.
        return byText != 0 ? byText < 0 : a.number < b.number;
    };
    std::sort(entries.begin(), entries.end(),
        [&](const Entry& a, const Entry& b) { return m_ascending ? less(a, b) : less(b, a); });
    for (size_t i = 0; i < entries.size(); ++i)
        m_messages[i] = std::move(entries[i].message);
}

void CMessageList::afterReorder(const CMessage* current)
{
    m_numberOrdered = checkNumberOrder();
    m_currentIndex = kNoPosition;
    // A linear search finds the remembered message's new index; with no current message, the
    // position stays kNoPosition.
    for (size_t i = 0; current != nullptr && i < m_messages.size(); ++i)
        if (m_messages[i].get() == current)
            m_currentIndex = static_cast<int64_t>(i);
}

bool CMessageList::SetSortState(int32_t key, bool ascending)
{
    if (key < 0 || key >= qvr::kSortKeyCount)
        return false;
    // Records the key and direction without reordering or notifying; only the order flag is
    // recomputed.
    m_sortKey = key;
    m_ascending = ascending;
    m_numberOrdered = checkNumberOrder();
    return true;
}

CMessage* CMessageList::GetCurrent()
{
    return m_currentIndex == kNoPosition ? nullptr : GetAt(static_cast<size_t>(m_currentIndex));
}

bool CMessageList::SetCurrentIndex(size_t index)
{
    if (index >= m_messages.size())
        return false;
    m_currentIndex = static_cast<int64_t>(index);
    return true;
}

void CMessageList::AddObserver(qvr::IMessageListObserver* observer)
{
    // Null and already-present observers are ignored, so each observer hears each notification
    // once.
    if (observer != nullptr
        && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CMessageList::RemoveObserver(qvr::IMessageListObserver* observer)
{
    std::erase(m_observers, observer);
}

void CMessageList::BeginBulkChange()
{
    // Only the outermost begin notifies; nested pairs only count.
    if (m_bulkDepth++ == 0)
        notify(&qvr::IMessageListObserver::BulkChangeBegun);
}

void CMessageList::EndBulkChange()
{
    // An unmatched end at depth zero is ignored and sends nothing.
    if (m_bulkDepth > 0 && --m_bulkDepth == 0)
        notify(&qvr::IMessageListObserver::BulkChangeEnded);
}
