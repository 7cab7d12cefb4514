// qvrctl's link commands against a qvrpanel-sim process, as a script runs them: outputs, exit
// codes, the system's messages on stderr, the link options and their usage errors.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

using namespace qvr::test;
using nlohmann::json;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// qvrctl with the link's time-outs shrunk (ticks of 2 ms) through the environment.
ProgramResult runQvrctlWith(
    const std::vector<std::string>& arguments, std::map<std::string, std::string> env = {})
{
    // emplace does not overwrite, so a QVRCTL_TICK_MS passed by the caller wins.
    env.emplace("QVRCTL_TICK_MS", "2");
    return runQvrctl(arguments, env);
}

// Each test gets a fresh simulator that uses the xor checksum and address 0:1 and saves its state
// to a file. run() adds the options that reach it over TCP.
class PanelCli : public testing::Test {
protected:
    void SetUp() override
    {
        stateFile = scratchDir("panelcli-state") / "state.json";
        // --pty is passed as well, so the serial test can reach the same simulator through its
        // pseudo-terminal.
        sim.emplace(std::vector<std::string> {
            "--pty", "--checksum", "xor", "--address", "0:1", "--state", stateFile.string()});
        ASSERT_TRUE(sim->ready());
    }

    // qvrctl with the link options that reach the simulator.
    ProgramResult run(std::vector<std::string> arguments, const std::map<std::string, std::string>& env = {})
    {
        // The link options are prepended, so they come before the command and its own arguments.
        arguments.insert(arguments.begin(), {"--link", sim->tcpLink(), "--ethernet-pacing", "fast"});
        return runQvrctlWith(arguments, env);
    }

    // Stops the simulator and reads the state it saved.
    json stoppedState()
    {
        // Resetting the optional destroys the SimProcess, which sends SIGTERM and waits. The tests
        // rely on the state file being written by the time the simulator has exited.
        sim.reset();
        std::ifstream in(stateFile);
        // With exceptions off, a missing or malformed file gives a discarded value instead of
        // throwing, and the field checks that follow then fail.
        return json::parse(in, nullptr, false);
    }

    std::optional<SimProcess> sim;
    std::filesystem::path stateFile;
};

} // namespace

