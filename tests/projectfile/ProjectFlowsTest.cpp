// Save, load and the file flows over the open project, with the texts the user sees.
#include "document/ProjectFlows.h"
#include "document/ProjectFileLayout.h"
#include "document/ProjectFileTexts.h"
#include "tests/projectfile/ProjectFixtures.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace qvr;

// Puts the rich fixture into the app through applyToProject, giving five messages and a populated
// network and time-of-day list.
void loadRich(CQVRProApp& app)
{
    applyToProject(test::richProject(), app);
}

// Everything of the project a load may change, as bytes.
std::vector<uint8_t> snapshot(const CQVRProApp& app)
{
    // Fixing the save time makes two snapshots equal exactly when the project contents are equal,
    // so a failed load can be checked by comparing snapshots.
    ProjectFileWriter writer;
    writer.setSaveTime(test::kFixedSaveTime);
    std::vector<uint8_t> bytes;
    writer.encode(projectView(app), bytes);
    return bytes;
}

// Each test works in its own scratch folder with plant.qvr as the file name. The ScriptedPrompt
// records every text shown by kind and answers questions from its answers list in order.
class ProjectFlowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = test::scratchDir("flows");
        app.SetFolder(folder.string());
        app.SetFileName("plant.qvr");
    }

    std::filesystem::path folder;
    CQVRProApp app;
    test::ScriptedPrompt prompt;
    NullProgressSink progress;
};

TEST_F(ProjectFlowsTest, SavedProjectLoadsBackIntoANewProject)
{
    loadRich(app);
    ASSERT_TRUE(SaveProject(app));
    CQVRProApp other;
    other.SetFolder(folder.string());
    other.SetFileName("plant.qvr");
    // The false argument asks for a full load. The messages-only test passes true.
    ASSERT_TRUE(LoadProject(other, false, prompt));
    EXPECT_EQ(snapshot(other), snapshot(app));
    // A clean load shows the user nothing.
    EXPECT_TRUE(prompt.events.empty());
}

TEST_F(ProjectFlowsTest, FailedLoadChangesNothing)
{
    loadRich(app);
    ASSERT_TRUE(SaveProject(app));
    auto bytes = test::readBytes(folder / "plant.qvr");
    // Cutting the last three bytes damages the message list, the last section of the image, which
    // is the section the error names.
    bytes.resize(bytes.size() - 3);
    test::writeBytes(folder / "plant.qvr", bytes);
    CQVRProApp other;
    other.SetFolder(folder.string());
    other.SetFileName("plant.qvr");
    // A message already in the import buffer and a snapshot taken before the load show that the
    // failed load leaves both the project and the buffer as they were.
    other.GetImportBuffer().Add(other.MakeNewMessage(77));
    const auto before = snapshot(other);
    EXPECT_FALSE(LoadProject(other, false, prompt));
    EXPECT_EQ(other.GetLastError(), "Error : Error in Reading message list");
    EXPECT_EQ(snapshot(other), before);
    EXPECT_EQ(other.GetImportBuffer().GetCount(), 1u);
}

TEST_F(ProjectFlowsTest, LaterReleaseShowsTheStopMessageThenFailsWithTheHeaderError)
{
    // Saving the empty project gives a valid image whose version byte can be tampered with.
    ASSERT_TRUE(SaveProject(app));
    auto bytes = test::readBytes(folder / "plant.qvr");
    // A major version of 9 is later than this release, so the stop message comes first and the
    // load then fails with the header error.
    bytes[17] = 9; // version major
    test::writeBytes(folder / "plant.qvr", bytes);
    EXPECT_FALSE(LoadProject(app, false, prompt));
    EXPECT_EQ(prompt.texts("error"),
        std::vector<std::string> {"This project is created in a later release than the one you are using. "
                                  "Unable to open the project"});
    EXPECT_EQ(app.GetLastError(), "Error : Error in Reading project header info");
}

TEST_F(ProjectFlowsTest, MessagesOnlyFillsTheImportBufferAndNothingElse)
{
    loadRich(app);
    ASSERT_TRUE(SaveProject(app));
    CQVRProApp other;
    other.SetFolder(folder.string());
    other.SetFileName("plant.qvr");
    const auto before = snapshot(other);
    // A messages-only load leaves the project's snapshot unchanged and only fills the import
    // buffer, here with the five saved messages.
    ASSERT_TRUE(LoadProject(other, true, prompt));
    EXPECT_EQ(snapshot(other), before);
    EXPECT_EQ(other.GetImportBuffer().GetCount(), app.GetMessages().GetCount());
}

