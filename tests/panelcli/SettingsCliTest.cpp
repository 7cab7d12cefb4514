// qvrctl settings: set, then show, then used by a link command against qvrpanel-sim, with the
// settings file in a scratch folder; the values the window keeps beside them stay as they were;
// the options and the QVRCTL_* variables come before the settings.
#include "tests/support/RunProgram.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

using namespace qvr::test;
using nlohmann::json;

namespace {

// Reads the whole file into one string, so a test can compare the settings file byte for byte
// before and after a command.
std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string firstLine(const std::string& text)
{
    // With no newline, find returns npos and substr keeps the whole text, so a one-line message
    // comes back unchanged.
    return text.substr(0, text.find('\n'));
}

// A loopback port that the panels' range (10000-10999) holds and nothing uses now.
uint16_t freePanelPort()
{
    // Tries each of the 1000 ports at most once. The start depends on the process ID, so test
    // processes running side by side begin at different ports, and the modulo keeps the search
    // inside 10000-10999. For ID 12345 the first try is 10345, then 10346 up to 10999, then it
    // wraps to 10000.
    for (int i = 0; i < 1000; ++i) {
        const auto port = static_cast<uint16_t>(10000 + (::getpid() + i) % 1000);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A successful bind shows that nothing holds the port at this moment. The socket is closed
        // at once so that the caller can hand the port to the simulator.
        const bool free = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (free)
            return port;
    }
    // Zero means all 1000 binds failed; SetUp stops the test on it.
    return 0;
}

class SettingsCli : public testing::Test {
protected:
    void SetUp() override
    {
        config = scratchDir("settingscli-config");
        port = freePanelPort();
        ASSERT_NE(port, 0);
        // The simulator listens on the chosen port with the xor checksum and address 0:1. The
        // settings and options in the tests must match these for a command to reach it.
        sim.emplace(std::vector<std::string> {
            "--tcp", "127.0.0.1:" + std::to_string(port), "--checksum", "xor", "--address", "0:1"});
        ASSERT_TRUE(sim->ready());
    }

    // qvrctl with the settings in the scratch folder and time-outs of milliseconds.
    ProgramResult run(const std::vector<std::string>& arguments, std::map<std::string, std::string> env = {})
    {
        // emplace leaves a key the caller already gave untouched, so a test can still override
        // either variable; these two are only defaults.
        env.emplace("XDG_CONFIG_HOME", config.string());
        env.emplace("QVRCTL_TICK_MS", "2");
        return runQvrctl(arguments, env);
    }

    // The settings file sits under XDG_CONFIG_HOME, so qvrctl reads and writes only inside the
    // scratch folder.
    std::filesystem::path file() const { return config / "QvrPro" / "1.0.conf"; }

    std::filesystem::path config;
    uint16_t port = 0;
    std::optional<SimProcess> sim;
};

} // namespace

