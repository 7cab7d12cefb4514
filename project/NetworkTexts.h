#pragma once
// Texts of the network design: the default group and unit, the ERR_NET_ errors, and the
// captions, questions and messages of the network dialogs, shown exactly as they stand.
// [any thread]: constants only.

namespace qvr::nettext {

// The default group and the "all units" unit that every group receives.
inline constexpr const char* kDefaultGroupName = "DEFAULT GROUP";
inline constexpr const char* kDefaultGroupNotes = "Default Notes";
inline constexpr const char* kAllUnitsName = "All units in this Group";
inline constexpr const char* kAllUnitsNotes = "Unit Zero is used to specify a message to be sent to all "
                                              "units in the group.";

// Display names: the name, a blank, then the number in angle brackets.
inline constexpr const char* kGroupNumberTag = "Group #: %02d";
inline constexpr const char* kUnitNumberTag = "Unit #: %04d";

// Errors of the network operations and the group dialog.
inline constexpr const char* kErrDefaultUnit = "ERR_NET_01: Unable to add Default Unit to this group.";
inline constexpr const char* kErrGroupZero = "ERR_NET_02: Group Number zero cannot be deleted.";
inline constexpr const char* kErrGroupNameLength
    = "ERR_NET_03: Maximum number of characters allowed for a group "
      "name is 30.  The current group name contains more than 30 "
      "characters.";

// "Design Slave Network" dialog.
inline constexpr const char* kDesignCaption = "Design Slave Network";
inline constexpr const char* kTreeRoot = "Entire Network";
inline constexpr const char* kValidGroupNumbers = "(Valid Group Numbers: 0 to 15)";
inline constexpr const char* kValidUnitNumbers = "(Valid Unit Numbers: 0 to 4095)";
inline constexpr const char* kMaxNameHint = "(Max 30 char)";

// "Add/Edit Group" dialog.
inline constexpr const char* kGroupDialogCaption = "Add/Edit Group";
inline constexpr const char* kGroupTitleEdit = "Edit Group";
inline constexpr const char* kGroupTitleAdd = "Add Group";
inline constexpr const char* kGroupButtonEdit = "Apply";
inline constexpr const char* kGroupButtonAdd = "Add";
inline constexpr const char* kGroupNameExists
    = "This group name already exists in the database.  \nPlease specify "
      "a different group name";

// Group deletion.
inline constexpr const char* kAskDeleteGroup = "Are you sure - you want to delete this group?";
inline constexpr const char* kSelectGroupToDelete = "Please select a group number/name to delete";
inline constexpr const char* kAskDeleteAllGroups = "Are you sure to delete all groups?";

// "Rename Group" dialog.
inline constexpr const char* kRenameCaption = "Rename Group";
inline constexpr const char* kAskEmptyGroupName = "New Group Name is empty.  Do you want to continue?";
inline constexpr const char* kAnotherGroupHasName
    = "Another group is defined with this group name.  Please choose a "
      "different group name";

// "Add/Edit Unit Details" dialog.
inline constexpr const char* kUnitDialogCaption = "Add/Edit Unit Details";
inline constexpr const char* kUnitTitleEdit = "Edit Unit";
inline constexpr const char* kUnitButtonEdit = "Apply Changes";
inline constexpr const char* kUnitTitleAdd = "Add Unit";
inline constexpr const char* kUnitButtonAdd = "Add Unit";
inline constexpr const char* kProductFamilyLabel = "Product Family";
inline constexpr const char* kModelLabel = "Model";
inline constexpr const char* kUnitNotesLabel = "Notes for this Unit";
inline constexpr const char* kUnableToAddUnit = "Unable to add unit to the group";

// Unit deletion.
inline constexpr const char* kSelectUnitToDelete = "Please select an unit for deleting";
inline constexpr const char* kAskDeleteChosenGroup
    = "You have chosen a group for deleting.  Do you want to delete "
      "this group?";
inline constexpr const char* kAskDeleteUnit = "Are you sure - you want to delete this Unit?";
inline constexpr const char* kAskDeleteAllUnits = "Are you sure you want to delete all units in this group?";

// Values that the dialogs' lists, spins and field limits cannot produce, refused when another
// caller (the command line, a script) hands them over.
inline constexpr const char* kGroupNumberInvalid = "Invalid group number.\n(Valid Group Numbers: 0 to 15)";
inline constexpr const char* kUnitNumberInvalid = "Invalid unit number.\n(Valid Unit Numbers: 0 to 4095)";
inline constexpr const char* kNoSuchGroup = "Group number %d is not defined in the network.";
inline constexpr const char* kUnitNameLength = "Maximum number of characters allowed for a unit name is 30.";
inline constexpr const char* kUnitNotesLength
    = "Maximum number of characters allowed for the notes of a unit is "
      "200.";

} // namespace qvr::nettext
