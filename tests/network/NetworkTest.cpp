/*
 * Tests CNetwork and the CUnit and CGroup it holds. A network always has group 0, and each group
 * gets an all-units unit 0 when it is created. Groups are kept in number order. AddGroup refuses a
 * name that clashes with another group ignoring case, but replaces the group with the same number.
 * LoadGroup takes groups as stored. Failing calls return false and leave a failure kind or error
 * text to query. Unit setters keep group and unit numbers in range, and CompleteFromMessages adds
 * the groups and units that messages for slave panels target.
 */
#include "project/Network.h"
#include "project/MessageList.h"

#include <gtest/gtest.h>

using qvr::NetworkFailure;
using qvr::UnitNameForm;

namespace {

const std::string kAllUnitsNotes
    = "Unit Zero is used to specify a message to be sent to all units in the group.";

CUnit unit(uint16_t group, uint16_t number, const std::string& name = "", const std::string& notes = "")
{
    CUnit u(group, number);
    u.SetUnitName(name);
    u.SetNotes(notes);
    return u;
}

std::vector<uint16_t> groupNumbers(const CNetwork& network)
{
    std::vector<uint16_t> numbers;
    for (const CGroup& g : network.GetGroups())
        numbers.push_back(g.GetGroupNumber());
    return numbers;
}

// FindGroup is dereferenced without a check, so the group must exist.
std::vector<uint16_t> unitNumbers(const CNetwork& network, uint16_t group)
{
    std::vector<uint16_t> numbers;
    for (const CUnit& u : network.FindGroup(group)->GetUnits())
        numbers.push_back(u.GetUnitNumber());
    return numbers;
}

} // namespace

TEST(Network, NewNetworkHoldsTheDefaultGroupWithItsAllUnitsUnit)
{
    const CNetwork network;
    ASSERT_EQ(groupNumbers(network), std::vector<uint16_t> {0});
    const CGroup& group = network.GetGroups()[0];
    EXPECT_EQ(group.GetGroupName(), "DEFAULT GROUP");
    EXPECT_EQ(group.GetNotes(), "Default Notes");
    EXPECT_EQ(group.GetDisplayName(), "DEFAULT GROUP <Group #: 00>");
    ASSERT_EQ(group.GetUnits().GetCount(), 1u);
    const CUnit& all = group.GetUnits().GetUnits()[0];
    EXPECT_EQ(all.GetUnitNumber(), 0);
    EXPECT_EQ(all.GetNotes(), kAllUnitsNotes);
    EXPECT_EQ(all.GetDisplayName(UnitNameForm::NameWithNumber), "All units in this Group <Unit #: 0000>");
    // The new network's unit 0 has type 26/5, the same pair that CompleteFromMessages gives the
    // units it adds below.
    EXPECT_EQ(all.GetMainType(), 26);
    EXPECT_EQ(all.GetSubType(), 5);
}

TEST(Unit, SettersKeepTheirRanges)
{
    struct Case {
        int64_t value;
        bool group;
        bool unit;
    };
    // Groups are 0 to 15 and units 0 to 4095. The 64-bit values show that -1 and 65536 are refused
    // rather than wrapped.
    for (const Case& c :
        {Case {-1, false, false}, Case {0, true, true}, Case {15, true, true}, Case {16, false, true},
            Case {4095, false, true}, Case {4096, false, false}, Case {65536, false, false}}) {
        CUnit u(3, 9);
        EXPECT_EQ(u.SetGroupNumber(c.value), c.group) << c.value;
        // A refused value leaves the number from the constructor (3 or 9).
        EXPECT_EQ(u.GetGroupNumber(), c.group ? c.value : 3);
        EXPECT_EQ(u.SetUnitNumber(c.value), c.unit) << c.value;
        EXPECT_EQ(u.GetUnitNumber(), c.unit ? c.value : 9);
        CGroup g(7, "", "");
        EXPECT_EQ(g.SetGroupNumber(c.value), c.group) << c.value;
    }
}

