#pragma once
// CMessageList: the message database (and the import buffer). It owns its messages and keeps
// these rules:
//   1. at most 65535 messages;
//   2. numbers are unique: adding a number that is present fails;
//   3. while the sort key is 0, a new message goes in number order (an ascending list inserts
//      it before the first larger number, a descending list before the first smaller one);
//      under any other key it is appended;
//   4. sorting by the current key flips the direction; sorting by a new key sets it, ascending;
//   5. a current position for the editor: adding moves it to the new message, a lookup by
//      number to the message found.
// For views over the list (the desktop's list model, the undo history): observers hear every
// change made through the list's own functions (MessageListObserver.h says what each news
// means). Which indexes survive: Add, InsertAt and RemoveAt/RemoveRange move only the messages
// after the place of the change; ReplaceAt and SetNumberAt keep every index; Sort/Resort may
// move every message (one "reordered" news); RemoveAll and assignment replace the list (one
// "reset" news). A message's address stays valid until it is removed, so a view may keep a
// message's number or address across a sort, never its index. A change made through a message
// pointer (GetAt, FindByNumber) is not seen: a list with observers is changed through ReplaceAt.
// Reads for a view are the const ones (PeekByNumber, IndexOfNumber, GetAt): FindByNumber moves
// the editor's current position.
// [UI thread]: the list and its messages belong to the project (or to a load's temporaries).
#include "project/Message.h"
#include "project/MessageListObserver.h"
#include "project/MessageSortKeys.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace qvr {

// A view of a vector of owning pointers as the objects they own, for range-for loops. Written
// by hand rather than with std::views::transform, which clang 14 (our fuzzing compiler) cannot
// compile against the standard library of GCC 12.
template<typename Owner, typename Element> class DereferencingRange {
public:
    using Vector = std::conditional_t<std::is_const_v<Owner>, const std::vector<std::remove_const_t<Owner>>,
        std::vector<Owner>>;
    using Base = decltype(std::declval<Vector&>().begin());

    class iterator {
    public:
        explicit iterator(Base it)
            : m_it(it)
        {
        }
        Element& operator*() const { return **m_it; }
        Element* operator->() const { return m_it->get(); }
        iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const iterator& other) const { return m_it == other.m_it; }
        bool operator!=(const iterator& other) const { return m_it != other.m_it; }

    private:
        Base m_it;
    };

    DereferencingRange(Vector& items)
        : m_items(items)
    {
    }
    iterator begin() const { return iterator(m_items.begin()); }
    iterator end() const { return iterator(m_items.end()); }
    size_t size() const { return m_items.size(); }

private:
    Vector& m_items;
};

} // namespace qvr

class CMessageList {
public:
    static constexpr size_t kMaxMessages = 65535;
    static constexpr int64_t kNoPosition = -1;

    CMessageList() = default;
    virtual ~CMessageList() = default;
    // Deep copy: empties the target, appends a copy of every source message in source order,
    // then copies the sort key and direction. The current position is cleared. Observers are
    // not copied: the target keeps its own and hears one reset.
    CMessageList(const CMessageList& other);
    CMessageList& operator=(const CMessageList& other);

    size_t GetCount() const { return m_messages.size(); }
    bool IsEmpty() const { return m_messages.empty(); }
    // nullptr when index is out of range.
    CMessage* GetAt(size_t index);
    const CMessage* GetAt(size_t index) const;
    // Every message in list order: for (CMessage& m : list.Messages()).
    qvr::DereferencingRange<std::unique_ptr<CMessage>, CMessage> Messages() { return {m_messages}; }
    qvr::DereferencingRange<const std::unique_ptr<CMessage>, const CMessage> Messages() const
    {
        return {m_messages};
    }

    // Adds a copy (or takes the message). Returns the list's message, which becomes the current
    // one, or nullptr (list unchanged) when the list is full or the number is present.
    CMessage* Add(const CMessage& message);
    CMessage* Add(std::unique_ptr<CMessage> message);

    // The message with this number, which becomes the current one; nullptr (current position
    // unchanged) when absent.
    CMessage* FindByNumber(uint16_t number);
    // The same without touching the current position.
    const CMessage* PeekByNumber(uint16_t number) const;
    bool Contains(uint16_t number) const { return m_byNumber.contains(number); }
    // Index of the message with this number, or kNoPosition.
    int64_t IndexOfNumber(uint16_t number) const;
    // Highest message number, or -1 for an empty list.
    int32_t GetHighestNumber() const;