TEST_F(PanelCli, StatusPrintsOneLinePerFieldOrJson)
{
    const ProgramResult text = run({"status"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(contains(text.out, "Device Type: QVRB/QVRC/QVRD/QVRE\n")) << text.out;
    EXPECT_TRUE(contains(text.out, "Amount of EEPROM Memory: 128 K\n")) << text.out;
    EXPECT_TRUE(contains(text.out, "Keypad Level: Keys 1-16\n")) << text.out;
    EXPECT_TRUE(text.err.empty()) << text.err;

    const ProgramResult j = run({"status", "--json"});
    ASSERT_EQ(j.exitCode, 0) << j.err;
    const json doc = json::parse(j.out);
    EXPECT_EQ(doc["ok"], true);
    EXPECT_EQ(doc["device_type"], 3);
    EXPECT_EQ(doc["fields"]["Interface board ID"], "Allen-Bradley");
}

// A clock set in 12-hour form must read back with the PM flag. Text that is not a date, and a date
// in 1999, are both usage errors.
TEST_F(PanelCli, ClockSetInTwelveHourFormatThenGet)
{
    const ProgramResult set = run({"clock", "set", "--12h", "2031-07-04 12:05:30"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(contains(set.err, "Time and Date are set on the Panel"));
    const ProgramResult get = run({"clock", "get"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    // Seconds may have advanced between set and get, so only the hour and minute prefix and the
    // text from character 8 on are compared.
    EXPECT_EQ(get.out.substr(0, 6), "12:05:");
    EXPECT_EQ(get.out.substr(8), " 07/04/31 12h PM\n");
    const json doc = json::parse(run({"clock", "get", "--json"}).out);
    EXPECT_EQ(doc["date"], "07/04/31");
    EXPECT_EQ(doc["pm"], true);
    EXPECT_EQ(run({"clock", "set", "yesterday"}).exitCode, 2);
    EXPECT_EQ(run({"clock", "set", "1999-12-31 23:59:59"}).exitCode, 2);
}

// Each dataset value must fit in 0 to 65535; 65536 is a usage error. With both --master and
// --slaves, the test expects the saved destinations to be 3.
TEST_F(PanelCli, DatasetsSetAndGet)
{
    const ProgramResult set = run({"datasets", "set", "1", "4660", "65535", "0", "--master", "--slaves"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const ProgramResult get = run({"datasets", "get"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "1 4660 65535 0\n");
    EXPECT_EQ(json::parse(run({"datasets", "get", "--json"}).out)["datasets"], json({1, 4660, 65535, 0}));
    EXPECT_EQ(run({"datasets", "set", "1", "2", "3", "65536"}).exitCode, 2);
    EXPECT_EQ(stoppedState()["dataset_destinations"], 3);
}

// Without --yes each command exits 1. --yes is accepted before or after the command, and
// warm_boots being 1 shows the refused attempt never reached the panel.
TEST_F(PanelCli, ClearAndWarmStartNeedTheirConfirmations)
{
    const ProgramResult refused = run({"clear"});
    EXPECT_EQ(refused.exitCode, 1);
    const ProgramResult cleared = run({"--yes", "clear"});
    ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
    EXPECT_TRUE(contains(cleared.err, "Memory has been cleared from QVR"));
    EXPECT_EQ(run({"warm-start"}).exitCode, 1);
    EXPECT_EQ(run({"warm-start", "--yes"}).exitCode, 0);
    EXPECT_EQ(stoppedState()["warm_boots"], 1);
}

TEST_F(PanelCli, SendMessageToMasterThenDisplayIt)
{
    const auto dir = scratchDir("panelcli-send");
    {
        std::ofstream(dir / "in.json") << R"({"format": "qvrpro-project", "version": 1, "messages": [
            {"number": 5, "text": "HELLO"},
            {"number": 6, "text": "SLAVE", "attributes": {"display_on_slaves": true, "target_group": 2, "target_unit": 7}}]})";
    }
    // The project is built through qvrctl's own from-json command, with message 5 for the master
    // and message 6 targeted at group 2, unit 7.
    const ProgramResult made
        = runQvrctlWith({"from-json", (dir / "in.json").string(), (dir / "p.qvr").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string project = (dir / "p.qvr").string();

    const ProgramResult sent = run({"send-message", project, "5", "--to", "master"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    const ProgramResult slave = run({"send-message", project, "6", "--to", "slave"});
    ASSERT_EQ(slave.exitCode, 0) << slave.err;
    EXPECT_EQ(run({"display", "5", "--slaves"}).exitCode, 0);
    // A number absent from the project exits 1 with a message, while an unknown --to value is a
    // usage error (exit 2).
    const ProgramResult missing = run({"send-message", project, "9", "--to", "master"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.err, "Message 9 is not in the project.")) << missing.err;
    EXPECT_EQ(run({"send-message", project, "5", "--to", "nowhere"}).exitCode, 2);

    const json state = stoppedState();
    // Exactly one master message means message 6 went only to the slave list.
    ASSERT_EQ(state["messages"].size(), 1u);
    EXPECT_EQ(state["messages"][0]["number"], 5);
    EXPECT_EQ(state["displayed_message"], 5);
    EXPECT_EQ(state["display_destinations"], 2);
    ASSERT_EQ(state["slave_messages"].size(), 1u);
    EXPECT_EQ(state["slave_messages"][0]["group"], 2);
    EXPECT_EQ(state["slave_messages"][0]["unit"], 7);
}

// A non-numeric number is rejected by qvrctl with exit 2 and a range hint. An unknown number is
// refused by the panel (exit 1), and the whole three-line stderr text is pinned.
TEST_F(PanelCli, DisplayShowsTheSystemsMessages)
{
    const ProgramResult letters = run({"display", "12a"});
    EXPECT_EQ(letters.exitCode, 2);
    EXPECT_EQ(letters.err.substr(0, letters.err.find('\n')),
        "qvrctl: You must specify a valid Message Number: \"12a\" (0-65534)");
    const ProgramResult unknown = run({"display", "42"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err,
        "Error C04_5:  Incorrect Communication Packet  (Incorrect message number).\n"
        "The panel refused the request 0x01 with its own error 7: it holds no message with that number.\n"
        "ERR_COM_03:  Message number could not be sent to the panel.  Please check your communication\n");
}

TEST_F(PanelCli, ATimeOutNamesTheLinkSettingsAndJsonListsTheErrors)
{
    // The simulator does not answer at 3:17, so this times out. stderr must name the link
    // settings, and the JSON lists exactly one error.
    const ProgramResult r = run({"--address", "3:17", "status", "--json"});
    EXPECT_EQ(r.exitCode, 1);
    const std::string where = "Link settings used: Ethernet 127.0.0.1:" + std::to_string(sim->tcpPort())
        + ", checksum XOR, panel address 3:17 (0x3011)";
    EXPECT_TRUE(contains(r.err, where)) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["ok"], false);
    ASSERT_EQ(doc["errors"].size(), 1u);
    EXPECT_TRUE(contains(doc["errors"][0].get<std::string>(), "(Time Out Error)"));
}

// --trace writes each frame to stderr, sent and received, with its code and address.
TEST_F(PanelCli, TraceShowsEveryFrameWithItsCodeAndAddress)
{
    const ProgramResult r = run({"--trace", "datasets", "get"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "] Sent      AA 06 00 01 1C")) << r.err;
    EXPECT_TRUE(contains(r.err, "code 0x1C  address 0:1\n")) << r.err;
    EXPECT_TRUE(contains(r.err, "] Received  AA 0F 00 01 1C")) << r.err;
}

TEST_F(PanelCli, SerialLinkOverAPseudoTerminal)
{
    // This bypasses run(), so the only link is the pseudo-terminal, with its serial settings
    // written inside the link text.
    const ProgramResult r
        = runQvrctlWith({"--link", "serial:" + sim->ptyPath() + ",baud=9600,parity=none,stop=1", "status"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "Revision Code: C\n"));
}

TEST_F(PanelCli, CompatiblePacingStillReachesThePanel)
{
    const ProgramResult r
        = runQvrctlWith({"--link", sim->tcpLink(), "--ethernet-pacing", "compatible", "datasets", "get"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A fresh simulator holds four zero datasets.
    EXPECT_EQ(r.out, "0 0 0 0\n");
}

TEST_F(PanelCli, TheDesktopProgramsSettingsAreTheDefaultLink)
{
    const auto config = scratchDir("panelcli-xdg");
    // Writes the desktop program's settings file under XDG_CONFIG_HOME, with the simulator's IP
    // address bytes and port. qvrctl, given no --link, must reach the simulator from this file.
    std::filesystem::create_directories(config / "QvrPro");
    std::ofstream(config / "QvrPro" / "1.0.conf")
        << "[COM%20Settings]\nCIPort=5\nIPAddressByte0=127\n"
           "IPAddressByte1=0\nIPAddressByte2=0\nIPAddressByte3=1\n"
           "IPAddressPort="
        << sim->tcpPort() << "\n\n[LastUsedDateTime]\nDateTime=\"03-05-2002,09:07\"\n";
    const ProgramResult r = runQvrctlWith({"datasets", "get"}, {{"XDG_CONFIG_HOME", config.string()}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "0 0 0 0\n");
}

TEST_F(PanelCli, UploadDriverSendsTheImage)
{
    const auto dir = scratchDir("panelcli-upload");
    // One S2 record at 0x10000: the image's declared length (4) and two more bytes; then the end.
    std::ofstream(dir / "drv.s19") << "S20801000000041122BF\nS9030000FC\n";
    const ProgramResult r = run({"upload-driver", (dir / "drv.s19").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A missing file fails with exit 1 and without the cable advice used for link failures.
    const ProgramResult missing = run({"upload-driver", (dir / "none.s19").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.err, "Unable to open")) << missing.err;
    EXPECT_FALSE(contains(missing.err, "Error C01_4")) << "no cable advice for a missing file";
    // A damaged record is refused whole, before anything reaches the panel, and the file is blamed.
    std::ofstream(dir / "bad.s19") << "S208010000000411225B\nS9030000FC\n";
    const ProgramResult damaged = run({"upload-driver", (dir / "bad.s19").string()});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err,
        (dir / "bad.s19").string()
            + ": line 1: the record's checksum is 0x5B, its bytes give 0xBF\n"
              "The driver image was not uploaded: the file cannot be uploaded as it is (see above). Nothing "
              "was "
              "sent to the panel.\n");
    // Only the first upload reached the simulator, so the damaged file sent nothing; the upload is
    // complete and holds the image bytes.
    const json state = stoppedState();
    ASSERT_EQ(state["uploads"].size(), 1u);
    EXPECT_EQ(state["uploads"][0]["complete"], true);
    EXPECT_EQ(state["uploads"][0]["image"], "00041122");
}

// No simulator runs here. Each case must end with exit 2 from option checking, not exit 1 from a
// failed link; the bare "display" case lacks its message number.
TEST(PanelCliUsage, MalformedLinkOptionsAreUsageErrors)
{
    const std::vector<std::vector<std::string>> cases {
        {"--link", "udp:1.2.3.4:5", "status"},
        {"--link", "tcp:127.0.0.1", "status"},
        {"--link", "serial:/dev/null,baud=1234", "status"},
        {"--link", "serial:/dev/null,parity=mark", "status"},
        {"--checksum", "sum", "status"},
        {"--address", "16:0", "status"},
        {"--address", "1-2", "status"},
        {"--ethernet-pacing", "slow", "status"},
        {"display"},
    };
    for (const auto& arguments : cases)
        EXPECT_EQ(runQvrctlWith(arguments).exitCode, 2) << testing::PrintToString(arguments);
}