TEST(Unit, NotesAreTrimmedAndNamesShowInThreeForms)
{
    // Spaces, tabs, carriage returns and line feeds are trimmed from both ends of the notes.
    CUnit u = unit(2, 5, "PRESS", " \t north wall  \r\n");
    EXPECT_EQ(u.GetNotes(), "north wall");
    // The plain number form has no padding; the name-with-number form pads to four digits.
    EXPECT_EQ(u.GetDisplayName(UnitNameForm::Number), "5");
    EXPECT_EQ(u.GetDisplayName(UnitNameForm::Name), "PRESS");
    EXPECT_EQ(u.GetDisplayName(UnitNameForm::NameWithNumber), "PRESS <Unit #: 0005>");
    // The name stops at the embedded zero byte, so five bytes store as "AB".
    u.SetUnitName(std::string("AB\0CD", 5));
    EXPECT_EQ(u.GetUnitName(), "AB");
}

TEST(Unit, TypeComesFromTheCatalogueDescription)
{
    CUnit u;
    EXPECT_EQ(u.GetTypeDescription(), "Generic QVR (Tricolor) Slave");
    ASSERT_TRUE(u.SetTypeFromDescription("QVRG 2x40 Tricolor Slave"));
    EXPECT_EQ(u.GetMainType(), UNITTYPE_QVRG);
    EXPECT_EQ(u.GetSubType(), 2);
    EXPECT_EQ(u.GetTypeDescription(), "QVRG 2x40 Tricolor Slave");
    // An unknown description returns false and leaves the type it had.
    EXPECT_FALSE(u.SetTypeFromDescription("No such display"));
    EXPECT_EQ(u.GetSubType(), 2);
}

TEST(Network, GroupsGoInNumberOrderAndDuplicateNamesAreRefusedIgnoringCase)
{
    CNetwork network;
    // Groups added out of order are still listed by number, and each new group gets its unit 0
    // (see group 5 below).
    ASSERT_TRUE(network.AddGroup(CGroup(5, "", "")));
    ASSERT_TRUE(network.AddGroup(CGroup(1, "LINE A", "")));
    ASSERT_TRUE(network.AddGroup(CGroup(9, "", ""))); // empty names never clash
    EXPECT_EQ(groupNumbers(network), (std::vector<uint16_t> {0, 1, 5, 9}));

    // Rejected as DuplicateGroupName because "Line a" matches "LINE A" ignoring case. The group
    // list stays unchanged.
    EXPECT_FALSE(network.AddGroup(CGroup(3, "Line a", "")));
    EXPECT_EQ(network.GetLastFailure(), NetworkFailure::DuplicateGroupName);
    EXPECT_EQ(groupNumbers(network), (std::vector<uint16_t> {0, 1, 5, 9}));
    EXPECT_EQ(network.FindGroupByName("line A")->GetGroupNumber(), 1);
    EXPECT_EQ(network.CountGroups(), 4u);
    EXPECT_EQ(unitNumbers(network, 5), std::vector<uint16_t> {0});
}

TEST(Network, AddingAnExistingNumberRenamesAndKeepsTheUnits)
{
    CNetwork network;
    CGroup group(1, "LINE A", "old");
    // The unit is built with group 0 and comes out with group 1: the network sets each unit's
    // group to the group that holds it.
    group.AddUnit(unit(0, 4, "A4"));
    ASSERT_TRUE(network.AddGroup(group));
    EXPECT_EQ(unitNumbers(network, 1), (std::vector<uint16_t> {0, 4}));
    EXPECT_EQ(network.FindUnit(1, 4)->GetGroupNumber(), 1);

    // Same number: no name comparison, not even with another group's name.
    ASSERT_TRUE(network.AddGroup(CGroup(1, "default group", "new")));
    EXPECT_EQ(network.FindGroup(1)->GetGroupName(), "default group");
    EXPECT_EQ(network.FindGroup(1)->GetNotes(), "new");
    EXPECT_EQ(unitNumbers(network, 1), (std::vector<uint16_t> {0, 4}));

    // Once all its units are gone, editing the group does not bring unit 0 back.
    ASSERT_TRUE(network.DeleteAllUnits(1));
    ASSERT_TRUE(network.AddGroup(CGroup(1, "LINE A", "")));
    EXPECT_TRUE(network.FindGroup(1)->GetUnits().IsEmpty());
}

