// The difference between two projects in the user's words: a hand-made project and a copy with
// one kind of change each, and the lines that change gives.
#include "document/ProjectDiff.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvr;

namespace {

// The stored text ends in 0xFF; the diff lines show it without that byte, and an inner 0xFF shows
// as " / " (see TextChanged).
CMessage message(uint16_t number, const std::string& text)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(text + "\xFF");
    return m;
}

// A Modbus Plus master (its driver has a dialog to name the PLC bytes), two messages, a named
// group with a unit, one time-of-day entry.
void fill(CQVRProApp& app)
{
    // Model value 8 is cast into the enum; the MasterModel case expects it to read as "QVRD-MBP
    // QVRD Modbus Plus Master".
    app.GetHeader().SetMasterModel(static_cast<ENUM_UNITTYPE_MAIN>(8), 0);
    app.GetMessages().Add(message(1, "HELLO"));
    // A chained message with empty text that lists message 1, which gives ChainChanged a list to
    // alter.
    CMessage chained;
    chained.SetNumber(7);
    chained.SetText("");
    chained.GetAttributes().SetChained(true);
    chained.SetChainList({1});
    app.GetMessages().Add(chained);
    CGroup line;
    line.SetGroupNumber(2);
    line.SetGroupName("LINE");
    app.GetNetwork().AddGroup(line);
    // Unit 5 joins group 2 by its group number; GroupRemoved expects deleting the group to give a
    // single group line and no separate line for this unit.
    CUnit filler;
    filler.SetGroupNumber(2);
    filler.SetUnitNumber(5);
    filler.SetUnitName("FILLER");
    app.GetNetwork().AddUnit(filler);
    // Start and end are four numbers each; TimeOfDayChanged renders {1, 6, 18, 0} as 06/01 18:00,
    // so the order is day, month, hour, minute.
    CTodMessage morning({1, 6, 8, 0});
    morning.SetMessageNumber(1);
    morning.SetEnd({30, 6, 12, 0});
    app.GetTodMessages().Add(morning);
}

// A test name, a change made to the second project only, and the exact diff lines expected, in
// order.
struct DiffCase {
    const char* name;
    std::function<void(CQVRProApp&)> change;
    std::vector<std::string> lines;
};

class ProjectDiffCases : public testing::TestWithParam<DiffCase> { };

// Both projects are filled alike, so any difference comes from the case's change alone; an empty
// list of lines must also mean same() is true.
TEST_P(ProjectDiffCases, EachKindOfChangeAloneGivesItsLines)
{
    CQVRProApp a;
    CQVRProApp b;
    fill(a);
    fill(b);
    GetParam().change(b);
    const ProjectDiff diff = diffProjects(a, b);
    std::vector<std::string> lines;
    for (const DiffItem& item : diff.items)
        lines.push_back(diffLine(item));
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(diff.same(), GetParam().lines.empty());
}

// The last argument names each instance after DiffCase::name, so a failure reads as, for example,
// Pairs/ProjectDiffCases.EachKindOfChangeAloneGivesItsLines/MessageAdded.
INSTANTIATE_TEST_SUITE_P(Pairs, ProjectDiffCases,
    testing::Values(DiffCase {"Same", [](CQVRProApp&) {}, {}},
        DiffCase {"MessageAdded", [](CQVRProApp& b) { b.GetMessages().Add(message(3, "NEW ONE")); },
            {"Message 3: added: \"NEW ONE\""}},
        DiffCase {"MessageRemoved", [](CQVRProApp& b) { b.GetMessages().RemoveByNumber(1); },
            {"Message 1: removed: \"HELLO\""}},
        DiffCase {"TextChanged",
            [](CQVRProApp& b) {
                b.GetMessages().FindByNumber(1)->SetText(std::string("HELLO\xFFWORLD\xFF"));
            },
            {"Message 1: Text: \"HELLO\" -> \"HELLO / WORLD\""}},
        DiffCase {"OptionsChanged",
            [](CQVRProApp& b) {
                // Three attribute changes give three lines in this order; each names the field by
                // its dialog label and shows a check box as ticked or not ticked.
                CMessageAttributes& o = b.GetMessages().FindByNumber(1)->GetAttributes();
                o.SetScrollingEnabled(true);
                o.SetScrollRate(9);
                o.SetCenter(true);
            },
            {"Message 1: Enable Scrolling: \"not ticked\" -> \"ticked\"",
                "Message 1: Scroll Rate: \"1\" -> \"9\"",
                "Message 1: Center Message: \"not ticked\" -> \"ticked\""}},
        DiffCase {"ChainChanged",
            [](CQVRProApp& b) {
                // Chain lists are shown comma-separated, so repeating message 1 changes "1" to "1,
                // 1".
                b.GetMessages().FindByNumber(7)->SetChainList({1, 1});
            },
            {"Message 7: Message No's: \"1\" -> \"1, 1\""}},
        DiffCase {"GroupRenamedAndUnitAdded",
            [](CQVRProApp& b) {
                // A rename keeps number 2, so the group shows as changed rather than removed and
                // added; the new unit is named GROUP:UNIT, here 2:6.
                b.GetNetwork().RenameGroup(2, "PACKING");
                CUnit capper;
                capper.SetGroupNumber(2);
                capper.SetUnitNumber(6);
                capper.SetUnitName("CAPPER");
                b.GetNetwork().AddUnit(capper);
            },
            {"Group 2: Group Name: \"LINE\" -> \"PACKING\"", "Unit 2:6: added: \"CAPPER\""}},
        DiffCase {"GroupRemoved", [](CQVRProApp& b) { b.GetNetwork().DeleteGroup(2); },
            {"Group 2: removed: \"LINE\""}},
        DiffCase {"TimeOfDayChanged",
            [](CQVRProApp& b) {
                CTodMessage evening({1, 6, 18, 0});
                evening.SetMessageNumber(7);
                evening.SetEnd({30, 6, 22, 30});
                b.GetTodMessages().Add(evening);
                // The expected "0" -> "7" line shows that the default starts at 0; the new entry
                // is number 2, the second in the list.
                b.GetTodMessages().SetDefaultMessageNumber(7);
            },
            {"Time of day entry 2: added: \"message 7 from 06/01 18:00 to 06/30 22:30\"",
                "Time of day: Default message number: \"0\" -> \"7\""}},
        DiffCase {"SystemAttributeField",
            [](CQVRProApp& b) {
                // The untouched defaults appear as the old values: blink interval 5 and relay time
                // 00:00:00, shown as hours, minutes, seconds.
                b.GetSystemAttributes().blinkOnInterval = 9;
                b.GetSystemAttributes().relayOnTime = {6, 30, 0};
            },
            {"System attributes: Blink ON Interval: \"5\" -> \"9\"",
                "System attributes: Time Relay ON: \"00:00:00\" -> \"06:30:00\""}},
        DiffCase {"PlcAttributeByItsLabel", [](CQVRProApp& b) { b.GetSystemAttributes().plcByte13 = 7; },
            {"PLC attributes: MB+ Address Byte 1 (0-255): \"0\" -> \"7\""}},
        DiffCase {"MasterModel",
            [](CQVRProApp& b) { b.GetHeader().SetMasterModel(static_cast<ENUM_UNITTYPE_MAIN>(6), 0); },
            {"Master: QVR (Master): \"QVRD-MBP QVRD Modbus Plus Master\" -> \"QVRC-AB QVRC Allen-Bradley "
             "Master\""}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
