/*
 * Tests the rules behind the group, rename, delete and unit dialogs by running each rule function
 * against a small sample network. A ScriptedPrompt stands in for the user: it records the kind and
 * text of every message and supplies queued Yes/No answers. Each case starts from a fresh copy of
 * the sample network and keeps a copy of the state before. This checks that the network changes
 * exactly when the outcome closes the dialog, and that a refusal names the field to return to.
 * Message texts are compared character for character, including their spacing and line breaks.
 */
#include "project/NetworkRules.h"
#include "project/UnitDialogRules.h"

#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace qvr;
using qvr::test::PromptEvent;
using qvr::test::ScriptedPrompt;

namespace {

// Compared exactly, including the double space and the embedded newline.
const std::string kNameExists
    = "This group name already exists in the database.  \nPlease specify a different group name";
const std::string kAnotherGroup
    = "Another group is defined with this group name.  Please choose a different group name";
// Shared by the group dialog and the rename flow, which report a 31-character name with the same
// text.
const std::string kNameTooLong
    = "ERR_NET_03: Maximum number of characters allowed for a group name is 30.  The "
      "current group name contains more than 30 characters.";

// Group 0 (default), group 1 "LINE A" with units 0 and 4, group 2 "PACKING".
CNetwork sampleNetwork()
{
    CNetwork network;
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_TRUE(network.AddGroup(CGroup(1, "LINE A", "first line")));
    // Group 1 already has unit 0 from its creation, so it ends up with units 0 and 4.
    EXPECT_TRUE(network.AddUnit(CUnit(1, 4)));
    EXPECT_TRUE(network.AddGroup(CGroup(2, "PACKING", "")));
    return network;
}

// Gives the kind of each recorded prompt in order, such as "warn", "error", "info" or "yesno".
std::vector<std::string> kinds(const ScriptedPrompt& prompt)
{
    std::vector<std::string> out;
    for (const PromptEvent& e : prompt.events)
        out.push_back(e.kind);
    return out;
}

// The dialog closes and no field needs focus.
constexpr NetworkRuleOutcome kClosed {true, NetworkField::None};

} // namespace

TEST(GroupDialog, ChoosingANumberSwitchesBetweenEditAndAdd)
{
    const CNetwork network = sampleNetwork();
    const GroupDialogMode edit = groupDialogMode(network, 1);
    EXPECT_TRUE(edit.existing);
    EXPECT_EQ(edit.title, "Edit Group");
    EXPECT_EQ(edit.button, "Apply");
    EXPECT_EQ(edit.name, "LINE A");
    EXPECT_EQ(edit.notes, "first line");
    // Number 3 has no group, so the dialog switches to add mode with empty fields.
    const GroupDialogMode add = groupDialogMode(network, 3);
    EXPECT_FALSE(add.existing);
    EXPECT_EQ(add.title, "Add Group");
    EXPECT_EQ(add.button, "Add");
    EXPECT_EQ(add.name, "");
    EXPECT_EQ(groupNameChoices(network), (std::vector<std::string> {"DEFAULT GROUP", "LINE A", "PACKING"}));
    // The name is trimmed and compared ignoring case, so " packing " finds group 2.
    EXPECT_EQ(groupNumberForName(network, " packing "), 2);
    EXPECT_EQ(groupNumberForName(network, "nothing"), std::nullopt);
}

TEST(GroupDialog, ButtonRulesAndTheirTexts)
{
    struct Case {
        const char* name;
        GroupDialogValue value;
        NetworkRuleOutcome outcome;
        std::vector<std::string> kinds;
        std::vector<std::string> texts;
    };
    const std::string thirty(30, 'x');
    const std::vector<Case> cases = {
        {"DuplicateOfOtherGroup", {3, "Line A", ""}, {false, NetworkField::GroupName}, {"warn"},
            {kNameExists}},
        {"ThirtyOneCharacters", {3, thirty + "y", ""}, {false, NetworkField::GroupName}, {"error"},
            {kNameTooLong}},
        {"ThirtyCharactersAfterTrim", {3, "  " + thirty + "  ", ""}, kClosed, {}, {}},
        {"RenameExistingWithoutComparing", {2, "line a", ""}, kClosed, {}, {}},
        {"NumberOutOfRange", {16, "X", ""}, {false, NetworkField::GroupNumber}, {"error"},
            {"Invalid group number.\n(Valid Group Numbers: 0 to 15)"}},
    };
    for (const Case& c : cases) {
        CNetwork network = sampleNetwork();
        const CNetwork before = network;
        ScriptedPrompt prompt;
        EXPECT_EQ(applyGroupDialog(network, c.value, prompt), c.outcome) << c.name;
        EXPECT_EQ(kinds(prompt), c.kinds) << c.name;
        EXPECT_EQ(prompt.texts(), c.texts) << c.name;
        // A refused dialog leaves the network equal to its copy, and a closed one must have
        // changed it.
        EXPECT_EQ(network == before, !c.outcome.close) << c.name;
    }
}