TEST(Network, AddingAUnitTwiceKeepsOneWithTheSecondData)
{
    CNetwork network;
    ASSERT_TRUE(network.AddGroup(CGroup(2, "", "")));
    // A second add of unit 7 replaces the first one's data and keeps a single unit 7.
    ASSERT_TRUE(network.AddUnit(unit(2, 7, "first")));
    ASSERT_TRUE(network.AddUnit(unit(2, 3, "three")));
    ASSERT_TRUE(network.AddUnit(unit(2, 7, "second", "notes")));
    EXPECT_EQ(unitNumbers(network, 2), (std::vector<uint16_t> {0, 3, 7}));
    EXPECT_EQ(network.FindUnit(2, 7)->GetUnitName(), "second");
    // Four units: unit 0 of group 0, plus units 0, 3 and 7 of group 2.
    EXPECT_EQ(network.CountUnits(), 4u);

    EXPECT_FALSE(network.AddUnit(unit(4, 1)));
    EXPECT_EQ(network.GetLastFailure(), NetworkFailure::NoSuchGroup);
    EXPECT_FALSE(network.DeleteUnit(2, 99));
    EXPECT_EQ(network.GetLastFailure(), NetworkFailure::NoSuchUnit);
    // Unit 0 can be deleted on its own like any other unit.
    ASSERT_TRUE(network.DeleteUnit(2, 0));
    EXPECT_EQ(unitNumbers(network, 2), (std::vector<uint16_t> {3, 7}));
}

TEST(Network, GroupZeroCannotBeDeletedAndKeepsItsUnitsThroughDeleteAll)
{
    CNetwork network;
    ASSERT_TRUE(network.AddUnit(unit(0, 12)));
    ASSERT_TRUE(network.AddGroup(CGroup(4, "", "")));
    ASSERT_TRUE(network.AddGroup(CGroup(15, "", "")));

    // Deleting group 0 fails with the error text shown next; a missing group fails as NoSuchGroup
    // instead.
    EXPECT_FALSE(network.DeleteGroup(0));
    EXPECT_EQ(network.GetLastError(), "ERR_NET_02: Group Number zero cannot be deleted.");
    EXPECT_FALSE(network.DeleteGroup(7));
    EXPECT_EQ(network.GetLastFailure(), NetworkFailure::NoSuchGroup);
    ASSERT_TRUE(network.DeleteGroup(15));
    EXPECT_EQ(groupNumbers(network), (std::vector<uint16_t> {0, 4}));

    // Group 0 survives, keeping both unit 0 and unit 12.
    network.DeleteAllGroups();
    EXPECT_EQ(groupNumbers(network), std::vector<uint16_t> {0});
    EXPECT_EQ(unitNumbers(network, 0), (std::vector<uint16_t> {0, 12}));
}

TEST(Network, ResetGivesThePristineDefaultGroup)
{
    CNetwork network;
    // Reset undoes the renamed group 0 and its added unit as well as removing group 4.
    ASSERT_TRUE(network.RenameGroup(0, "HALL"));
    ASSERT_TRUE(network.AddUnit(unit(0, 12)));
    ASSERT_TRUE(network.AddGroup(CGroup(4, "", "")));
    network.Reset();
    EXPECT_EQ(network, CNetwork());
}

