/*
 * Keeps the groups in a vector sorted by group number and searches it by binary search through
 * lowerBound. The changing operations end in fail or succeed, which set the last failure kind and
 * text a caller reads after a false return. AddGroup and LoadGroup differ in the name check and in
 * how an existing number is merged. Both hand a new number to insertNewGroup, which inserts in
 * order and then requires unit 0. Group 0 is made by the constructor and by Reset through
 * EnsureDefaultGroup, and DeleteGroup and DeleteAllGroups keep it.
 */
#include "project/Network.h"

#include "project/MessageList.h"
#include "project/NameText.h"
#include "project/NetworkTexts.h"

#include <algorithm>
#include <cstdio>

namespace qvr {

std::string noSuchGroupText(uint16_t groupNumber)
{
    char text[96];
    // The uint16_t is widened to int so that it matches the %d of the format.
    std::snprintf(text, sizeof text, nettext::kNoSuchGroup, int {groupNumber});
    return text;
}

} // namespace qvr

CNetwork::CNetwork()
{
    EnsureDefaultGroup();
}

void CNetwork::Reset()
{
    m_groups.clear();
    succeed();
    EnsureDefaultGroup();
}

bool CNetwork::fail(qvr::NetworkFailure failure, std::string text)
{
    m_lastFailure = failure;
    m_lastError = std::move(text);
    return false;
}

void CNetwork::succeed()
{
    m_lastFailure = qvr::NetworkFailure::None;
    m_lastError.clear();
}

std::vector<CGroup>::iterator CNetwork::lowerBound(uint16_t groupNumber)
{
    // Finds the first group numbered at least groupNumber, and needs the vector in ascending
    // order. With groups 0, 2, 5, a search for 3 lands on group 5, which callers then reject by
    // comparing numbers.
    return std::lower_bound(m_groups.begin(), m_groups.end(), groupNumber,
        [](const CGroup& group, uint16_t number) { return group.GetGroupNumber() < number; });
}

bool CNetwork::EnsureDefaultGroup()
{
    if (FindGroup(0) != nullptr)
        return true;
    return AddGroup(CGroup(0, qvr::nettext::kDefaultGroupName, qvr::nettext::kDefaultGroupNotes));
}

bool CNetwork::insertNewGroup(const CGroup& group)
{
    // Inserting at the lower bound keeps the order. If unit 0 still cannot be added, the insert is
    // undone, so a newly inserted group is never left without its unit 0.
    const auto at = m_groups.insert(lowerBound(group.GetGroupNumber()), group);
    at->AddDefaultUnitIfMissing();
    if (!at->HasDefaultUnit()) {
        m_groups.erase(at);
        return fail(qvr::NetworkFailure::DefaultUnitMissing, qvr::nettext::kErrDefaultUnit);
    }
    succeed();
    return true;
}

bool CNetwork::AddGroup(const CGroup& group)
{
    // An existing number takes only the new name and notes; its units stay, and the duplicate-name
    // check below is not applied.
    if (CGroup* existing = FindGroup(group.GetGroupNumber())) {
        existing->SetGroupName(group.GetGroupName());
        existing->SetNotes(group.GetNotes());
        succeed();
        return true;
    }
    // Only a new number meets this check. An empty name never counts as used.
    if (IsGroupNameUsed(group.GetGroupName()))
        return fail(qvr::NetworkFailure::DuplicateGroupName, qvr::nettext::kGroupNameExists);
    return insertNewGroup(group);
}

bool CNetwork::LoadGroup(const CGroup& group)
{
    CGroup* existing = FindGroup(group.GetGroupNumber());
    if (existing == nullptr)
        return insertNewGroup(group);
    existing->SetGroupName(group.GetGroupName());
    existing->SetNotes(group.GetNotes());
    // Each stored unit goes through CGroup::AddUnit, so a unit number that is already present is
    // replaced, not duplicated.
    for (const CUnit& unit : group.GetUnits())
        existing->AddUnit(unit);
    succeed();
    return true;
}

bool CNetwork::DeleteGroup(uint16_t groupNumber)
{
    if (groupNumber == 0)
        return fail(qvr::NetworkFailure::GroupZeroUndeletable, qvr::nettext::kErrGroupZero);
    const auto it = lowerBound(groupNumber);
    if (it == m_groups.end() || it->GetGroupNumber() != groupNumber)
        return fail(qvr::NetworkFailure::NoSuchGroup, qvr::noSuchGroupText(groupNumber));
    m_groups.erase(it);
    succeed();
    return true;
}

void CNetwork::DeleteAllGroups()
{
    // Removes every group but group 0, in one pass that keeps the order.
    std::erase_if(m_groups, [](const CGroup& group) { return group.GetGroupNumber() != 0; });
    succeed();
}

bool CNetwork::RenameGroup(uint16_t groupNumber, std::string_view name)
{
    CGroup* group = FindGroup(groupNumber);
    if (group == nullptr)
        return fail(qvr::NetworkFailure::NoSuchGroup, qvr::noSuchGroupText(groupNumber));
    group->SetGroupName(name);
    succeed();
    return true;
}

