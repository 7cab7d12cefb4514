/*
 * Implements the unit record's setters, model lookups and display names. The number setters check
 * the range on the wide argument before narrowing it, and model lookups go through a CPanel.
 */
#include "project/Unit.h"

#include "project/NameText.h"
#include "project/NetworkTexts.h"

#include <cstdio>

CUnit::CUnit(uint16_t groupNumber, uint16_t unitNumber)
{
    // The constructor goes through the setters, so an out-of-range number keeps its default of 0:
    // group 20 leaves the group at 0.
    SetGroupNumber(groupNumber);
    SetUnitNumber(unitNumber);
}

bool CUnit::SetGroupNumber(int64_t group)
{
    if (group < 0 || group > kMaxGroupNumber)
        return false;
    m_groupNumber = static_cast<uint16_t>(group);
    return true;
}

bool CUnit::SetUnitNumber(int64_t unit)
{
    if (unit < 0 || unit > kMaxUnitNumber)
        return false;
    m_unitNumber = static_cast<uint16_t>(unit);
    return true;
}

void CUnit::SetUnitName(std::string_view name)
{
    m_unitName = qvr::cutAtZero(name);
}

void CUnit::SetNotes(std::string_view notes)
{
    // The text is cut at the zero byte first, then blanks are trimmed from what is left.
    m_notes = qvr::trimBlanks(qvr::cutAtZero(notes));
}

void CUnit::SetType(ENUM_UNITTYPE_MAIN mainType, uint16_t subType)
{
    m_mainType = mainType;
    m_subType = subType;
}

bool CUnit::SetTypeFromDescription(const std::string& description)
{
    // Both lookups must succeed before SetType runs, so a failure at either step leaves the type
    // unchanged.
    const CPanel panel;
    const uint16_t panelNumber = panel.GetPanelNumFromDesc(description);
    if (panelNumber == PANELNUM_UNKNOWN)
        return false;
    ENUM_UNITTYPE_MAIN mainType = UNITTYPE_UNKNOWN;
    uint16_t subType = 0;
    if (!panel.GetMainSubFromPanelNum(panelNumber, mainType, subType))
        return false;
    SetType(mainType, subType);
    return true;
}

std::string CUnit::GetTypeDescription() const
{
    return CPanel().GetPanelSubFromMainSubType(m_mainType, m_subType);
}

std::string CUnit::GetDisplayName(qvr::UnitNameForm form) const
{
    char number[32];
    if (form == qvr::UnitNameForm::Number) {
        std::snprintf(number, sizeof number, "%d", int {m_unitNumber});
        return number;
    }
    if (form == qvr::UnitNameForm::Name)
        return m_unitName;
    // Any form other than Number and Name gets the name followed by the tagged number in angle
    // brackets.
    std::snprintf(number, sizeof number, qvr::nettext::kUnitNumberTag, int {m_unitNumber});
    return m_unitName + " <" + number + ">";
}