TEST(GroupDialog, ANewGroupReceivesItsAllUnitsUnit)
{
    CNetwork network = sampleNetwork();
    ScriptedPrompt prompt;
    // Closing the dialog for a new number creates the group with its name trimmed.
    ASSERT_EQ(applyGroupDialog(network, {7, " PRESSES ", "north"}, prompt), kClosed);
    const std::vector<NetworkTreeGroup> tree = networkTree(network);
    ASSERT_EQ(tree.size(), 4u);
    // Groups are listed in number order (0, 1, 2, 7), so the new group is at index 3 with its
    // number padded to two digits.
    EXPECT_EQ(tree[3].label, "PRESSES <Group #: 07>");
    ASSERT_EQ(tree[3].units.size(), 1u);
    EXPECT_EQ(tree[3].units[0].label, "All units in this Group <Unit #: 0000>");
    // Unit 4 of group 1 has no name, so its label starts with the space before the padded number.
    EXPECT_EQ(tree[1].units[1].label, " <Unit #: 0004>");
}

TEST(RenameGroup, FlowsAndTexts)
{
    struct Case {
        const char* name;
        RenameGroupValue value;
        std::deque<PromptAnswer> answers;
        NetworkRuleOutcome outcome;
        std::vector<std::string> texts;
        std::string nameAfter;
    };
    const std::string askEmpty = "New Group Name is empty.  Do you want to continue?";
    const std::vector<Case> cases = {
        {"EmptyAnsweredNo", {1, "  "}, {PromptAnswer::No}, {false, NetworkField::GroupName}, {askEmpty},
            "LINE A"},
        {"EmptyAnsweredYes", {1, ""}, {PromptAnswer::Yes}, kClosed, {askEmpty}, ""},
        {"OwnNameIsADuplicateToo", {1, "LINE A"}, {}, {false, NetworkField::GroupName}, {kAnotherGroup},
            "LINE A"},
        {"OtherNameIgnoringCase", {1, "packing"}, {}, {false, NetworkField::GroupName}, {kAnotherGroup},
            "LINE A"},
        {"TooLong", {1, std::string(31, 'n')}, {}, {false, NetworkField::GroupName}, {kNameTooLong},
            "LINE A"},
        {"NewName", {1, " Line B "}, {}, kClosed, {}, "Line B"},
    };
    for (const Case& c : cases) {
        CNetwork network = sampleNetwork();
        ScriptedPrompt prompt;
        // The prompt takes each queued answer in turn for its yes/no questions.
        prompt.answers = c.answers;
        EXPECT_EQ(applyRenameGroup(network, c.value, prompt), c.outcome) << c.name;
        EXPECT_EQ(prompt.texts(), c.texts) << c.name;
        EXPECT_EQ(network.FindGroup(1)->GetGroupName(), c.nameAfter) << c.name;
    }
}

