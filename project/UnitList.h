#pragma once
// CUnitList: the units of one group, owned by value and kept in ascending unit number, each
// number at most once.
// [UI thread]: belongs to its group.
#include "project/Unit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CUnitList {
public:
    CUnitList() = default;
    virtual ~CUnitList() = default;
    CUnitList(const CUnitList&) = default;
    CUnitList& operator=(const CUnitList&) = default;
    bool operator==(const CUnitList&) const = default;

    size_t GetCount() const { return m_units.size(); }
    bool IsEmpty() const { return m_units.empty(); }
    // In ascending unit number.
    const std::vector<CUnit>& GetUnits() const { return m_units; }
    auto begin() const { return m_units.begin(); }
    auto end() const { return m_units.end(); }

    // The unit with this number, or nullptr. A unit found this way is edited in place; its
    // number is changed only by removing it and adding it again.
    const CUnit* Find(uint16_t unitNumber) const;
    CUnit* Find(uint16_t unitNumber);
    bool Contains(uint16_t unitNumber) const { return Find(unitNumber) != nullptr; }

    // A new number is inserted before the first larger one; an existing number is overwritten.
    // Returns true when the unit was new, false when it replaced one.
    bool AddOrReplace(const CUnit& unit);
    // False when there is no unit with this number.
    bool Remove(uint16_t unitNumber);
    void RemoveAll() { m_units.clear(); }
    // Gives every unit this group number (the owning group's).
    void SetGroupNumberOfAll(uint16_t groupNumber);

private:
    std::vector<CUnit>::iterator lowerBound(uint16_t unitNumber);

    std::vector<CUnit> m_units;
};
