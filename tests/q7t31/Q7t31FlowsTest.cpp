/*
 * Runs the Q7T31 export and import directly, with a ScriptedPrompt capturing every message they
 * show. fillProject builds a project with a plain message, a message addressed to a slave unit,
 * one time-of-day entry and an enabled default message. The round-trip test exports this project
 * for two master models, imports it under a new name and reloads the saved file. It then compares
 * messages, time-of-day entries and the network unit taken from the slave address. The other tests
 * cover a missing .TOD file, import failures that must leave the open project and the folder
 * untouched, the .TOD path rule and a failed export.
 */
#include "interchange/Q7t31Flows.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "interchange/Q7t31Texts.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

// Message 77 is shown on slaves at group 5, unit 12, and the time-of-day entry refers to it; the
// import must rebuild that unit in the network.
void fillProject(CQVRProApp& app, ENUM_UNITTYPE_MAIN master)
{
    app.GetHeader().SetMasterModel(master, 0);
    CMessage hello = app.MakeNewMessage(1);
    hello.SetText("HELLO\xFF");
    app.GetMessages().Add(hello);
    CMessage slaves = app.MakeNewMessage(77);
    // The literal is split because a \x escape would also consume the hex digits C and 3 that
    // follow it.
    slaves.SetText("\x1b"
                   "C3SLAVE\xFF");
    slaves.GetAttributes().SetDisplayOnSlaves(true);
    slaves.GetAttributes().SetTargetGroup(5);
    slaves.GetAttributes().SetTargetUnit(12);
    app.GetMessages().Add(slaves);
    CTodMessage tod(TodStamp {1, 6, 8, 0});
    tod.SetMessageNumber(77);
    tod.SetEnd({30, 6, 17, 30});
    app.GetTodMessages().Add(tod);
    app.GetTodMessages().ClearCurrent();
    app.GetTodMessages().SetDefaultMessageNumber(1);
    app.GetTodMessages().SetDefaultMessageEnabled(true);
}

// Folders are passed with a trailing slash, as the application keeps them.
std::string folderOf(const std::filesystem::path& dir)
{
    return dir.string() + "/";
}

} // namespace

TEST(Q7t31Flows, ExportThenImportGivesTheProjectBackWithItsNetwork)
{
    // Each master model gets its own pass, with a fresh project and a fresh scratch folder.
    for (const ENUM_UNITTYPE_MAIN master : {UNITTYPE_QVRB, UNITTYPE_QVRC}) {
        const auto dir = test::scratchDir("q7t31-roundtrip");
        CQVRProApp source;
        fillProject(source, master);
        ScriptedPrompt prompt;
        ASSERT_TRUE(exportQ7t31(source, dir / "PLANTS.MES", prompt));
        EXPECT_EQ(prompt.texts(), std::vector<std::string> {q7t31::kExportSucceeded});
        ASSERT_TRUE(std::filesystem::exists(dir / "PLANTS.TOD"));
        EXPECT_EQ(std::filesystem::file_size(dir / "PLANTS.TOD"), 164u);

        CQVRProApp imported;
        ScriptedPrompt importPrompt;
        // The import takes the source file, the destination folder and a project name, and
        // "Converted" is saved as converted.qvr.
        ASSERT_TRUE(importQ7t31(imported, {dir / "PLANTS.MES", folderOf(dir), "Converted"}, importPrompt));
        EXPECT_EQ(importPrompt.texts(), std::vector<std::string> {q7t31::kImportSucceeded});
        EXPECT_EQ(imported.GetFileName(), "converted.qvr");
        EXPECT_TRUE(std::filesystem::exists(dir / "converted.qvr"));
        EXPECT_EQ(imported.GetHeader().GetMasterMainType(), master);
        EXPECT_EQ(imported.GetTodMessages(), source.GetTodMessages());
        ASSERT_EQ(imported.GetMessages().GetCount(), 2u);
        EXPECT_EQ(imported.GetMessages().PeekByNumber(1)->GetText(), "HELLO\xFF");
        // The slave message's address joins the network (a QVRB master can show on slaves too).
        EXPECT_NE(imported.GetNetwork().FindUnit(5, 12), nullptr);

        // The saved project is what was imported.
        CQVRProApp reloaded;
        // Loading the file from disk proves that the saved project matches the imported one, not
        // just the copy in memory.
        reloaded.SetFolder(folderOf(dir));
        reloaded.SetFileName("converted.qvr");
        ScriptedPrompt loadPrompt;
        ASSERT_TRUE(LoadProject(reloaded, false, loadPrompt));
        EXPECT_EQ(reloaded.GetMessages().GetCount(), 2u);
        EXPECT_EQ(reloaded.GetTodMessages(), source.GetTodMessages());
    }
}

