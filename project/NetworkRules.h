#pragma once
// The rules of the network design dialogs as callable logic: "Add/Edit Group", "Rename Group"
// and the delete commands of the network tree. A dialog (or the command line) hands over what
// the user chose; these functions change the network, tell and ask through the prompt with the
// program's exact texts, and say whether the dialog closes and which field takes the focus.
// The "Add/Edit Unit Details" dialog has its own rules in UnitDialogRules.h.
// [UI thread]
#include "project/Network.h"
#include "project/UserPrompt.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

enum class NetworkField { None, GroupNumber, GroupName, GroupNotes, UnitNumber, UnitName, UnitNotes, Model };

struct NetworkRuleOutcome {
    bool close = false; // true: the change is made and the dialog closes
    NetworkField focus = NetworkField::None; // when it stays open: the field to focus (and select)
    bool operator==(const NetworkRuleOutcome&) const = default;
};

// ---- Network tree ----

// "Entire Network", then per group its display name with number, per unit likewise.
struct NetworkTreeUnit {
    uint16_t number;
    std::string label;
};
struct NetworkTreeGroup {
    uint16_t number;
    std::string label;
    std::vector<NetworkTreeUnit> units;
};
std::vector<NetworkTreeGroup> networkTree(const CNetwork& network);

// The selected tree item: the root, a group (child of the root) or a unit (grandchild).
enum class NetworkItemKind { None, Root, Group, Unit };
struct NetworkSelection {
    NetworkItemKind kind = NetworkItemKind::None;
    uint16_t group = 0;
    uint16_t unit = 0;
};

// ---- "Add/Edit Group" dialog ----

struct GroupDialogValue {
    int64_t number = 0;
    std::string name;
    std::string notes;
};

// What choosing a group number shows: an existing group fills in its name and notes, titles
// the dialog "Edit Group" and labels the button "Apply"; a free number clears them, "Add Group"
// and "Add".
struct GroupDialogMode {
    bool existing = false;
    std::string title;
    std::string button;
    std::string name;
    std::string notes;
};
GroupDialogMode groupDialogMode(const CNetwork& network, uint16_t number);
// The names offered by the name list, in group order (empty names left out).
std::vector<std::string> groupNameChoices(const CNetwork& network);
// Choosing a name selects its group (letter case ignored).
std::optional<uint16_t> groupNumberForName(const CNetwork& network, std::string_view name);

// The button: the trimmed name longer than 30 characters shows ERR_NET_03 (prompt.Error);
// otherwise the group goes to CNetwork::AddGroup. A refused duplicate name shows
// "This group name already exists in the database. ..." (prompt.Warn, focus on the name);
// ERR_NET_01 is shown as it stands (prompt.Error).
NetworkRuleOutcome applyGroupDialog(CNetwork& network, const GroupDialogValue& value, IUserPrompt& prompt);

// ---- "Rename Group" dialog ----

struct RenameGroupValue {
    uint16_t number = 0;
    std::string newName;
};

// 1. An empty name asks "New Group Name is empty.  Do you want to continue?"; No returns to
//    the name field. 2. A name longer than 30 characters shows ERR_NET_03. 3. A non-empty name
//    that any group has (its own included, case ignored) shows "Another group is defined with
//    this group name. ..." (prompt.Warn, the name selected). 4. Otherwise the group is renamed.
NetworkRuleOutcome applyRenameGroup(CNetwork& network, const RenameGroupValue& value, IUserPrompt& prompt);

// ---- Delete commands of the tree. Each returns true when the network changed (the caller
//      rebuilds the tree). ----

// A group selected: asks "Are you sure - you want to delete this group?"; Yes deletes it
// (group 0 is refused with ERR_NET_02, prompt.Info). Otherwise "Please select a group
// number/name to delete" (prompt.Info).
bool deleteGroupFlow(CNetwork& network, const NetworkSelection& selection, IUserPrompt& prompt);
// Asks "Are you sure to delete all groups?"; Yes removes every group but group 0.
bool deleteAllGroupsFlow(CNetwork& network, IUserPrompt& prompt);
// Nothing (or the root) selected: "Please select an unit for deleting" (prompt.Info). A group
// selected: asks "You have chosen a group for deleting. ..."; Yes continues as deleteGroupFlow.
// A unit selected: asks "Are you sure - you want to delete this Unit?"; Yes deletes it.
bool deleteUnitFlow(CNetwork& network, const NetworkSelection& selection, IUserPrompt& prompt);
// A group or one of its units selected: asks "Are you sure you want to delete all units in
// this group?"; Yes removes them all, unit 0 included. Nothing selected: as deleteUnitFlow.
bool deleteAllUnitsFlow(CNetwork& network, const NetworkSelection& selection, IUserPrompt& prompt);

} // namespace qvr
