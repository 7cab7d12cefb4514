// qvrctl export-csv, import-csv and import-project as a script runs them.
#include "document/ProjectFileNames.h"
#include "document/ProjectFlows.h"
#include "interchange/TableColumns.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>

using namespace qvr;
using qvr::test::runQvrctl;

namespace {

// The folder and file name are taken from the path before SaveProject. An ASSERT failing inside
// this void helper returns only from the helper, so the calling test keeps running.
void saveProject(CQVRProApp& app, const std::filesystem::path& path)
{
    const ProjectLocation location = ProjectLocation::fromPath(path);
    app.SetFolder(location.folder);
    app.SetFileName(location.fileName);
    ASSERT_TRUE(SaveProject(app));
}

// The load reports the project's last error on failure. Its prompt is local, so any text shown
// during the load is not checked.
void loadProject(CQVRProApp& app, const std::filesystem::path& path)
{
    const ProjectLocation location = ProjectLocation::fromPath(path);
    app.SetFolder(location.folder);
    app.SetFileName(location.fileName);
    test::ScriptedPrompt prompt;
    ASSERT_TRUE(LoadProject(app, false, prompt)) << app.GetLastError();
}

// Numbers come in the list's own order, and the expected vectors rely on that order.
std::vector<uint16_t> numbers(const CQVRProApp& app)
{
    std::vector<uint16_t> out;
    for (const CMessage& m : app.GetMessages().Messages())
        out.push_back(m.GetNumber());
    return out;
}

} // namespace

