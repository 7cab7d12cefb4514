#include "project/MessageList.h"

#include <algorithm>

CMessageList::CMessageList(const CMessageList& other)
{
    *this = other;
}

CMessageList& CMessageList::operator=(const CMessageList& other)
{
    if (this == &other)
        return *this;
    RemoveAll();
    m_messages.reserve(other.m_messages.size());
    for (const auto& message : other.m_messages) {
        m_messages.push_back(std::make_unique<CMessage>(*message));
        m_byNumber.emplace(message->GetNumber(), m_messages.back().get());
    }
    m_sortKey = other.m_sortKey;
    m_ascending = other.m_ascending;
    m_numberOrdered = checkNumberOrder();
    m_currentIndex = kNoPosition;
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
    if (m_messages.size() >= kMaxMessages || Contains(message.GetNumber()))
        return nullptr;
    return Add(std::make_unique<CMessage>(message));
}

CMessage* CMessageList::Add(std::unique_ptr<CMessage> message)
{
    if (!message || m_messages.size() >= kMaxMessages || Contains(message->GetNumber()))
        return nullptr;
    const size_t at
        = m_sortKey == qvr::kSortByNumber ? insertPosition(message->GetNumber()) : m_messages.size();
    if (m_sortKey != qvr::kSortByNumber && m_numberOrdered && !m_messages.empty())
        m_numberOrdered = inNumberOrder(*m_messages.back(), *message);
    CMessage* added = message.get();
    m_messages.insert(m_messages.begin() + static_cast<std::ptrdiff_t>(at), std::move(message));
    m_byNumber.emplace(added->GetNumber(), added);
    m_currentIndex = static_cast<int64_t>(at);
    return added;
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
        const auto it = std::partition_point(
            m_messages.begin(), m_messages.end(), [&](const auto& m) { return !goesBefore(m); });
        return static_cast<size_t>(it - m_messages.begin());
    }
    const auto it = std::find_if(m_messages.begin(), m_messages.end(), goesBefore);
    return static_cast<size_t>(it - m_messages.begin());
}

bool CMessageList::inNumberOrder(const CMessage& before, const CMessage& after) const
{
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
    const CMessage* wanted = PeekByNumber(number);
    if (wanted == nullptr)
        return kNoPosition;
    if (m_numberOrdered) {
        const auto it = std::partition_point(m_messages.begin(), m_messages.end(),
            [&](const auto& m) { return m_ascending ? m->GetNumber() < number : m->GetNumber() > number; });
        if (it != m_messages.end() && it->get() == wanted)
            return it - m_messages.begin();
    }
    const auto it = std::find_if(
        m_messages.begin(), m_messages.end(), [wanted](const auto& m) { return m.get() == wanted; });
    return it != m_messages.end() ? it - m_messages.begin() : kNoPosition;
}

int32_t CMessageList::GetHighestNumber() const
{
    int32_t highest = -1;
    for (const auto& m : m_messages)
        highest = std::max<int32_t>(highest, m->GetNumber());
    return highest;
}

bool CMessageList::RemoveAt(size_t index)
{
    if (index >= m_messages.size())
        return false;
    m_byNumber.erase(m_messages[index]->GetNumber());
    m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(index));
    const auto removed = static_cast<int64_t>(index);
    if (m_currentIndex == removed)
        m_currentIndex = kNoPosition;
    else if (m_currentIndex > removed)
        --m_currentIndex;
    return true;
}

bool CMessageList::RemoveByNumber(uint16_t number)
{
    const int64_t index = IndexOfNumber(number);
    return index != kNoPosition && RemoveAt(static_cast<size_t>(index));
}

void CMessageList::RemoveAll()
{
    m_messages.clear();
    m_byNumber.clear();
    m_numberOrdered = true;
    m_currentIndex = kNoPosition;
}

bool CMessageList::SetNumberAt(size_t index, int64_t number, bool allowReserved)
{
    CMessage* message = GetAt(index);
    if (message == nullptr)
        return false;
    const uint16_t old = message->GetNumber();
    if (number == old)
        return true;
    if (number >= 0 && number <= CMessage::kReservedNumber && Contains(static_cast<uint16_t>(number)))
        return false;
    if (!message->SetNumber(number, allowReserved))
        return false;
    m_byNumber.erase(old);
    m_byNumber.emplace(message->GetNumber(), message);
    if (m_numberOrdered) {
        const bool afterPrevious = index == 0 || inNumberOrder(*m_messages[index - 1], *message);
        const bool beforeNext
            = index + 1 == m_messages.size() || inNumberOrder(*message, *m_messages[index + 1]);
        m_numberOrdered = afterPrevious && beforeNext;
    }
    return true;
}

bool CMessageList::Sort(int32_t key, const qvr::MessageSortContext& context)
{
    if (key < 0 || key >= qvr::kSortKeyCount)
        return false;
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
    const CMessage* current = GetCurrent();
    if (m_sortKey == qvr::kSortByNumber)
        sortByNumber();
    else
        sortByText(m_sortKey, context);
    afterReorder(current);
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
        entries.push_back({std::move(text), number, std::move(m)});
    }
    const auto less = [](const Entry& a, const Entry& b) {
        const int byText = a.text.compare(b.text);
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
    for (size_t i = 0; current != nullptr && i < m_messages.size(); ++i)
        if (m_messages[i].get() == current)
            m_currentIndex = static_cast<int64_t>(i);
}

bool CMessageList::SetSortState(int32_t key, bool ascending)
{
    if (key < 0 || key >= qvr::kSortKeyCount)
        return false;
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
