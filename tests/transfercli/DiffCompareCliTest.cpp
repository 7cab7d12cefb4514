// qvrctl diff and compare as a script uses them: their lines, their JSON and their exit codes
// (0 same, 1 differ, 2 error).
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestMessages.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace qvr;
using namespace qvr::test;

namespace {

// Saves a project of two messages whose first text is firstText, so two saves with the same
// firstText hold equal projects and saves with different ones differ only in message 1's text;
// returns the saved file's path.
std::string save(const std::filesystem::path& folder, const std::string& name, const std::string& firstText)
{
    CQVRProApp app;
    app.GetMessages().Add(message(1, firstText + "\xFF"));
    app.GetMessages().Add(message(2, "SECOND\xFF"));
    app.SetFolder(folder.string() + "/");
    app.SetFileName(name);
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; a failed save still fails the test, but the path is returned.
    EXPECT_TRUE(SaveProject(app));
    return (folder / name).string();
}

TEST(DiffCli, LinesJsonAndExitCodes)
{
    const auto folder = scratchDir("diffcli");
    const std::string a = save(folder, "a.qvr", "FIRST");
    const std::string same = save(folder, "same.qvr", "FIRST");
    const std::string b = save(folder, "b.qvr", "OTHER");

    // Equal projects give exit 0 and print nothing at all, so a script can rely on the exit code
    // alone.
    const ProgramResult unchanged = runQvrctl({"diff", a, same});
    EXPECT_EQ(unchanged.exitCode, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, "");

    const ProgramResult changed = runQvrctl({"diff", a, b});
    EXPECT_EQ(changed.exitCode, 1) << changed.err;
    EXPECT_EQ(changed.out, "Message 1: Text: \"FIRST\" -> \"OTHER\"\n");

    // With --json the exit code stays 1 for a difference, and each difference carries its area,
    // number, subject, field, and before and after values.
    const ProgramResult json = runQvrctl({"diff", a, b, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const auto document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["same"], false);
    EXPECT_EQ(document["differences"][0],
        (nlohmann::json {{"area", "message"}, {"number", 1}, {"subject", "Message 1"}, {"what", "Text"},
            {"before", "FIRST"}, {"after", "OTHER"}}));

    // A file that cannot be loaded gives exit 2, kept apart from 1 (differ), and the JSON output
    // still parses, with ok set to false.
    const ProgramResult missing = runQvrctl({"diff", a, (folder / "none.qvr").string(), "--json"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(nlohmann::json::parse(missing.out)["ok"], false);
}

TEST(CompareCli, EmptyPanelDiffersThenHoldsTheProjectAfterATransfer)
{
    const auto folder = scratchDir("comparecli");
    const std::string project = save(folder, "plant.qvr", "FIRST");
    SimProcess sim;
    ASSERT_TRUE(sim.ready());
    const std::vector<std::string> link
        = {"--link", sim.tcpLink(), "--address", "1:1", "--checksum", "crc", "--ethernet-pacing", "fast"};
    // The link options must come before the command, so each run puts them first.
    auto run = [&](std::vector<std::string> command) {
        std::vector<std::string> args = link;
        args.insert(args.end(), command.begin(), command.end());
        return runQvrctl(args);
    };

    // Before any transfer the panel lacks message 1, so compare exits 1 and lists it as missing on
    // the panel.
    const ProgramResult before = run({"compare", project});
    EXPECT_EQ(before.exitCode, 1) << before.err;
    EXPECT_NE(before.out.find("Message 1: missing on the panel: \"FIRST\"\n"), std::string::npos)
        << before.out;

    ASSERT_EQ(run({"--yes", "transfer", project}).exitCode, 0);
    const ProgramResult after = run({"compare", project, "--json"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(nlohmann::json::parse(after.out)["same"], true);

    // Once the simulator is stopped the panel cannot be reached, which is an error (2) and not a
    // difference (1).
    sim.stop();
    const ProgramResult unreachable = run({"compare", project});
    EXPECT_EQ(unreachable.exitCode, 2);
}

} // namespace
