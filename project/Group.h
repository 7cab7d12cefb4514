#pragma once
// CGroup: one group of slave units - its number (0..CUnit::kMaxGroupNumber), name, notes and units. Unit 0 of
// a group stands for all of its units; the network gives every group it adds a unit 0. [UI thread]: a group
// belongs to the network (or is a caller's temporary).
#include "project/UnitList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CGroup {
public:
    static constexpr size_t kMaxNameLength = 30;
    // The network imports cut group notes to 250 characters; the group dialog sets no limit.
    static constexpr size_t kMaxImportNotesLength = 250;

    // Group 0, empty name and notes, no units.
    CGroup() = default;
    CGroup(uint16_t number, std::string_view name, std::string_view notes);
    virtual ~CGroup() = default;
    CGroup(const CGroup&) = default;
    CGroup& operator=(const CGroup&) = default;
    bool operator==(const CGroup&) const = default;
    void Reset() { *this = CGroup(); }

    uint16_t GetGroupNumber() const { return m_groupNumber; }
    // 0..15 (false and unchanged otherwise); the units take the new number too. A group held
    // by a CNetwork is never renumbered: the network keeps its groups by number.
    bool SetGroupNumber(int64_t number);

    const std::string& GetGroupName() const { return m_groupName; }
    // Stored as given up to a zero byte; trimming and length limits are the callers'.
    void SetGroupName(std::string_view name);
    const std::string& GetNotes() const { return m_notes; }
    void SetNotes(std::string_view notes);

    const CUnitList& GetUnits() const { return m_units; }
    const CUnit* FindUnit(uint16_t unitNumber) const { return m_units.Find(unitNumber); }
    CUnit* FindUnit(uint16_t unitNumber) { return m_units.Find(unitNumber); }
    // Adds the unit (under this group's number) in unit order, overwriting a unit with the
    // same number. Returns true when the unit was new.
    bool AddUnit(const CUnit& unit);
    // False when there is no such unit.
    bool DeleteUnit(uint16_t unitNumber) { return m_units.Remove(unitNumber); }
    void DeleteAllUnits() { m_units.RemoveAll(); }

    // Unit 0, "All units in this Group", unless the group already has a unit 0.
    bool HasDefaultUnit() const { return m_units.Contains(0); }
    void AddDefaultUnitIfMissing();

    // "LINE A <Group #: 03>" with the number, "LINE A" without.
    std::string GetDisplayName(bool withNumber = true) const;

private:
    uint16_t m_groupNumber = 0;
    std::string m_groupName;
    std::string m_notes;
    CUnitList m_units;
};