// The rich project's seven messages are exported and then pasted from 100 into a project that
// already holds a default message and message 101. With --overwrite no, the message that would
// land on 101 is skipped and "KEEP" survives. The others take 100 and 102 to 106.
TEST(TableCommands, ExportedMessagesPasteFromAStartWithoutOverwriting)
{
    const auto dir = test::scratchDir("table-commands-paste");
    CQVRProApp rich;
    test::fillRichProject(rich, UNITTYPE_QVRD);
    saveProject(rich, dir / "rich.qvr");
    ASSERT_EQ(
        runQvrctl({"export-csv", "messages", (dir / "rich.qvr").string(), (dir / "m.csv").string()}).exitCode,
        0);

    CQVRProApp target;
    // A default CMessage appears as number 0 in the list checked below.
    target.GetMessages().Add(CMessage());
    CMessage keep;
    keep.SetNumber(101);
    keep.SetText("KEEP\xFF");
    target.GetMessages().Add(keep);
    saveProject(target, dir / "target.qvr");
    const auto run = runQvrctl({"import-csv", "messages", (dir / "m.csv").string(),
        (dir / "target.qvr").string(), "--start", "100", "--overwrite", "no"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Successfully imported 7 Message(s) from file : "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Pasted 6 message(s): 6 added, 0 replaced, 1 skipped."), std::string::npos)
        << run.err;

    CQVRProApp saved;
    loadProject(saved, dir / "target.qvr");
    EXPECT_EQ(numbers(saved), (std::vector<uint16_t> {0, 100, 101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(saved.GetMessages().PeekByNumber(101)->GetText(), "KEEP\xFF");
    // The message pasted on 100 is the first one in the rich project's list.
    EXPECT_EQ(saved.GetMessages().PeekByNumber(100)->GetText(), rich.GetMessages().GetAt(0)->GetText());
}

// A row whose number is "x" is rejected. The report goes both to stderr and to the --report file,
// and the row itself goes to the --rejected CSV. Exit code 1 marks the rejection.
TEST(TableCommands, RejectedRowsGiveExitOneWithTheReportAndTheRowsInFiles)
{
    const auto dir = test::scratchDir("table-commands-rejected");
    CQVRProApp empty;
    saveProject(empty, dir / "p.qvr");
    const auto before = test::readText(dir / "p.qvr");
    test::writeText(dir / "bad.csv", test::messageHeader() + test::messageLine({{kMsgNumber, "x"}}));
    const std::vector<std::string> reportArgs {
        "--report", (dir / "r.txt").string(), "--rejected", (dir / "rej.csv").string()};
    std::vector<std::string> args {
        "import-csv", "messages", (dir / "bad.csv").string(), (dir / "p.qvr").string()};
    args.insert(args.end(), reportArgs.begin(), reportArgs.end());
    auto run = runQvrctl(args);
    EXPECT_EQ(run.exitCode, 1);
    const std::string report = "Error # 1: Message No #x is not valid\n    (row 2, MESSAGE NUMBER: \"x\")\n";
    EXPECT_NE(run.err.find(report), std::string::npos) << run.err;
    EXPECT_EQ(test::readText(dir / "r.txt"), report);
    // The rejected row starts on its own line after the header, with the default cells following
    // the bad number.
    EXPECT_NE(test::readText(dir / "rej.csv").find("\r\nx,,YES,NO,"), std::string::npos);
    // Nothing was imported: the project file is untouched.
    EXPECT_EQ(test::readText(dir / "p.qvr"), before);

    // The outputs exist now: without --yes they are not replaced, and nothing is done.
    run = runQvrctl(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("already exists.  Do you want to overwrite?"), std::string::npos) << run.err;
}

TEST(TableCommands, NetworkImportAsksAndATemplateImportsAsItStands)
{
    const auto dir = test::scratchDir("table-commands-network");
    CQVRProApp empty;
    saveProject(empty, dir / "p.qvr");
    ASSERT_EQ(
        runQvrctl({"export-csv", "network", (dir / "p.qvr").string(), (dir / "n.csv").string(), "--template"})
            .exitCode,
        0);
    // A network import replaces the whole network, so without --yes it only shows the warning and
    // exits 1.
    auto run = runQvrctl({"import-csv", "network", (dir / "n.csv").string(), (dir / "p.qvr").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.err.find("This operation will overwrite the existing network configuration."), std::string::npos);
    run = runQvrctl({"--yes", "import-csv", "network", (dir / "n.csv").string(), (dir / "p.qvr").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    CQVRProApp saved;
    loadProject(saved, dir / "p.qvr");
    // The network template's sample row becomes unit 1 in group 1, named "PRESS 1".
    ASSERT_NE(saved.GetNetwork().FindUnit(1, 1), nullptr);
    EXPECT_EQ(saved.GetNetwork().FindUnit(1, 1)->GetUnitName(), "PRESS 1");

    ASSERT_EQ(runQvrctl({"export-csv", "messages", (dir / "p.qvr").string(), (dir / "m.csv").string(),
                            "--template"})
                  .exitCode,
        0);
    // The message template imports as it stands, as the single message 1.
    run = runQvrctl({"import-csv", "messages", (dir / "m.csv").string(), (dir / "p.qvr").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    loadProject(saved, dir / "p.qvr");
    EXPECT_EQ(numbers(saved), std::vector<uint16_t> {1});
}

// The other project's message 3 is shown on slaves with target group 9, unit 12. Pasted from 40,
// it lands on 40, and the target network, empty before, gains that unit. Start 65535 is out of
// range and exits 1.
TEST(TableCommands, ImportProjectPastesTheOtherMessagesAndCompletesTheNetwork)
{
    const auto dir = test::scratchDir("table-commands-project");
    CQVRProApp other;
    CMessage slave;
    slave.SetNumber(3);
    slave.GetAttributes().SetDisplayOnSlaves(true);
    slave.GetAttributes().SetTargetGroup(9);
    slave.GetAttributes().SetTargetUnit(12);
    other.GetMessages().Add(slave);
    saveProject(other, dir / "other.qvr");
    CQVRProApp target;
    saveProject(target, dir / "target.qvr");
    const auto run = runQvrctl(
        {"import-project", (dir / "other.qvr").string(), (dir / "target.qvr").string(), "--start", "40"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    CQVRProApp saved;
    loadProject(saved, dir / "target.qvr");
    EXPECT_EQ(numbers(saved), std::vector<uint16_t> {40});
    EXPECT_NE(saved.GetNetwork().FindUnit(9, 12), nullptr);

    EXPECT_EQ(runQvrctl({"import-project", (dir / "other.qvr").string(), (dir / "target.qvr").string(),
                            "--start", "65535"})
                  .exitCode,
        1);
}