std::optional<uint16_t> CNetwork::FreeGroupNumber() const
{
    // The groups are kept in ascending number: the first gap is the answer.
    uint16_t candidate = 0;
    // The groups are sorted and unique, so the loop stops at the first gap. With groups 0, 1 and 3
    // it stops with candidate 2.
    for (const CGroup& group : m_groups) {
        if (group.GetGroupNumber() != candidate)
            break;
        ++candidate;
    }
    // The candidate passes the maximum only when every number from 0 up to it is taken.
    if (candidate > CUnit::kMaxGroupNumber)
        return std::nullopt;
    return candidate;
}

std::optional<uint16_t> CNetwork::FreeUnitNumber(uint16_t groupNumber) const
{
    const CGroup* group = FindGroup(groupNumber);
    // For a missing group the first pass returns 1.
    for (uint16_t n = 1; n <= CUnit::kMaxUnitNumber; ++n)
        if (group == nullptr || group->FindUnit(n) == nullptr)
            return n;
    return std::nullopt;
}

const CGroup* CNetwork::FindGroup(uint16_t groupNumber) const
{
    // The const overload reuses the mutable lookup, which only searches.
    return const_cast<CNetwork*>(this)->FindGroup(groupNumber);
}

CGroup* CNetwork::FindGroup(uint16_t groupNumber)
{
    const auto it = lowerBound(groupNumber);
    return it != m_groups.end() && it->GetGroupNumber() == groupNumber ? &*it : nullptr;
}

const CGroup* CNetwork::FindGroupByName(std::string_view name) const
{
    return const_cast<CNetwork*>(this)->FindGroupByName(name);
}

CGroup* CNetwork::FindGroupByName(std::string_view name)
{
    // A linear scan, so the first match in number order wins when names differ only in case.
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
        [name](const CGroup& group) { return qvr::equalsIgnoreCase(group.GetGroupName(), name); });
    return it != m_groups.end() ? &*it : nullptr;
}

bool CNetwork::IsGroupNameUsed(std::string_view name) const
{
    return !name.empty() && FindGroupByName(name) != nullptr;
}

bool CNetwork::AddUnit(const CUnit& unit)
{
    CGroup* group = FindGroup(unit.GetGroupNumber());
    if (group == nullptr)
        return fail(qvr::NetworkFailure::NoSuchGroup, qvr::noSuchGroupText(unit.GetGroupNumber()));
    group->AddUnit(unit);
    succeed();
    return true;
}

const CUnit* CNetwork::FindUnit(uint16_t groupNumber, uint16_t unitNumber) const
{
    const CGroup* group = FindGroup(groupNumber);
    return group != nullptr ? group->FindUnit(unitNumber) : nullptr;
}

bool CNetwork::DeleteUnit(uint16_t groupNumber, uint16_t unitNumber)
{
    CGroup* group = FindGroup(groupNumber);
    if (group == nullptr)
        return fail(qvr::NetworkFailure::NoSuchGroup, qvr::noSuchGroupText(groupNumber));
    if (!group->DeleteUnit(unitNumber))
        return fail(qvr::NetworkFailure::NoSuchUnit);
    succeed();
    return true;
}

bool CNetwork::DeleteAllUnits(uint16_t groupNumber)
{
    CGroup* group = FindGroup(groupNumber);
    if (group == nullptr)
        return fail(qvr::NetworkFailure::NoSuchGroup, qvr::noSuchGroupText(groupNumber));
    group->DeleteAllUnits();
    succeed();
    return true;
}

size_t CNetwork::CountGroups() const
{
    // Groups numbered above kMaxGroupNumber are left out of this count.
    return static_cast<size_t>(std::count_if(m_groups.begin(), m_groups.end(),
        [](const CGroup& group) { return group.GetGroupNumber() <= CUnit::kMaxGroupNumber; }));
}

size_t CNetwork::CountUnits() const
{
    size_t units = 0;
    for (const CGroup& group : m_groups)
        units += group.GetUnits().GetCount();
    return units;
}

size_t CNetwork::CompleteFromMessages(const CMessageList& messages, ENUM_UNITTYPE_MAIN masterMainType)
{
    size_t added = 0;
    for (const CMessage& message : messages.Messages()) {
        // Read through a copy: the master's rules apply without changing the message.
        CMessageAttributes attributes = message.GetAttributes();
        if (!attributes.GetDisplayOnSlaves(masterMainType))
            continue;
        const uint16_t groupNumber = attributes.GetTargetGroup();
        const uint16_t unitNumber = attributes.GetTargetUnit();
        // insertNewGroup skips the name check; the new group has empty name and notes, and it is
        // counted only when the insert succeeds.
        if (FindGroup(groupNumber) == nullptr && insertNewGroup(CGroup(groupNumber, "", "")))
            ++added;
        // Runs after the group step, so AddUnit finds the group unless its insert failed. In that
        // case the unit is not added or counted.
        if (FindUnit(groupNumber, unitNumber) == nullptr && AddUnit(CUnit(groupNumber, unitNumber)))
            ++added;
    }
    // Clears any failure left by a skipped group or unit, so the caller sees no last error after
    // this call.
    succeed();
    return added;
}