    // Puts copies of these messages at index (0..count), in this order, whatever the sort key:
    // how a removal is taken back. False (list unchanged) when index is past the end, the list
    // would overflow, or a number is present already or given twice.
    bool InsertAt(size_t index, std::span<const CMessage> messages);

    // Removes and deletes one message; false when index is out of range / number absent.
    bool RemoveAt(size_t index);
    // Removes `count` messages from `first` on; false (list unchanged) when the range does not
    // lie within the list.
    bool RemoveRange(size_t first, size_t count);
    bool RemoveByNumber(uint16_t number);
    // Deletes every message; the sort key and direction stay.
    void RemoveAll();
    // Room for this many messages in all, so a list being filled by the thousand is not rehashed
    // along the way.
    void Reserve(size_t count)
    {
        m_messages.reserve(count);
        m_byNumber.reserve(count);
    }

    // Renumbers the message at index. False when index is out of range, when another message
    // has the number, or when the number is out of range (the message's last error then holds
    // ERR_MSG_01). The message keeps its place in the list.
    bool SetNumberAt(size_t index, int64_t number, bool allowReserved = false);

    // Gives the message at index the content of `message`, number included; it keeps its place
    // and its address. False (unchanged) when index is out of range or another message has the
    // number.
    bool ReplaceAt(size_t index, const CMessage& message);

    // Rule 4, then orders the list by the key and direction. False (nothing changed) for a key
    // outside 0..9. See MessageSortKeys.h for what each key compares.
    bool Sort(int32_t key, const qvr::MessageSortContext& context);
    // Orders the list again by the current key and direction (after edits).
    void Resort(const qvr::MessageSortContext& context);
    int32_t GetSortKey() const { return m_sortKey; }
    bool IsAscending() const { return m_ascending; }
    // Sets key and direction without reordering (a list being rebuilt); false for a bad key.
    bool SetSortState(int32_t key, bool ascending);

    // Current position: index and element, or kNoPosition / nullptr.
    int64_t GetCurrentIndex() const { return m_currentIndex; }
    CMessage* GetCurrent();
    // false (position unchanged) when index is out of range.
    bool SetCurrentIndex(size_t index);
    void ClearCurrent() { m_currentIndex = kNoPosition; }

    // Observers are not owned; each must be removed before it dies. Adding one twice has no
    // further effect.
    void AddObserver(qvr::IMessageListObserver* observer);
    void RemoveObserver(qvr::IMessageListObserver* observer);

    // A series of changes that observers may take as one (a load, an import): they hear
    // BulkChangeBegun before the first and BulkChangeEnded after the last. Brackets nest; only
    // the outermost one is announced.
    void BeginBulkChange();
    void EndBulkChange();
    class BulkChange {
    public:
        explicit BulkChange(CMessageList& list)
            : m_list(list)
        {
            m_list.BeginBulkChange();
        }
        ~BulkChange() { m_list.EndBulkChange(); }
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        CMessageList& m_list;
    };

private:
    template<typename... Args> void notify(void (qvr::IMessageListObserver::*news)(Args...), Args... args)
    {
        for (qvr::IMessageListObserver* observer : m_observers)
            (observer->*news)(args...);
    }
    // The number-order flag after the messages first..last (inclusive) changed or arrived.
    void recheckNumberOrderAround(size_t first, size_t last);
    size_t insertPosition(uint16_t number) const;
    bool inNumberOrder(const CMessage& before, const CMessage& after) const;
    bool checkNumberOrder() const;
    void sortByText(int32_t key, const qvr::MessageSortContext& context);
    void sortByNumber();
    void afterReorder(const CMessage* current);

    std::vector<std::unique_ptr<CMessage>> m_messages;
    std::unordered_map<uint16_t, CMessage*> m_byNumber;
    int32_t m_sortKey = qvr::kSortByNumber;
    bool m_ascending = true;
    // The list is in number order for the current direction: inserts can search by halves.
    bool m_numberOrdered = true;
    int64_t m_currentIndex = kNoPosition;
    std::vector<qvr::IMessageListObserver*> m_observers;
    int m_bulkDepth = 0;
};