TEST(Q7t31Flows, MissingTodWarnsAndStillSaves)
{
    const auto dir = test::scratchDir("q7t31-notod");
    CQVRProApp source;
    fillProject(source, UNITTYPE_QVRC);
    ScriptedPrompt prompt;
    ASSERT_TRUE(exportQ7t31(source, dir / "only.mes", prompt));
    // The extension is written as upper-case .TOD even beside a lower-case .mes file.
    ASSERT_TRUE(std::filesystem::exists(dir / "only.TOD")); // written upper case beside a lower-case .mes
    std::filesystem::remove(dir / "only.TOD");

    CQVRProApp imported;
    ScriptedPrompt importPrompt;
    ASSERT_TRUE(importQ7t31(imported, {dir / "only.mes", folderOf(dir), "only"}, importPrompt));
    EXPECT_EQ(importPrompt.texts("warn"), std::vector<std::string> {q7t31::kWarnTodMissing});
    // A missing .TOD file gives a warning in place of the success message, and an empty
    // time-of-day list.
    EXPECT_TRUE(importPrompt.texts("info").empty()); // no success message
    EXPECT_EQ(imported.GetTodMessages().GetCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "only.qvr"));
}

TEST(Q7t31Flows, FailuresShowTheirTextsAndSaveNothing)
{
    const auto dir = test::scratchDir("q7t31-fail");
    // BAD.MES opens with a line starting with '#'; NOATTR.MES starts differently but lacks the
    // system-attributes part, so each fails at a different check.
    std::ofstream(dir / "BAD.MES") << "#0301\r\n:0\r\n";
    std::ofstream(dir / "NOATTR.MES") << "*0301\r\n:0\r\n#0001\r\n";
    struct Case {
        const char* file;
        const char* name;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"MISSING.MES", "p",
            {std::string(q7t31::kErrOpenMes) + "\n" + (dir / "MISSING.MES").string() + ": no such file"}},
        {"BAD.MES", "p", {q7t31::kErrStartCharacter, q7t31::kErrConvert}},
        {"NOATTR.MES", "p", {q7t31::kErrSystemAttributes, q7t31::kErrConvert}},
        {"BAD.MES", "bad/name",
            {std::string(kTextInvalidFileName)
                + "\nThe project name \"bad/name\" contains \"/\": a project name may not contain \" * . / : "
                  "< > ? "
                  "@ \\ |."}},
    };
    for (const auto& c : cases) {
        CQVRProApp app;
        // The open project holds message 9 before each import, so any change to it would show in
        // the count.
        CMessage keep = app.MakeNewMessage(9);
        app.GetMessages().Add(keep);
        ScriptedPrompt prompt;
        EXPECT_FALSE(importQ7t31(app, {dir / c.file, folderOf(dir), c.name}, prompt)) << c.file;
        EXPECT_EQ(prompt.texts("error"), c.errors) << c.file;
        // Only p.qvr is checked; the "bad/name" case is refused for its name and writes nothing.
        EXPECT_FALSE(std::filesystem::exists(dir / "p.qvr")) << c.file;
        EXPECT_EQ(app.GetMessages().GetCount(), 1u) << "the open project is left alone";
    }
}

TEST(Q7t31Flows, TodPathReplacesTheExtensionInAnyCase)
{
    // The extension is replaced whatever its case, and it is appended when there is none; the
    // result always ends in upper-case .TOD.
    EXPECT_EQ(todPathFor("/x/PROJECTS.MES"), "/x/PROJECTS.TOD");
    EXPECT_EQ(todPathFor("/x/plant.mes"), "/x/plant.TOD");
    EXPECT_EQ(todPathFor("/x/plant.Mes"), "/x/plant.TOD");
    EXPECT_EQ(todPathFor("/x/plant"), "/x/plant.TOD");
}

TEST(Q7t31Flows, ExportFailureIsShownAndNothingIsClaimed)
{
    CQVRProApp app;
    ScriptedPrompt prompt;
    // The folder does not exist, so the .MES file cannot be created.
    EXPECT_FALSE(exportQ7t31(app, "/nonexistent-folder/x.MES", prompt));
    // Exactly one message is shown, so no success text follows the error.
    ASSERT_EQ(prompt.events.size(), 1u);
    EXPECT_EQ(prompt.events[0].text.rfind(q7t31::kErrCreateMes, 0), 0u);
}