TEST_F(SettingsCli, SetThenShowThenUsedByALinkCommandKeepingTheWindowsValues)
{
    // What the window saved before: its placement, its toolbar layout, its project folder.
    std::filesystem::create_directories(file().parent_path());
    // The toolbar State value is written as raw escaped text; the check at the end looks for it
    // character for character.
    const std::string windowValues
        = "[PathToProjectFolder]\nPath=/srv/projects/\n\n"
          "[QVRPro%20ToolBarPos]\nState=@ByteArray(\\0\\0\\0\\xff\\0\\0\\0\\0\\xfd)\n\n"
          "[WindowPlacement]\nNormalLeft=10\nNormalTop=20\nShowState=1\n";
    std::ofstream(file()) << windowValues;

    // One set command takes several KEY=VALUE pairs. These point qvrctl at the simulator with the
    // same checksum and address it was started with.
    const ProgramResult set = run({"settings", "set", "ci.port=ethernet", "ethernet.address=127.0.0.1",
        "ethernet.port=" + std::to_string(port), "ci.checksum=xor", "address=0:1", "ethernet.pacing=fast",
        "com2.device=/dev/ttyUSB1"});
    ASSERT_EQ(set.exitCode, 0) << set.err;

    const ProgramResult show = run({"settings", "show", "--json"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    const json settings = json::parse(show.out)["settings"];
    EXPECT_EQ(settings["ci.port"], "ethernet");
    EXPECT_EQ(settings["ethernet.address"], "127.0.0.1");
    // The port comes back as a JSON number, not a string, so it is compared with the integer.
    EXPECT_EQ(settings["ethernet.port"], port);
    EXPECT_EQ(settings["ethernet.pacing"], "fast");
    EXPECT_EQ(settings["com2.device"], "/dev/ttyUSB1");
    // com1.device was never set, so this is the value show reports for an absent key.
    EXPECT_EQ(settings["com1.device"], "/dev/ttyS0");
    const ProgramResult text = run({"settings", "show"});
    // The newlines on both sides make this match a whole line of the plain text form, not part of
    // a longer key or value.
    EXPECT_NE(text.out.find("\nci.checksum=xor\n"), std::string::npos) << text.out;

    // No link option: the settings reach the panel.
    const ProgramResult datasets = run({"datasets", "get"});
    ASSERT_EQ(datasets.exitCode, 0) << datasets.err;
    // Four dataset values, all zero, read from a simulator that has had none written.
    EXPECT_EQ(datasets.out, "0 0 0 0\n");

    // Every value the window keeps is still there, as it was written.
    const std::string after = slurp(file());
    for (const char* kept : {"[PathToProjectFolder]\nPath=/srv/projects/\n",
             "State=@ByteArray(\\0\\0\\0\\xff\\0\\0\\0\\0\\xfd)\n",
             "NormalLeft=10\nNormalTop=20\nShowState=1\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept << " in\n" << after;
    // The new values go into their own section, whose name stores the space as %20, like the
    // window's toolbar section.
    EXPECT_NE(after.find("[COM%20Settings]\n"), std::string::npos) << after;
    // ci.port=ethernet is stored as this flag.
    EXPECT_NE(after.find("IsComModeEthernet=1\n"), std::string::npos) << after;
}

TEST_F(SettingsCli, OptionsThenVariablesThenSettings)
{
    // The settings point at the panel with a wrong address and checksum kind.
    ASSERT_EQ(run({"settings", "set", "ci.port=ethernet", "ethernet.address=127.0.0.1",
                      "ethernet.port=" + std::to_string(port), "ci.checksum=crc", "address=3:3"})
                  .exitCode,
        0);
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::map<std::string, std::string> env;
        int exitCode;
    };
    // freePanelPort starts from the same process-ID port as in SetUp, and the simulator now holds
    // that port, so a different port with nothing listening is returned. A link to it cannot
    // connect.
    const std::string otherPort = "tcp:127.0.0.1:" + std::to_string(freePanelPort());
    // Exit 1 means the command ran but the panel did not answer. Each row shows which source wins
    // by whether xor and 0:1 reach the simulator. For example, "options over the variables" fails
    // because --address 3:3 beats QVRCTL_ADDRESS=0:1.
    const std::vector<Case> cases = {
        {"the settings alone", {}, {}, 1},
        {"variables over the settings", {}, {{"QVRCTL_ADDRESS", "0:1"}, {"QVRCTL_CHECKSUM", "xor"}}, 0},
        {"options over the settings", {"--address", "0:1", "--checksum", "xor"}, {}, 0},
        {"options over the variables", {"--address", "3:3"},
            {{"QVRCTL_ADDRESS", "0:1"}, {"QVRCTL_CHECKSUM", "xor"}}, 1},
        {"QVRCTL_LINK over the settings' address", {"--address", "0:1", "--checksum", "xor"},
            {{"QVRCTL_LINK", otherPort}}, 1},
        {"--link over QVRCTL_LINK", {"--link", sim->tcpLink(), "--address", "0:1", "--checksum", "xor"},
            {{"QVRCTL_LINK", otherPort}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.options;
        // The options go before the command words, so each run is "[options] datasets get".
        arguments.insert(arguments.end(), {"datasets", "get"});
        const ProgramResult r = run(arguments, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    }
    const ProgramResult bad = run({"datasets", "get"}, {{"QVRCTL_CHECKSUM", "md5"}});
    // An unusable value in a variable gives exit 2, like a bad setting, not the 1 of a failed
    // link.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(firstLine(bad.err), "qvrctl: QVRCTL_CHECKSUM must be none, crc or xor");
    const ProgramResult badLink = run({"datasets", "get"}, {{"QVRCTL_LINK", "usb:1"}});
    EXPECT_EQ(badLink.exitCode, 2);
    // rfind with start 0 matches only at the beginning, so this checks that the message starts
    // with the variable and its quoted value, whatever reason follows.
    EXPECT_EQ(firstLine(badLink.err).rfind("qvrctl: QVRCTL_LINK=\"usb:1\": ", 0), 0u) << badLink.err;
}

TEST_F(SettingsCli, ABadKeyOrValueChangesNothing)
{
    // The panel's faster rates are taken as everywhere else (the link options, the windows).
    ASSERT_EQ(run({"settings", "set", "ci.baud=38400"}).exitCode, 0);
    EXPECT_EQ(json::parse(run({"settings", "show", "--json"}).out)["settings"]["ci.baud"], 38400);
    // The snapshot is taken after a valid set, so the cases are measured against a file that
    // already holds values.
    ASSERT_EQ(run({"settings", "set", "ci.baud=4800"}).exitCode, 0);
    const std::string before = slurp(file());
    struct Case {
        std::string assignment;
        std::string firstLine;
    };
    // Each row gives a rejected assignment and the start of the first error line. The longer
    // messages go on to list every key or allowed value, which the prefix leaves out.
    const std::vector<Case> cases = {
        {"colour=red", "qvrctl: \"colour\" is not a setting; the keys are address, ci.port, ci.baud,"},
        {"ci.port", "qvrctl: \"ci.port\" is not KEY=VALUE; the keys are address,"},
        {"ci.port=com5", "qvrctl: ci.port: \"com5\" is not com1, com2, com3, com4 or ethernet"},
        {"ci.baud=14400",
            "qvrctl: ci.baud: \"14400\" is not 300, 600, 1200, 2400, 4800, 9600, 19200 or 38400"},
        {"ci.stop-bits=1.5", "qvrctl: ci.stop-bits: \"1.5\" is not 1 or 2"},
        {"address=16:1", "qvrctl: address: \"16:1\" is not GROUP:UNIT, group 0-15 and unit 0-4095"},
        {"ethernet.address=0.0.0.0",
            "qvrctl: ethernet.address: \"0.0.0.0\" is not an IPv4 address A.B.C.D other"},
        {"ethernet.address=10.0.0", "qvrctl: ethernet.address: \"10.0.0\" is not an IPv4 address"},
        {"ethernet.port=9999", "qvrctl: ethernet.port: \"9999\" is not 10000-10999"},
        {"com1.device=ttyUSB0", "qvrctl: com1.device: \"ttyUSB0\" is not an absolute device path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // A valid assignment before the bad one is not written either.
        const ProgramResult r = run({"settings", "set", "ci.parity=even", c.assignment});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(firstLine(r.err).rfind(c.firstLine, 0), 0u) << r.err;
    }
    // After all ten rejected commands the file is still byte for byte what it was, with no
    // ci.parity in it.
    EXPECT_EQ(slurp(file()), before);
    // ci.baud still reads the 4800 set before the snapshot.
    EXPECT_EQ(json::parse(run({"settings", "show", "--json"}).out)["settings"]["ci.baud"], 4800);
}