TEST(Network, LoadingTakesGroupsAsStoredAndKeepsGroupZeroUnits)
{
    // The reader starts from the project's network with every group but group 0 removed.
    CNetwork network;
    network.DeleteAllGroups();

    CGroup zero(0, "MAIN HALL", "from file");
    zero.AddUnit(unit(0, 0, "All units in this Group", kAllUnitsNotes));
    zero.AddUnit(unit(0, 8, "EIGHT"));
    // The existing comments mark two cases LoadGroup accepts: a name matching group 0 ignoring
    // case, and a unit carrying group number 9, which is reset to 1.
    CGroup first(1, "main hall", ""); // a name that another group has: still loaded
    first.AddUnit(unit(9, 2, "TWO")); // a unit record with a stray group number
    CGroup second(2, "", "");

    // Groups are loaded out of order (1, 0, 2) and still end up sorted.
    ASSERT_TRUE(network.LoadGroup(first));
    ASSERT_TRUE(network.LoadGroup(zero));
    ASSERT_TRUE(network.LoadGroup(second));

    EXPECT_EQ(groupNumbers(network), (std::vector<uint16_t> {0, 1, 2}));
    EXPECT_EQ(network.FindGroup(0)->GetGroupName(), "MAIN HALL");
    EXPECT_EQ(unitNumbers(network, 0), (std::vector<uint16_t> {0, 8}));
    // Group 1 gets its unit 0 on load besides the stored unit 2, and unit 2's group number becomes
    // 1.
    EXPECT_EQ(unitNumbers(network, 1), (std::vector<uint16_t> {0, 2}));
    EXPECT_EQ(network.FindUnit(1, 2)->GetGroupNumber(), 1);
    EXPECT_EQ(unitNumbers(network, 2), std::vector<uint16_t> {0});
}

TEST(Network, CompletesGroupsAndUnitsFromSlaveMessages)
{
    CMessageList messages;
    auto addMessage = [&](uint16_t number, bool onSlaves, uint16_t group, uint16_t unitNumber) {
        CMessage m;
        ASSERT_TRUE(m.SetNumber(number));
        m.GetAttributes().SetDisplayOnSlaves(onSlaves);
        ASSERT_TRUE(m.GetAttributes().SetTargetGroup(group));
        ASSERT_TRUE(m.GetAttributes().SetTargetUnit(unitNumber));
        ASSERT_NE(messages.Add(m), nullptr);
    };
    // Messages 1 to 3 are shown on slaves and target groups 3 and 0. Message 4 is not shown on
    // slaves, and nothing targets its group 9.
    addMessage(1, true, 3, 7);
    addMessage(2, true, 3, 0);
    addMessage(3, true, 0, 5);
    addMessage(4, false, 9, 9);

    CNetwork qvra;
    // For a QVRA network the messages add nothing, and the network stays equal to a fresh one.
    EXPECT_EQ(qvra.CompleteFromMessages(messages, UNITTYPE_QVRA), 0u);
    EXPECT_EQ(qvra, CNetwork());

    // The QVRA pass read the messages without coercing them in place.
    CNetwork network;
    // Group 3 is added with an empty name and its unit 0, which covers message 2. Unit 7 goes into
    // group 3 and unit 5 into group 0.
    EXPECT_EQ(network.CompleteFromMessages(messages, UNITTYPE_QVRC), 3u);
    EXPECT_EQ(groupNumbers(network), (std::vector<uint16_t> {0, 3}));
    EXPECT_EQ(network.FindGroup(3)->GetGroupName(), "");
    EXPECT_EQ(unitNumbers(network, 3), (std::vector<uint16_t> {0, 7}));
    EXPECT_EQ(unitNumbers(network, 0), (std::vector<uint16_t> {0, 5}));
    const CUnit* added = network.FindUnit(3, 7);
    EXPECT_EQ(added->GetUnitName(), "");
    EXPECT_EQ(added->GetMainType(), 26);
    EXPECT_EQ(added->GetSubType(), 5);
    // A second pass finds everything already present and adds nothing.
    EXPECT_EQ(network.CompleteFromMessages(messages, UNITTYPE_QVRC), 0u);
}
