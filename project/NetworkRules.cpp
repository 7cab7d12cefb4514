/*
 * Turns dialog and tree choices into network changes. Each apply function checks the entered
 * values in a fixed order and stops at the first problem with a prompt and an outcome that keeps
 * the dialog open on the field to fix. It returns kClosed once the network has accepted the
 * change. The tree helpers only read the network. The delete flows confirm through prompt.AskYesNo
 * before calling CNetwork and report through their bool whether the network changed.
 */
#include "project/NetworkRules.h"

#include "project/NameText.h"
#include "project/NetworkTexts.h"

namespace qvr {

namespace {

constexpr NetworkRuleOutcome kClosed {true, NetworkField::None};

NetworkRuleOutcome stay(NetworkField focus)
{
    return {false, focus};
}

bool nameTooLong(const std::string& name)
{
    return name.size() > CGroup::kMaxNameLength;
}

bool deleteSelectedGroup(CNetwork& network, uint16_t groupNumber, IUserPrompt& prompt)
{
    // No leaves the network untouched and reports no change.
    if (!prompt.AskYesNo(nettext::kAskDeleteGroup))
        return false;
    if (network.DeleteGroup(groupNumber))
        return true;
    // The network's own text, such as ERR_NET_02 for group 0, is shown only when it is not empty.
    if (!network.GetLastError().empty())
        prompt.Info(network.GetLastError());
    return false;
}

} // namespace

std::vector<NetworkTreeGroup> networkTree(const CNetwork& network)
{
    std::vector<NetworkTreeGroup> tree;
    for (const CGroup& group : network.GetGroups()) {
        NetworkTreeGroup node {group.GetGroupNumber(), group.GetDisplayName(true), {}};
        for (const CUnit& unit : group.GetUnits())
            node.units.push_back({unit.GetUnitNumber(), unit.GetDisplayName(UnitNameForm::NameWithNumber)});
        tree.push_back(std::move(node));
    }
    return tree;
}

GroupDialogMode groupDialogMode(const CNetwork& network, uint16_t number)
{
    if (const CGroup* group = network.FindGroup(number))
        return {true, nettext::kGroupTitleEdit, nettext::kGroupButtonEdit, group->GetGroupName(),
            group->GetNotes()};
    return {false, nettext::kGroupTitleAdd, nettext::kGroupButtonAdd, {}, {}};
}

std::vector<std::string> groupNameChoices(const CNetwork& network)
{
    std::vector<std::string> names;
    for (const CGroup& group : network.GetGroups())
        if (!group.GetGroupName().empty())
            names.push_back(group.GetGroupName());
    return names;
}

std::optional<uint16_t> groupNumberForName(const CNetwork& network, std::string_view name)
{
    const std::string trimmed = trimBlanks(name);
    // A name of blanks alone trims to empty and selects no group, even though FindGroupByName
    // would match a group with an empty name.
    const CGroup* group = trimmed.empty() ? nullptr : network.FindGroupByName(trimmed);
    if (group == nullptr)
        return std::nullopt;
    return group->GetGroupNumber();
}

NetworkRuleOutcome applyGroupDialog(CNetwork& network, const GroupDialogValue& value, IUserPrompt& prompt)
{
    CGroup group;
    if (!group.SetGroupNumber(value.number)) {
        prompt.Error(nettext::kGroupNumberInvalid);
        return stay(NetworkField::GroupNumber);
    }
    // Trimming comes before the length check, so "  abc  " counts as three characters and is
    // stored trimmed.
    const std::string name = trimBlanks(value.name);
    if (nameTooLong(name)) {
        prompt.Error(nettext::kErrGroupNameLength);
        return stay(NetworkField::GroupName);
    }
    group.SetGroupName(name);
    group.SetNotes(value.notes);
    // For a number that already exists this edits that group's name and notes instead of adding
    // one.
    if (network.AddGroup(group))
        return kClosed;
    // A duplicate name gets the fixed warning. Any other failure, such as ERR_NET_01, shows the
    // network's last error text.
    if (network.GetLastFailure() == NetworkFailure::DuplicateGroupName)
        prompt.Warn(nettext::kGroupNameExists);
    else
        prompt.Error(network.GetLastError());
    return stay(NetworkField::GroupName);
}

NetworkRuleOutcome applyRenameGroup(CNetwork& network, const RenameGroupValue& value, IUserPrompt& prompt)
{
    // Checked first, so the later steps and the rename below always work on a group that exists.
    if (network.FindGroup(value.number) == nullptr) {
        prompt.Error(noSuchGroupText(value.number));
        return stay(NetworkField::GroupNumber);
    }
    const std::string name = trimBlanks(value.newName);
    // An empty name goes on only after Yes, and it then passes the duplicate check, because an
    // empty name never counts as used.
    if (name.empty() && !prompt.AskYesNo(nettext::kAskEmptyGroupName))
        return stay(NetworkField::GroupName);
    if (nameTooLong(name)) {
        prompt.Error(nettext::kErrGroupNameLength);
        return stay(NetworkField::GroupName);
    }
    // The group's own name counts as well, so renaming "North" to "north" is refused.
    if (network.IsGroupNameUsed(name)) {
        prompt.Warn(nettext::kAnotherGroupHasName);
        return stay(NetworkField::GroupName);
    }
    // Cannot fail here, because the group was found at the top.
    network.RenameGroup(value.number, name);
    return kClosed;
}

bool deleteGroupFlow(CNetwork& network, const NetworkSelection& selection, IUserPrompt& prompt)
{
    if (selection.kind != NetworkItemKind::Group) {
        prompt.Info(nettext::kSelectGroupToDelete);
        return false;
    }
    return deleteSelectedGroup(network, selection.group, prompt);
}

bool deleteAllGroupsFlow(CNetwork& network, IUserPrompt& prompt)
{
    if (!prompt.AskYesNo(nettext::kAskDeleteAllGroups))
        return false;
    network.DeleteAllGroups();
    return true;
}

bool deleteUnitFlow(CNetwork& network, const NetworkSelection& selection, IUserPrompt& prompt)
{
    switch (selection.kind) {
    case NetworkItemKind::Group:
        // Yes leads into deleteGroupFlow, which asks its own question before deleting, so a group
        // selected here takes two confirmations.
        if (!prompt.AskYesNo(nettext::kAskDeleteChosenGroup))
            return false;
        return deleteGroupFlow(network, selection, prompt);
    case NetworkItemKind::Unit:
        if (!prompt.AskYesNo(nettext::kAskDeleteUnit))
            return false;
        return network.DeleteUnit(selection.group, selection.unit);
    default:
        prompt.Info(nettext::kSelectUnitToDelete);
        return false;
    }
}

bool deleteAllUnitsFlow(CNetwork& network, const NetworkSelection& selection, IUserPrompt& prompt)
{
    // For a selected unit, selection.group names its group, so every unit of that group is
    // removed, not just the selected one.
    if (selection.kind != NetworkItemKind::Group && selection.kind != NetworkItemKind::Unit) {
        prompt.Info(nettext::kSelectUnitToDelete);
        return false;
    }
    if (!prompt.AskYesNo(nettext::kAskDeleteAllUnits))
        return false;
    return network.DeleteAllUnits(selection.group);
}

} // namespace qvr
