/*
 * Keeps a vector of CUnit sorted by unit number and answers each lookup, insertion and removal
 * with one binary search through lowerBound, which is what keeps each number at most once.
 */
#include "project/UnitList.h"

#include <algorithm>

std::vector<CUnit>::iterator CUnitList::lowerBound(uint16_t unitNumber)
{
    // The comparator takes lower_bound's (element, value) order and gives the first unit whose
    // number is not less than unitNumber: with 2, 5, 9, asking for 5 finds the 5, asking for 6
    // finds the 9.
    return std::lower_bound(m_units.begin(), m_units.end(), unitNumber,
        [](const CUnit& unit, uint16_t number) { return unit.GetUnitNumber() < number; });
}

const CUnit* CUnitList::Find(uint16_t unitNumber) const
{
    // The const overload reuses the mutable search, which modifies nothing.
    return const_cast<CUnitList*>(this)->Find(unitNumber);
}

CUnit* CUnitList::Find(uint16_t unitNumber)
{
    const auto it = lowerBound(unitNumber);
    return it != m_units.end() && it->GetUnitNumber() == unitNumber ? &*it : nullptr;
}

bool CUnitList::AddOrReplace(const CUnit& unit)
{
    const auto it = lowerBound(unit.GetUnitNumber());
    if (it != m_units.end() && it->GetUnitNumber() == unit.GetUnitNumber()) {
        *it = unit;
        return false;
    }
    // Inserting at the lower bound keeps the order: 6 into 2, 5, 9 goes before the 9.
    m_units.insert(it, unit);
    return true;
}

bool CUnitList::Remove(uint16_t unitNumber)
{
    const auto it = lowerBound(unitNumber);
    if (it == m_units.end() || it->GetUnitNumber() != unitNumber)
        return false;
    m_units.erase(it);
    return true;
}

void CUnitList::SetGroupNumberOfAll(uint16_t groupNumber)
{
    for (CUnit& unit : m_units)
        unit.SetGroupNumber(groupNumber);
}