TEST(DeleteCommands, GroupDeletionAsksAndRefusesGroupZero)
{
    CNetwork network = sampleNetwork();
    ScriptedPrompt prompt;
    // A unit selection is not a group, so the flow only asks for one and deletes nothing.
    EXPECT_FALSE(deleteGroupFlow(network, {NetworkItemKind::Unit, 1, 4}, prompt));
    EXPECT_FALSE(deleteGroupFlow(network, {NetworkItemKind::Group, 0, 0}, prompt));
    prompt.answers = {PromptAnswer::No};
    // The scripted No cancels the deletion. With the queue used up, the next call's confirmation
    // goes ahead and deletes group 1.
    EXPECT_FALSE(deleteGroupFlow(network, {NetworkItemKind::Group, 1, 0}, prompt));
    EXPECT_TRUE(deleteGroupFlow(network, {NetworkItemKind::Group, 1, 0}, prompt));
    EXPECT_EQ(network.FindGroup(1), nullptr);
    // The five prompts come from all four calls, and the last two yes/no questions are those of
    // calls three and four.
    EXPECT_EQ(kinds(prompt), (std::vector<std::string> {"info", "yesno", "info", "yesno", "yesno"}));
    EXPECT_EQ(prompt.texts("info"),
        (std::vector<std::string> {"Please select a group number/name to delete",
            "ERR_NET_02: Group Number zero cannot be deleted."}));
    EXPECT_EQ(prompt.texts("yesno")[0], "Are you sure - you want to delete this group?");
}

TEST(DeleteCommands, DeleteAllGroupsLeavesExactlyGroupZero)
{
    CNetwork network = sampleNetwork();
    ScriptedPrompt prompt;
    // The first call takes No and changes nothing; the second takes Yes.
    prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_FALSE(deleteAllGroupsFlow(network, prompt));
    EXPECT_EQ(network.GetGroups().size(), 3u);
    EXPECT_TRUE(deleteAllGroupsFlow(network, prompt));
    // Deleting all groups leaves only group 0, which the sample never changed, so the result
    // equals a fresh network.
    EXPECT_EQ(network, CNetwork());
    EXPECT_EQ(prompt.texts(), std::vector<std::string>(2, "Are you sure to delete all groups?"));
}

TEST(DeleteCommands, DeleteUnitWithAGroupSelectedOffersTheGroupDeletion)
{
    CNetwork network = sampleNetwork();
    ScriptedPrompt prompt;
    EXPECT_FALSE(deleteUnitFlow(network, {NetworkItemKind::Root, 0, 0}, prompt));
    // With a group selected, deleting a unit first asks whether to delete the group, then asks for
    // the usual group confirmation. Group 2 is removed.
    EXPECT_TRUE(deleteUnitFlow(network, {NetworkItemKind::Group, 2, 0}, prompt));
    EXPECT_EQ(network.FindGroup(2), nullptr);
    EXPECT_TRUE(deleteUnitFlow(network, {NetworkItemKind::Unit, 1, 4}, prompt));
    EXPECT_EQ(network.FindUnit(1, 4), nullptr);
    EXPECT_EQ(prompt.texts(),
        (std::vector<std::string> {"Please select an unit for deleting",
            "You have chosen a group for deleting.  Do you want to delete this group?",
            "Are you sure - you want to delete this group?",
            "Are you sure - you want to delete this Unit?"}));
}

TEST(DeleteCommands, DeleteAllUnitsRemovesUnitZeroAndTheGroupStays)
{
    CNetwork network = sampleNetwork();
    ScriptedPrompt prompt;
    // An empty selection is refused with the same text as the unit deletion.
    EXPECT_FALSE(deleteAllUnitsFlow(network, {}, prompt));
    EXPECT_TRUE(deleteAllUnitsFlow(network, {NetworkItemKind::Unit, 1, 4}, prompt));
    ASSERT_NE(network.FindGroup(1), nullptr);
    // All units of the selected unit's group go, including unit 0, but the group itself stays.
    EXPECT_TRUE(network.FindGroup(1)->GetUnits().IsEmpty());
    EXPECT_EQ(prompt.texts(),
        (std::vector<std::string> {"Please select an unit for deleting",
            "Are you sure you want to delete all units in this group?"}));

    // Editing the group afterwards does not bring unit 0 back.
    ASSERT_EQ(applyGroupDialog(network, {1, "LINE A", "edited"}, prompt), kClosed);
    EXPECT_TRUE(network.FindGroup(1)->GetUnits().IsEmpty());
}

