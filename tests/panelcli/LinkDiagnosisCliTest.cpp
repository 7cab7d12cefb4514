// Links by host name and the line qvrctl adds after the system's text when a link fails: what
// the connection or the line showed, and what to change.
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

namespace {

using namespace qvr::test;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Runs qvrctl status with an explicit checksum and address. The defaults are the ones kSimArgs
// gives the simulator, and QVRCTL_TICK_MS of 2 shrinks the link's time-outs.
ProgramResult status(
    const std::string& link, const std::string& checksum = "xor", const std::string& address = "0:1")
{
    return runQvrctl(
        {"--link", link, "--checksum", checksum, "--address", address, "status"}, {{"QVRCTL_TICK_MS", "2"}});
}

const std::vector<std::string> kSimArgs {"--checksum", "xor", "--address", "0:1"};

TEST(LinkByHostName, LocalhostAndIpv6LoopbackReachTheSimulator)
{
    SimProcess sim(kSimArgs);
    ASSERT_TRUE(sim.ready());
    const ProgramResult byName = status("tcp:localhost:" + std::to_string(sim.tcpPort()));
    EXPECT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_TRUE(contains(byName.out, "Device Type: ")) << byName.out;

    // A second simulator is given a TCP listener on the IPv6 loopback at port 0. If it cannot get
    // ready, the test is skipped rather than failed.
    std::vector<std::string> v6 = kSimArgs;
    v6.insert(v6.end(), {"--tcp", "[::1]:0"});
    SimProcess sim6(v6);
    if (!sim6.ready())
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    const ProgramResult r = status("tcp:[::1]:" + std::to_string(sim6.tcpPort()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The simulator is stopped after its port is read, so that port is known and closed. An
// unresolvable host name and a refused connection must each produce their own detail line.
TEST(LinkByHostName, EachConnectFailureIsToldApart)
{
    SimProcess sim(kSimArgs);
    ASSERT_TRUE(sim.ready());
    const std::string port = std::to_string(sim.tcpPort());
    sim.stop();
    struct Case {
        std::string link;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"tcp:nosuch.invalid:" + port, "The host name \"nosuch.invalid\" was not found"},
        {"tcp:127.0.0.1:" + port, "The connection to 127.0.0.1 port " + port + " was refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const ProgramResult r = status(c.link);
        EXPECT_EQ(r.exitCode, 1);
        // The system's text first, then the one line that says why.
        EXPECT_EQ(r.err.rfind("Error C05_06: Error in transmitting data.", 0), 0u) << r.err;
        // Takes the text after the first newline. If err has no newline, npos + 1 wraps to 0 and
        // the whole text is tested.
        const auto second = r.err.substr(r.err.find('\n') + 1);
        EXPECT_EQ(second.rfind(c.detail, 0), 0u) << r.err;
    }
}

// Covers three ways a reachable simulator fails to answer usefully: a checksum kind it does not
// use, an address it does not have, and replies whose checksums --corrupt-checksum damages.
TEST(LinkDiagnosis, SaysWhatTheLineShowedAndWhatToChange)
{
    struct Case {
        const char* name;
        std::vector<std::string> simExtra;
        std::string checksum;
        std::string address;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"wrong checksum kind", {}, "crc", "0:1",
            "The panel's interface took the connection but nothing came back (3 attempts): the panel may "
            "have "
            "another address than 0:1 or another checksum kind than crc."},
        {"wrong address", {}, "xor", "2:5",
            "The panel's interface took the connection but nothing came back (3 attempts): the panel may "
            "have "
            "another address than 2:5 or another checksum kind than xor."},
        {"damaged replies", {"--corrupt-checksum", "1,2,3"}, "xor", "0:1",
            "Replies arrived with bad checksums (3 attempts): the line is noisy or damages bytes; check the "
            "cable, its shield and the baud rate."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> simArgs = kSimArgs;
        simArgs.insert(simArgs.end(), c.simExtra.begin(), c.simExtra.end());
        SimProcess sim(simArgs);
        ASSERT_TRUE(sim.ready());
        const ProgramResult r = status(sim.tcpLink(), c.checksum, c.address);
        EXPECT_EQ(r.exitCode, 1);
        // The diagnosis must follow the system text, which ends in a period, and be followed by a
        // blank line before the link settings.
        EXPECT_TRUE(contains(r.err, ".\n" + c.line + "\n\nLink settings used: ")) << r.err;
    }
}

} // namespace

namespace {

// With a 300 ms reply delay, the default time-out fails (exit 1) and --timeout 2 succeeds.
// --timeout 0 is refused as a usage error (exit 2).
TEST(LinkTimeout, ASlowPanelIsReachedWithALongerReplyTimeOut)
{
    // The protocol's time-outs are shrunk to milliseconds here; the panel takes 300 ms.
    SimProcess sim({"--checksum", "xor", "--address", "0:1", "--delay-ms", "300"});
    ASSERT_TRUE(sim.ready());
    EXPECT_EQ(status(sim.tcpLink()).exitCode, 1);
    const ProgramResult r = runQvrctl(
        {"--link", sim.tcpLink(), "--checksum", "xor", "--address", "0:1", "--timeout", "2", "status"},
        {{"QVRCTL_TICK_MS", "2"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(runQvrctl({"--link", sim.tcpLink(), "--timeout", "0", "status"}).exitCode, 2);
}

} // namespace
