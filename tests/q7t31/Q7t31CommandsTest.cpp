// qvrctl import-q7t31 / export-q7t31 as scripts use them.
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "interchange/Q7t31Texts.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qvr;
using qvr::test::runProgram;

namespace {

// Saves a project with one message, number 12, into dir under the given name, giving the
// command-line tests a real .qvr file to export.
void saveSampleProject(const std::filesystem::path& dir, const std::string& name)
{
    CQVRProApp app;
    CMessage m = app.MakeNewMessage(12);
    m.SetText("LINE 1\xFF");
    app.GetMessages().Add(m);
    app.SetFolder(dir.string() + "/");
    app.SetFileName(name);
    ASSERT_TRUE(SaveProject(app));
}

} // namespace

TEST(Q7t31Commands, ExportThenImportAndTheOverwriteQuestion)
{
    const auto dir = test::scratchDir("q7t31-cli");
    saveSampleProject(dir, "plant.qvr");
    const std::string mes = (dir / "PLANT.MES").string();

    // Export writes the .MES file and a .TOD file beside it, and reports success on standard
    // error.
    auto r = runProgram("qvrctl", {"export-q7t31", (dir / "plant.qvr").string(), mes});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(q7t31::kExportSucceeded), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "PLANT.TOD"));

    // No terminal and no --yes: the overwrite question is answered No.
    r = runProgram("qvrctl", {"export-q7t31", (dir / "plant.qvr").string(), mes});
    EXPECT_EQ(r.exitCode, 1);
    // The .TOD of the pair is asked about too.
    std::filesystem::remove(mes);
    r = runProgram("qvrctl", {"export-q7t31", (dir / "plant.qvr").string(), mes});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("PLANT.TOD already exists"), std::string::npos) << r.err;
    // --yes answers the overwrite question with Yes, so the same export now succeeds.
    r = runProgram("qvrctl", {"--yes", "export-q7t31", (dir / "plant.qvr").string(), mes});
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // The file-name rule: lower case, .qvr appended.
    r = runProgram("qvrctl", {"import-q7t31", mes, (dir / "Back").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    CQVRProApp back;
    back.SetFolder(dir.string() + "/");
    back.SetFileName("back.qvr");
    test::ScriptedPrompt prompt;
    ASSERT_TRUE(LoadProject(back, false, prompt));
    ASSERT_NE(back.GetMessages().PeekByNumber(12), nullptr);
    // The message text survives the export and import byte for byte.
    EXPECT_EQ(back.GetMessages().PeekByNumber(12)->GetText(), "LINE 1\xFF");
}

TEST(Q7t31Commands, MissingTodStillSavesAndBadFilesFail)
{
    const auto dir = test::scratchDir("q7t31-cli-fail");
    saveSampleProject(dir, "p.qvr");
    const std::string mes = (dir / "P.MES").string();
    ASSERT_EQ(runProgram("qvrctl", {"export-q7t31", (dir / "p.qvr").string(), mes}).exitCode, 0);
    // Removing the .TOD leaves only the .MES file, which the import must still accept.
    std::filesystem::remove(dir / "P.TOD");
    auto r = runProgram("qvrctl", {"import-q7t31", mes, (dir / "q.qvr").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Unable to open Q7T31 based *.TOD file."), std::string::npos) << r.err;
    // The project is saved even though the .TOD file could not be opened.
    EXPECT_TRUE(std::filesystem::exists(dir / "q.qvr"));

    std::ofstream(dir / "BAD.MES") << "garbage\r\n";
    r = runProgram("qvrctl", {"import-q7t31", (dir / "BAD.MES").string(), (dir / "r.qvr").string()});
    EXPECT_EQ(r.exitCode, 1);
    // An unreadable .MES reports both its own error code and the general conversion error, exits
    // with 1 and writes no project.
    EXPECT_NE(r.err.find("ERR_Q7T31_02"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ERR_Q7T31_07"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "r.qvr"));
    // A call with no destination exits with 2, a code distinct from the conversion failure's 1.
    EXPECT_EQ(runProgram("qvrctl", {"import-q7t31", (dir / "BAD.MES").string()}).exitCode, 2);
}