TEST(UnitDialog, ModeListsAndModelDetailsComeFromTheCatalogue)
{
    const CNetwork network = sampleNetwork();
    // Unit 9 is not in group 1, so the dialog opens in add mode with the family QVRG and the
    // generic model as defaults.
    const UnitDialogMode add = unitDialogMode(network, 1, 9);
    EXPECT_FALSE(add.existing);
    EXPECT_EQ(add.title, "Add Unit");
    EXPECT_EQ(add.value, (UnitDialogValue {1, 9, "", "", "QVRG", "Generic QVR (Tricolor) Slave"}));
    const UnitDialogMode edit = unitDialogMode(network, 1, 0);
    EXPECT_TRUE(edit.existing);
    EXPECT_EQ(edit.title, "Edit Unit");
    EXPECT_EQ(edit.button, "Apply Changes");
    EXPECT_EQ(edit.value.name, "All units in this Group");
    EXPECT_EQ(edit.value.model, "Generic QVR (Tricolor) Slave");

    const std::vector<std::string> families = unitFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "QVRG"), families.end());
    const std::vector<std::string> models = unitModels("QVRG");
    EXPECT_NE(std::find(models.begin(), models.end(), "QVRG 2x40 Tricolor Slave"), models.end());
    // An unknown family has no models.
    EXPECT_TRUE(unitModels("NOPE").empty());

    const UnitModelInfo info = unitModelInfo("QVRG", "QVRG 2x40 Tricolor Slave");
    EXPECT_TRUE(info.known);
    EXPECT_EQ(info.lines, 2);
    EXPECT_EQ(info.charsPerLine, 40);
    // The character count is the text of lines times characters per line: 2 × 40 gives "80".
    EXPECT_EQ(info.characters, "80");
    EXPECT_FALSE(info.description.empty());
    EXPECT_FALSE(unitModelInfo("QVRG", "nothing").known);
}

TEST(UnitDialog, ButtonBuildsTheUnitOrRefuses)
{
    const std::string unable = "Unable to add unit to the group";
    struct Case {
        const char* name;
        UnitDialogValue value;
        NetworkRuleOutcome outcome;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"NewUnit", {1, 7, "  PRESS ", " by the door ", "QVRG", "QVRG 2x40 Tricolor Slave"}, kClosed, {}},
        {"MissingGroup", {5, 7, "X", "", "QVRG", "QVRG 2x40 Tricolor Slave"}, {false, NetworkField::None},
            {unable}},
        {"UnknownModel", {1, 7, "X", "", "QVRG", "Nothing"}, {false, NetworkField::Model}, {unable}},
        {"MasterModel", {1, 7, "X", "", "QVRC", "QVRC Computer Interface Master"},
            {false, NetworkField::Model}, {unable}},
        {"UnitOutOfRange", {1, 4096, "X", "", "QVRG", "QVRG 2x40 Tricolor Slave"},
            {false, NetworkField::UnitNumber}, {"Invalid unit number.\n(Valid Unit Numbers: 0 to 4095)"}},
        {"NameTooLong", {1, 7, std::string(31, 'u'), "", "QVRG", "QVRG 2x40 Tricolor Slave"},
            {false, NetworkField::UnitName}, {"Maximum number of characters allowed for a unit name is 30."}},
        {"NotesTooLong", {1, 7, "X", std::string(201, 'n'), "QVRG", "QVRG 2x40 Tricolor Slave"},
            {false, NetworkField::UnitNotes},
            {"Maximum number of characters allowed for the notes of a unit is 200."}},
    };
    for (const Case& c : cases) {
        CNetwork network = sampleNetwork();
        const CNetwork before = network;
        ScriptedPrompt prompt;
        EXPECT_EQ(applyUnitDialog(network, c.value, prompt), c.outcome) << c.name;
        EXPECT_EQ(prompt.texts(), c.texts) << c.name;
        EXPECT_EQ(network == before, !c.outcome.close) << c.name;
        if (c.outcome.close) {
            const CUnit* unit = network.FindUnit(1, 7);
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->GetUnitName(), "PRESS");
            EXPECT_EQ(unit->GetNotes(), "by the door");
            // Subtype 2 comes from the chosen model, as SetTypeFromDescription gives for the same
            // description.
            EXPECT_EQ(unit->GetSubType(), 2);
        }
    }
}
