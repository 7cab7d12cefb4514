// The application's project: what a new project holds, the order of the reset, and the
// project-level helpers (folder, new messages, sorting with the network's group names).
#include "document/QVRProApp.h"

#include <gtest/gtest.h>

namespace {

// Tests CQVRProApp's project: expectNewProject lists what a fresh project holds, and the tests
// check it after construction and after NewProject, which keeps only the folder and the import
// buffer. NewProject calls two optional hooks, first the panel link refresh and then the views
// refresh, at set points in its reset, and empty functions stop both calls. Further tests cover
// joining the folder and file name, new messages taking the default attributes, and sorting by
// plain text or by the name of each message's target group.
void expectNewProject(const CQVRProApp& app)
{
    EXPECT_TRUE(app.GetMessages().IsEmpty());
    EXPECT_EQ(app.GetTodMessages().GetCount(), 0u);
    EXPECT_FALSE(app.GetTodMessages().IsDefaultMessageEnabled());
    ASSERT_EQ(app.GetNetwork().GetGroups().size(), 1u);
    const CGroup& group0 = app.GetNetwork().GetGroups().front();
    EXPECT_EQ(group0.GetGroupNumber(), 0);
    EXPECT_EQ(group0.GetGroupName(), "DEFAULT GROUP");
    EXPECT_EQ(group0.GetNotes(), "Default Notes");
    EXPECT_EQ(app.GetHeader(), CProjectHeader());
    EXPECT_EQ(app.GetHeader().GetMasterMainType(), 2);
    EXPECT_EQ(app.GetHeader().GetMasterSubType(), 0);
    EXPECT_EQ(app.GetHeader().GetMemoryOption(), 1);
    EXPECT_EQ(app.GetHeader().GetMasterGroup(), 0);
    EXPECT_EQ(app.GetHeader().GetMasterUnit(), 1);
    EXPECT_EQ(app.GetDefaultAttributes(), CMessageAttributes());
    EXPECT_EQ(app.GetSystemAttributes(), CSystemAttributes());
    EXPECT_EQ(app.GetFileName(), "");
    EXPECT_EQ(app.GetLastError(), "");
}

TEST(QVRProApp, ConstructionGivesANewProject)
{
    const CQVRProApp app;
    expectNewProject(app);
}

TEST(QVRProApp, NewProjectClearsEverythingButFolderAndImportBuffer)
{
    CQVRProApp app;
    // The folder is given without a trailing slash and comes back with one after NewProject.
    app.SetFolder("/srv/plant");
    app.SetFileName("line1.qvr");
    // A last error is set so the new project can be seen to clear it.
    app.SetLastError("Error : Error in Reading groups");
    app.GetDefaultAttributes().SetBlink(true);
    app.GetMessages().Add(app.MakeNewMessage(4));
    // The import buffer is filled so the new project can be seen to keep it.
    app.GetImportBuffer().Add(app.MakeNewMessage(9));
    app.GetTodMessages().SetDefaultMessageEnabled(true);
    // Group 0 is renamed and gets a unit, and a second group is added; the new project has only
    // group 0 again, holding just unit 0.
    app.GetNetwork().RenameGroup(0, "PRESS SHOP");
    app.GetNetwork().AddUnit(CUnit(0, 7));
    app.GetNetwork().AddGroup(CGroup(3, "PAINT", ""));
    app.GetSystemAttributes().blinkOnInterval = 9;
    app.GetHeader().SetMasterModel(UNITTYPE_QVRD, 0);
    app.GetHeader().SetDescription("notes");

    app.NewProject();
    expectNewProject(app);
    EXPECT_EQ(app.GetNetwork().GetGroups().front().GetUnits().GetCount(), 1u)
        << "only unit 0 of a new group 0";
    EXPECT_EQ(app.GetFolder(), "/srv/plant/");
    EXPECT_EQ(app.GetImportBuffer().GetCount(), 1u);
}

TEST(QVRProApp, HooksRunInTheirPlaceOfTheResetOrder)
{
    CQVRProApp app;
    std::vector<std::string> seen;
    // Records the blink interval, the master main type and the file name at the moment the hook
    // runs.
    app.SetPanelLinkRefresh([&seen](CQVRProApp& a) {
        // The panel link sees the reset system attributes and the header not yet reset.
        seen.push_back("link:" + std::to_string(a.GetSystemAttributes().blinkOnInterval) + ":"
            + std::to_string(a.GetHeader().GetMasterMainType()) + ":" + a.GetFileName());
    });
    app.SetViewsRefresh(
        [&] { seen.push_back("views:" + std::to_string(app.GetHeader().GetMasterMainType())); });
    app.SetFileName("old.qvr");
    app.GetSystemAttributes().blinkOnInterval = 9;
    app.GetHeader().SetMasterModel(UNITTYPE_QVRD, 0);
    app.NewProject();
    const CSystemAttributes defaults;
    // The link sees the default blink interval, main type 3 still left from the QVRD model, and an
    // already empty file name; the views then see the default main type 2.
    EXPECT_EQ(seen,
        (std::vector<std::string> {"link:" + std::to_string(defaults.blinkOnInterval) + ":3:", "views:2"}));

    // Empty functions unset both hooks, so a second NewProject adds nothing to seen.
    app.SetPanelLinkRefresh({});
    app.SetViewsRefresh({});
    app.NewProject();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(QVRProApp, FolderAndPath)
{
    CQVRProApp app;
    // With neither folder nor file name set, the path is empty.
    EXPECT_EQ(app.GetFilePath(), "");
    app.SetFolder("/home/eng/projects/");
    EXPECT_EQ(app.GetFolder(), "/home/eng/projects/");
    app.SetFileName("plant.qvr");
    // The path is the folder followed directly by the file name; this folder already ends in a
    // slash.
    EXPECT_EQ(app.GetFilePath(), "/home/eng/projects/plant.qvr");
    app.SetFolder("");
    // An empty folder stays empty and gets no slash.
    EXPECT_EQ(app.GetFolder(), "");
}

TEST(QVRProApp, NewMessagesStartWithTheDefaultOptions)
{
    CQVRProApp app;
    app.GetDefaultAttributes().SetScrollingEnabled(true);
    app.GetDefaultAttributes().SetTargetGroup(2);
    const CMessage m = app.MakeNewMessage(12);
    EXPECT_EQ(m.GetNumber(), 12);
    // The new message's attributes equal the current defaults, changed options included.
    EXPECT_EQ(m.GetAttributes(), app.GetDefaultAttributes());
    EXPECT_EQ(m.GetText(), "\xFF");
}

TEST(QVRProApp, SortingUsesPlainTextsAndGroupNames)
{
    CQVRProApp app;
    app.GetNetwork().AddGroup(CGroup(1, "Assembly", ""));
    CMessage toGroup1 = app.MakeNewMessage(1);
    toGroup1.SetText("\x1B"
                     "C2ZULU\xFF");
    toGroup1.GetAttributes().SetTargetGroup(1);
    // No group 9 exists in the network, so this message's group name sorts as empty and comes
    // first.
    CMessage toMissingGroup = app.MakeNewMessage(2);
    toMissingGroup.SetText("\x1B"
                           "1ALPHA\xFF");
    toMissingGroup.GetAttributes().SetTargetGroup(9);
    CMessage toGroup0 = app.MakeNewMessage(3);
    toGroup0.SetText("MIKE\xFF");
    for (const CMessage* m : {&toGroup1, &toMissingGroup, &toGroup0})
        app.GetMessages().Add(*m);

    // Reads the list's current order as message numbers.
    const auto order = [&app] {
        std::vector<uint16_t> numbers;
        for (const CMessage& m : app.GetMessages().Messages())
            numbers.push_back(m.GetNumber());
        return numbers;
    };
    ASSERT_TRUE(app.SortMessages(qvr::kSortByText)); // codes are not compared: ALPHA MIKE ZULU
    EXPECT_EQ(order(), (std::vector<uint16_t> {2, 3, 1}));
    ASSERT_TRUE(app.SortMessages(qvr::kSortByGroupName)); // "" < "Assembly" < "DEFAULT GROUP"
    EXPECT_EQ(order(), (std::vector<uint16_t> {2, 1, 3}));
    // An unknown sort key, 42, is refused with false.
    EXPECT_FALSE(app.SortMessages(42));
}

} // namespace
