/*
 * Setters, unit adding and display-name formatting for a group. Every unit added is given this
 * group's number, and renumbering the group renumbers all units it holds, so the group and its
 * units always agree on the number.
 */
#include "project/Group.h"

#include "project/NameText.h"
#include "project/NetworkTexts.h"

#include <cstdio>

CGroup::CGroup(uint16_t number, std::string_view name, std::string_view notes)
{
    SetGroupNumber(number);
    SetGroupName(name);
    SetNotes(notes);
}

bool CGroup::SetGroupNumber(int64_t number)
{
    // The range is checked before anything changes, so a refused number leaves both the group and
    // its units untouched.
    if (number < 0 || number > CUnit::kMaxGroupNumber)
        return false;
    m_groupNumber = static_cast<uint16_t>(number);
    m_units.SetGroupNumberOfAll(m_groupNumber);
    return true;
}

void CGroup::SetGroupName(std::string_view name)
{
    m_groupName = qvr::cutAtZero(name);
}

void CGroup::SetNotes(std::string_view notes)
{
    m_notes = qvr::cutAtZero(notes);
}

bool CGroup::AddUnit(const CUnit& unit)
{
    // A copy is renumbered, so the caller's unit is left exactly as passed.
    CUnit own = unit;
    own.SetGroupNumber(m_groupNumber);
    return m_units.AddOrReplace(own);
}

void CGroup::AddDefaultUnitIfMissing()
{
    if (HasDefaultUnit())
        return;
    CUnit all(m_groupNumber, 0);
    all.SetUnitName(qvr::nettext::kAllUnitsName);
    all.SetNotes(qvr::nettext::kAllUnitsNotes);
    AddUnit(all);
}

std::string CGroup::GetDisplayName(bool withNumber) const
{
    if (!withNumber)
        return m_groupName;
    char number[32];
    // int{} widens the 16-bit number for the variadic call. snprintf truncates anything longer
    // than the 32-byte buffer.
    std::snprintf(number, sizeof number, qvr::nettext::kGroupNumberTag, int {m_groupNumber});
    return m_groupName + " <" + number + ">";
}