TEST_F(ProjectFlowsTest, SaveWithoutFileNameFails)
{
    app.SetFileName("");
    std::string detail;
    // The detail string receives the reason while the last error keeps the generic text.
    EXPECT_FALSE(SaveProject(app, nullptr, &detail));
    EXPECT_EQ(app.GetLastError(), "Error : Error in Saving file");
    EXPECT_EQ(detail, "The project has no file name.");
}

// A save that fails half-way through writing (the file size limit stands in for a full disk)
// leaves the old project file byte for byte, and no temporary file behind.
TEST_F(ProjectFlowsTest, FailedSaveLeavesTheOldFileUntouched)
{
    // The first save writes the small empty project. The rich project plus 2000 more messages then
    // makes an image large enough to pass the 4096-byte limit partway through writing.
    ASSERT_TRUE(SaveProject(app));
    const auto old = test::readBytes(folder / "plant.qvr");
    loadRich(app);
    for (uint16_t n = 1000; n < 3000; ++n)
        app.GetMessages().Add(app.MakeNewMessage(n));

    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // process. The limit and the handler are both restored before the file is read back.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::string detail;
    const bool ok = SaveProject(app, nullptr, &detail);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_EQ(app.GetLastError(), "Error : Error in Saving file");
    EXPECT_NE(detail.find("cannot write"), std::string::npos) << detail;
    EXPECT_EQ(test::readBytes(folder / "plant.qvr"), old);
    // A single directory entry means only the old plant.qvr remains and no temporary file is left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(ProjectFlowsTest, SaveKeepsThePermissionsOfTheFileItReplaces)
{
    ASSERT_TRUE(SaveProject(app));
    // Owner-only permissions are set between two saves, so the second save must carry them over to
    // the file it writes.
    std::filesystem::permissions(
        folder / "plant.qvr", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    loadRich(app);
    ASSERT_TRUE(SaveProject(app));
    EXPECT_EQ(std::filesystem::status(folder / "plant.qvr").permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ProjectFlowsTest, SaveThroughASymbolicLinkReplacesTheFileItPointsTo)
{
    std::filesystem::create_directories(folder / "real");
    test::writeBytes(folder / "real" / "plant.qvr", {1, 2, 3});
    // plant.qvr becomes a link to a three-byte file. After the save the link must still be a link,
    // and its target must hold the full image.
    std::filesystem::create_symlink(folder / "real" / "plant.qvr", folder / "plant.qvr");
    loadRich(app);
    ASSERT_TRUE(SaveProject(app));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "plant.qvr"));
    EXPECT_EQ(test::readBytes(folder / "real" / "plant.qvr").size(), snapshot(app).size());
}

TEST_F(ProjectFlowsTest, SaveAsTellsWhereAndKeepsTheOldNameWhenItFails)
{
    int settingsStored = 0;
    int titles = 0;
    std::filesystem::path chosen = folder / "copy.qvr";
    // The first callback receives the ask mode and returns the chosen path. The second and third
    // are counted as settings stores and title updates, and the rest are left empty.
    ProjectFlows flows(app, prompt, progress,
        {[&](AskProjectMode mode) {
             EXPECT_EQ(mode, AskProjectMode::Save);
             return std::optional(chosen);
         },
            [&] { ++settingsStored; }, [&] { ++titles; }, {}, {}, {}});
    EXPECT_TRUE(flows.SaveAs());
    EXPECT_EQ(app.GetFileName(), "copy.qvr");
    EXPECT_TRUE(std::filesystem::exists(folder / "plant.qvr")); // Save As saves first
    EXPECT_EQ(prompt.texts("info"),
        std::vector<std::string> {"Project saved to file " + folder.string() + "/copy.qvr successfully"});

    // A path in a missing folder fails, the file name stays copy.qvr and the error appears as an
    // info text. Over the two attempts, each of the two callbacks ran twice.
    chosen = folder / "no-such-folder" / "x.qvr";
    EXPECT_FALSE(flows.SaveAs());
    EXPECT_EQ(app.GetFileName(), "copy.qvr");
    EXPECT_EQ(prompt.texts("info").back(), "Error : Error in Saving file");
    EXPECT_EQ(settingsStored, 2);
    EXPECT_EQ(titles, 2);

    // An unknown extension is refused with a warning before anything is saved.
    chosen = folder / "notes.txt";
    EXPECT_FALSE(flows.SaveAs());
    EXPECT_EQ(prompt.texts("warn"), std::vector<std::string> {"Unable to recognize the file extension"});
}

TEST_F(ProjectFlowsTest, OpenAsksToSaveTheCurrentProject)
{
    loadRich(app);
    ProjectFlows flows(app, prompt, progress, {});
    // Answers are used in order: Cancel for the first Open, No for the second and Yes for the
    // third.
    prompt.answers = {PromptAnswer::Cancel, PromptAnswer::No, PromptAnswer::Yes};
    // Cancel stops Open, and the project keeps its five messages.
    EXPECT_FALSE(flows.Open(false));
    EXPECT_EQ(app.GetMessages().GetCount(), 5u);
    EXPECT_TRUE(flows.Open(false)); // No: not saved, reset
    EXPECT_FALSE(std::filesystem::exists(folder / "plant.qvr"));
    EXPECT_EQ(app.GetMessages().GetCount(), 0u);
    EXPECT_TRUE(app.GetFileName().empty());
    // The question names the current file.
    EXPECT_EQ(prompt.texts("yesnocancel").front(), "Do you want to save current project? (plant.qvr)");

    // The reset after No cleared the file name, so it is set again before the Yes case saves.
    app.SetFileName("plant.qvr");
    loadRich(app);
    EXPECT_TRUE(flows.Open(true)); // Yes: saved; at start-up nothing is reset
    EXPECT_TRUE(std::filesystem::exists(folder / "plant.qvr"));
    EXPECT_EQ(app.GetMessages().GetCount(), 5u);
}

TEST_F(ProjectFlowsTest, OpenStopsWhenTheSaveFails)
{
    // The folder does not exist, so the save after Yes fails. Open then stops and keeps the file
    // name.
    app.SetFolder((folder / "gone").string());
    ProjectFlows flows(app, prompt, progress, {});
    prompt.answers = {PromptAnswer::Yes};
    EXPECT_FALSE(flows.Open(false));
    EXPECT_EQ(prompt.texts("info"), std::vector<std::string> {"Error : Error in Saving file"});
    EXPECT_EQ(app.GetFileName(), "plant.qvr");
}

TEST_F(ProjectFlowsTest, ImportPastesTheOtherProjectsMessagesAndCompletesTheNetwork)
{
    // Message 9 targets group 9, unit 5, which the other project's network lacks, so the import
    // has to create them.
    ProjectFileContents other = test::richProject();
    CMessage remote;
    remote.SetNumber(9);
    remote.GetAttributes().SetDisplayOnSlaves(true);
    remote.GetAttributes().SetTargetGroup(9);
    remote.GetAttributes().SetTargetUnit(5);
    other.messages.Add(remote);
    test::writeBytes(folder / "other.qvr", test::encodeProject(other));

    app.GetHeader().SetMasterModel(UNITTYPE_QVRF, 0);
    int pasted = 0;
    ProjectFlows flows(app, prompt, progress,
        {[&](AskProjectMode) { return std::optional(folder / "other.qvr"); }, {}, {}, {},
            [&] {
                ++pasted;
                for (const CMessage& m : app.GetImportBuffer().Messages())
                    app.GetMessages().Add(m);
            },
            {}});
    ASSERT_TRUE(flows.ImportFromProject());
    EXPECT_EQ(pasted, 1);
    EXPECT_EQ(app.GetFileName(), "plant.qvr");
    // Six messages are the rich project's five plus the remote one.
    EXPECT_EQ(app.GetMessages().GetCount(), 6u);
    EXPECT_NE(app.GetNetwork().FindUnit(9, 5), nullptr);
    // Only what the messages need, not the other project's network.
    ASSERT_NE(app.GetNetwork().FindGroup(3), nullptr);
    // Group 3 is created because the slave message targets it, but without the other project's
    // "LINE A" name. Group 15, which no message targets, is not brought in.
    EXPECT_EQ(app.GetNetwork().FindGroup(3)->GetGroupName(), "");
    EXPECT_EQ(app.GetNetwork().FindGroup(15), nullptr);
}

TEST_F(ProjectFlowsTest, ImportOfAnUnreadableFileShowsTheError)
{
    // A single byte is not a project file. The import buffer, seeded with message 3, is emptied,
    // and the file name is unchanged.
    test::writeBytes(folder / "other.qvr", {0x01});
    app.GetImportBuffer().Add(app.MakeNewMessage(3));
    ProjectFlows flows(app, prompt, progress,
        {[&](AskProjectMode) { return std::optional(folder / "other.qvr"); }, {}, {}, {}, {}, {}});
    EXPECT_FALSE(flows.ImportFromProject());
    EXPECT_EQ(prompt.texts("info"),
        std::vector<std::string> {"Error : Error in Reading project header info\n"
            + (folder / "other.qvr").string() + ": is not a project file"});
    EXPECT_TRUE(app.GetImportBuffer().IsEmpty());
    EXPECT_EQ(app.GetFileName(), "plant.qvr");
}

} // namespace
