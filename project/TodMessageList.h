#pragma once
// The project's time-of-day table: up to 16 entries in the order of entry, the default message
// number and the flag that enables the default message. The list owns its entries and
// remembers a current entry for the editor.
// [UI thread]: owned by the project (or by a temporary of a load) and not shared.
#include "project/TodMessage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CTodMessageList {
public:
    // The panel holds 16 entries and every stored form has room for 16 only, so the list
    // itself refuses a 17th.
    static constexpr size_t kMaxEntries = 16;

    CTodMessageList() = default;
    virtual ~CTodMessageList() = default;
    CTodMessageList(const CTodMessageList&) = default;
    CTodMessageList& operator=(const CTodMessageList&) = default;
    // Equal entries, default number and flag; the current entry is editor state and not compared.
    bool operator==(const CTodMessageList& other) const;

    // No entries, default message 0 and disabled, no current entry.
    void Reset();

    size_t GetCount() const { return m_entries.size(); }
    bool IsFull() const { return m_entries.size() >= kMaxEntries; }
    const std::vector<CTodMessage>& GetEntries() const { return m_entries; }
    // The entry at an index, or nullptr when there is none.
    const CTodMessage* GetAt(size_t index) const;

    // Appends a copy and makes it the current entry; false (list unchanged) when full.
    bool Add(const CTodMessage& entry);
    // Replaces the entry at an index; false when there is none.
    bool Replace(size_t index, const CTodMessage& entry);
    // Removes the entry at an index; false when there is none.
    bool RemoveAt(size_t index);
    // Removes every entry whose index is listed (indexes out of range and repeats are
    // ignored); returns how many were removed.
    size_t RemoveIndexes(const std::vector<size_t>& indexes);
    void RemoveAll();

    uint16_t GetDefaultMessageNumber() const { return m_defaultMessageNumber; }
    void SetDefaultMessageNumber(uint16_t number) { m_defaultMessageNumber = number; }
    // The flag byte: 0 = no default message, 1 = the default message is shown.
    uint8_t GetDefaultMessageFlag() const { return m_defaultMessageFlag; }
    bool IsDefaultMessageEnabled() const { return m_defaultMessageFlag != 0; }
    void SetDefaultMessageEnabled(bool enabled) { m_defaultMessageFlag = enabled ? 1 : 0; }

    // The current entry of the editor, if any; set by Add and SetCurrentIndex, cleared when
    // its entry is removed and by ClearCurrent.
    std::optional<size_t> GetCurrentIndex() const { return m_current; }
    bool SetCurrentIndex(size_t index);
    void ClearCurrent() { m_current.reset(); }

private:
    std::vector<CTodMessage> m_entries;
    uint16_t m_defaultMessageNumber = 0;
    uint8_t m_defaultMessageFlag = 0;
    std::optional<size_t> m_current;
};
