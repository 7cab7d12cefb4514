#pragma once
// CNetwork: the slave network of the project - groups 0..15 in ascending number, each number
// at most once. Group 0 ("DEFAULT GROUP") always exists and cannot be deleted.
//
// Two ways in for a group:
//   AddGroup   the rule of the editing dialogs and imports: a new number is refused when its
//              non-empty name is already used by another group (letter case ignored);
//   LoadGroup  the rule of loading a stored network (project file, JSON): a group is taken as
//              stored whatever its name, and the units of a group already present (group 0)
//              are added to it, so a saved network comes back whole.
// Both give a newly inserted group its unit 0 when it has none.
//
// Failing operations return false and leave a last error (text and kind) for the caller to
// show; the network itself never talks to the user.
// [UI thread]: owned by the project (or by a temporary of a load).
#include "panel/Panel.h"
#include "project/Group.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMessageList;

namespace qvr {
enum class NetworkFailure {
    None,
    DuplicateGroupName, // a new group's name is used by another group
    DefaultUnitMissing, // ERR_NET_01: unit 0 could not be added
    GroupZeroUndeletable, // ERR_NET_02
    NoSuchGroup,
    NoSuchUnit,
};

// "Group number %d is not defined in the network.": the last error of NoSuchGroup.
std::string noSuchGroupText(uint16_t groupNumber);
} // namespace qvr

class CNetwork {
public:
    // The network of a new project: group 0 with its unit 0.
    CNetwork();
    virtual ~CNetwork() = default;
    CNetwork(const CNetwork&) = default;
    CNetwork& operator=(const CNetwork&) = default;
    // Equal groups (numbers, names, notes, units); the last error is not compared.
    bool operator==(const CNetwork& other) const { return m_groups == other.m_groups; }

    // Back to the network of a new project: every group removed, then group 0 "DEFAULT GROUP"
    // with its unit 0, so nothing of the previous project's group 0 survives.
    void Reset();

    // Adds group 0 "DEFAULT GROUP" / "Default Notes" by the add-group rule when it is missing.
    bool EnsureDefaultGroup();

    // The add-group rule. New number: refused (DuplicateGroupName) when the name is non-empty
    // and another group has it, else a copy with its units is inserted in number order and
    // receives unit 0 when it has none. Existing number: that group takes the new name and
    // notes, its units stay (and no unit 0 is added).
    bool AddGroup(const CGroup& group);
    // The load rule: as AddGroup without the name check, and for an existing number the
    // group's units are added too (a unit number already present is replaced).
    bool LoadGroup(const CGroup& group);

    // Group 0 is refused (ERR_NET_02); otherwise the group and its units are removed.
    bool DeleteGroup(uint16_t groupNumber);
    // Removes every group but group 0, which keeps its name, notes and units.
    void DeleteAllGroups();
    // Sets the name as given (the duplicate rule belongs to the rename dialog, see
    // IsGroupNameUsed). False when there is no such group.
    bool RenameGroup(uint16_t groupNumber, std::string_view name);

    // Lookups; nullptr when absent. A group found here may be edited (name, notes, units) but
    // is never renumbered.
    const CGroup* FindGroup(uint16_t groupNumber) const;
    CGroup* FindGroup(uint16_t groupNumber);
    // The first group with this name, letter case ignored.
    const CGroup* FindGroupByName(std::string_view name) const;
    CGroup* FindGroupByName(std::string_view name);
    // True when a non-empty name is used by any group (its own included), letter case ignored.
    bool IsGroupNameUsed(std::string_view name) const;

    // Adds the unit to the group its group number names, in unit order; an existing unit
    // number is overwritten. False (NoSuchGroup) when that group does not exist.
    bool AddUnit(const CUnit& unit);
    // The unit with this number in this group, or nullptr.
    const CUnit* FindUnit(uint16_t groupNumber, uint16_t unitNumber) const;
    // Removes one unit (unit 0 included); false (NoSuchGroup / NoSuchUnit) when absent.
    bool DeleteUnit(uint16_t groupNumber, uint16_t unitNumber);
    // Removes every unit of the group, unit 0 included; false (NoSuchGroup) when absent.
    bool DeleteAllUnits(uint16_t groupNumber);

    // The number a new group is offered: the lowest of 0..CUnit::kMaxGroupNumber that no group
    // has; nullopt when every number is taken.
    std::optional<uint16_t> FreeGroupNumber() const;
    // The number a new unit of the group is offered: the lowest of 1..CUnit::kMaxUnitNumber that
    // no unit of the group has (unit 0 stands for the whole group and is never offered); 1 for a
    // group that does not exist yet; nullopt when every number is taken.
    std::optional<uint16_t> FreeUnitNumber(uint16_t groupNumber) const;

    // Number of groups numbered at most 15 (the count the project file stores).
    size_t CountGroups() const;
    // Number of units over all groups (the rows of the network table).
    size_t CountUnits() const;
    // In ascending group number.
    const std::vector<CGroup>& GetGroups() const { return m_groups; }

    // For every message shown on slaves (as the master model allows): adds its target group
    // when missing (empty name and notes, with unit 0), then its target unit when missing
    // (empty name and notes, the generic slave model). Afterwards every slave-addressed message
    // names an existing group and unit. Returns the number of groups and units added.
    size_t CompleteFromMessages(const CMessageList& messages, ENUM_UNITTYPE_MAIN masterMainType);

    const std::string& GetLastError() const { return m_lastError; }
    qvr::NetworkFailure GetLastFailure() const { return m_lastFailure; }

private:
    bool fail(qvr::NetworkFailure failure, std::string text = {});
    void succeed();
    bool insertNewGroup(const CGroup& group);
    std::vector<CGroup>::iterator lowerBound(uint16_t groupNumber);

    std::vector<CGroup> m_groups;
    std::string m_lastError;
    qvr::NetworkFailure m_lastFailure = qvr::NetworkFailure::None;
};
