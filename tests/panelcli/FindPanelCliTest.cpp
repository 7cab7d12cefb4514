// `qvrctl find-panel` against qvrpanel-sim processes as a user runs it: the line it prints, its
// JSON, --save keeping the settings for the next command, nothing found, and Ctrl-C.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace qvr::test;
using nlohmann::json;

namespace {

// The search's waits shrunk to 60 ms; the rest as the program runs.
ProgramResult findWith(const std::vector<std::string>& arguments, const std::filesystem::path& config)
{
    return runQvrctl(arguments, {{"XDG_CONFIG_HOME", config.string()}, {"QVRCTL_SEARCH_WAIT_MS", "60"}});
}

} // namespace

TEST(FindPanelCli, FindsThePanelPrintsItAndSavesIt)
{
    // 9600 baud with even parity and two stop bits, no checksum, at 5:77: found on the fourth line
    // setting, under the third kind, through 0:0.
    SimProcess sim({"--pty", "--baud", "9600", "--parity", "even", "--stop", "2", "--checksum", "none",
        "--address", "5:77"});
    ASSERT_TRUE(sim.ready());
    const std::filesystem::path config = scratchDir("findpanel-config");
    const std::string link = "serial:" + sim.ptyPath();

    const ProgramResult text = findWith({"--link", link, "find-panel"}, config);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out,
        link
            + " 9600 baud, parity even, 2 stop bits, checksum none, address 5:77: QVRB/QVRC/QVRD/QVRE, "
              "revision C, 128 K\n");

    const ProgramResult saved = findWith({"--link", link, "find-panel", "--save", "--json"}, config);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const json doc = json::parse(saved.out);
    EXPECT_EQ(doc["ok"], true);
    ASSERT_EQ(doc["found"].size(), 1u);
    EXPECT_EQ(doc["found"][0]["link"], link);
    EXPECT_EQ(doc["found"][0]["baud"], 9600);
    EXPECT_EQ(doc["found"][0]["parity"], "even");
    EXPECT_EQ(doc["found"][0]["stop_bits"], 2);
    EXPECT_EQ(doc["found"][0]["checksum"], "none");
    EXPECT_EQ(doc["found"][0]["address"], "5:77");
    EXPECT_EQ(doc["found"][0]["identity"]["memory_kib"], 128);

    // The next command needs no option: the saved settings reach the panel.
    const ProgramResult status = runQvrctl({"status", "--json"}, {{"XDG_CONFIG_HOME", config.string()}});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    EXPECT_EQ(json::parse(status.out)["device_type"], 3);
}

TEST(FindPanelCli, NothingFoundIsExitOneWithTheReason)
{
    // The panel runs at a rate the Communication Setup does not offer: every line hears noise.
    SimProcess sim({"--pty", "--baud", "38400"});
    ASSERT_TRUE(sim.ready());
    const std::filesystem::path config = scratchDir("findpanel-none");
    const ProgramResult none
        = findWith({"--link", "serial:" + sim.ptyPath(), "find-panel", "--json"}, config);
    EXPECT_EQ(none.exitCode, 1);
    const json doc = json::parse(none.out);
    EXPECT_EQ(doc["ok"], false);
    EXPECT_EQ(doc["result"], "not found");
    EXPECT_TRUE(doc["found"].empty());
    ASSERT_FALSE(doc["errors"].empty());
    const std::string error = doc["errors"][0];
    EXPECT_NE(error.find("No panel answered on serial:" + sim.ptyPath()
                  + ".\nOnly bytes that make no frame came back"),
        std::string::npos)
        << error;
}

TEST(FindPanelCli, CtrlCStopsTheSearch)
{
    // At the program's own waits this search would take more than half a minute; SIGINT after a
    // second ends it (a qvrctl still running 20 s later would be killed and fail the test).
    SimProcess sim({"--pty", "--address", "9:9"});
    ASSERT_TRUE(sim.ready());
    const std::string qvrctl = std::string(QVR_BIN_DIR) + "/qvrctl";
    const ProgramResult stopped = runProgram("/usr/bin/timeout",
        {"--preserve-status", "-s", "INT", "-k", "20", "1", qvrctl, "--link", "serial:" + sim.ptyPath(),
            "--address", "1:1", "find-panel"},
        {{"XDG_CONFIG_HOME", "/nonexistent/qvr-test-config"}, {"QVRCTL_LINK", ""}, {"QVRCTL_ADDRESS", ""}});
    EXPECT_EQ(stopped.exitCode, 1) << stopped.err;
    EXPECT_NE(stopped.err.find("The search was cancelled."), std::string::npos) << stopped.err;
}
