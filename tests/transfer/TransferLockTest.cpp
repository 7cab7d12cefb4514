// A transfer holds its panel for its whole length: the serial port stays open and locked between
// its requests (another program cannot take it between two exchanges), and the target's lock
// refuses a second operation on the same panel from this computer. Both are given back after a
// success, a failure and a cancel.
#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/SerialTransport.h"
#include "panelops/PeerLocks.h"
#include "panelops/TargetLock.h"
#include "panelops/TransferToPanel.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <unistd.h>

using namespace qvr;
using namespace qvr::test;

namespace {

// What a second program sees when it reaches for the port and the panel.
struct Reach {
    bool portOpened = false;
    bool targetLocked = false;
};

Reach reachFor(const std::string& device)
{
    Reach reach;
    SerialTransport port;
    PortOpenFailure failure;
    reach.portOpened = port.open(device, SerialLineSettings {}, failure) == status::kSuccess;
    TargetLock lock;
    reach.targetLocked = lock.acquire(serialTarget(device));
    return reach;
}

struct Ending {
    const char* name;
    bool cancel;
    std::set<uint64_t> dropped;
    bool succeeds;
};

class TransferLock : public testing::TestWithParam<Ending> { };

TEST_P(TransferLock, PortAndPanelHeldThroughoutAndGivenBackAfterwards)
{
    const Ending& c = GetParam();
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Pty));
    fillProject(world.app);
    const std::string device = world.link.comPortDevice(1);
    sim::FaultPlan faults;
    faults.dropRequests = c.dropped;
    world.panel.setFaults(faults);

    std::atomic<int> sent {0};
    std::vector<Reach> during;
    std::mutex duringMutex;
    world.link.setTraceHook([&](const TraceEvent& e) {
        if (e.direction != TraceDirection::Sent)
            return;
        // Between two exchanges of the transfer: the second and the fifth request.
        const int n = ++sent;
        if (n == 2 || n == 5) {
            const Reach reach = reachFor(device);
            std::lock_guard<std::mutex> lock(duringMutex);
            during.push_back(reach);
        }
    });
    world.progress.cancelWhen = [&] { return c.cancel && sent >= 5; };

    TransferToPanel transfer(world.app, world.link, world.prompt, world.progress);
    EXPECT_EQ(transfer.start({}), c.succeeds);
    ASSERT_EQ(during.size(), 2u);
    for (const Reach& reach : during) {
        EXPECT_FALSE(reach.portOpened);
        EXPECT_FALSE(reach.targetLocked);
    }
    const Reach after = reachFor(device);
    EXPECT_TRUE(after.portOpened);
    EXPECT_TRUE(after.targetLocked);
}

INSTANTIATE_TEST_SUITE_P(Endings, TransferLock,
    testing::Values(Ending {"Success", false, {}, true}, Ending {"Failure", false, {6, 7, 8}, false},
        Ending {"Cancel", true, {}, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Another operation holds the panel through one spelling of its host; this one uses another.
struct Spelling {
    const char* name;
    const char* held;
    const char* used;
};

class TcpPanelLock : public testing::TestWithParam<Spelling> { };

ResolveResult resolved(const std::string& host, uint16_t port)
{
    return resolveHost(unbracketedHost(host), port, Clock::now() + std::chrono::seconds(5), nullptr);
}

TEST_P(TcpPanelLock, EverySpellingOfOnePanelIsOneTarget)
{
    const Spelling& c = GetParam();
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    const uint16_t port = world.link.settings().ethernet.tcpPort;
    const ResolveResult held = resolved(c.held, port);
    const ResolveResult used = resolved(c.used, port);
    if (held.outcome != ResolveResult::Outcome::Ok || used.outcome != ResolveResult::Outcome::Ok)
        GTEST_SKIP() << c.held << " or " << c.used << " does not resolve on this machine";
    // The other operation: in this process, as a second link would be (a lock held by another
    // process is the same file lock).
    PeerLocks other;
    other.enable(c.held);
    for (const ResolvedAddress& a : held.addresses)
        ASSERT_TRUE(other.admit(a));

    world.link.settings().ethernet.addressText = c.used;
    TransferToPanel refused(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(refused.start({}));
    EXPECT_EQ(world.link.lastStatus(), status::kPortConflict);
    const std::string shown = world.link.statusText(status::kPortConflict);
    EXPECT_NE(shown.find("The panel at " + hostForDisplay(unbracketedHost(c.used)) + ":"
                  + std::to_string(port) + " is in use by another operation on this computer (process "
                  + std::to_string(::getpid()) + ")"),
        std::string::npos)
        << shown;
    EXPECT_EQ(world.prompt.texts("error").front(), shown);
    EXPECT_EQ(world.panel.requestsReceived(), 0u);

    // Given back, the panel is free again: through the address it listens on.
    other.disable();
    world.link.settings().ethernet.addressText = "127.0.0.1";
    TransferToPanel allowed(world.app, world.link, world.prompt, world.progress);
    EXPECT_TRUE(allowed.start({}));
}

INSTANTIATE_TEST_SUITE_P(Spellings, TcpPanelLock,
    testing::Values(Spelling {"SameAddress", "127.0.0.1", "127.0.0.1"},
        Spelling {"NameThenAddress", "127.0.0.1", "localhost"},
        Spelling {"AddressThenName", "localhost", "127.0.0.1"},
        Spelling {"TrailingDot", "127.0.0.1", "localhost."}, Spelling {"Ipv6Loopback", "127.0.0.1", "::1"},
        Spelling {"BracketedIpv6", "::1", "[::1]"},
        Spelling {"OtherLoopbackAddress", "127.0.0.2", "127.0.0.1"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The key of a peer: loopback of either family is one host, an IPv4 address mapped into IPv6 is
// that address, the port is part of it.
TEST(PeerTarget, NamesTheResolvedAddress)
{
    struct Case {
        const char* address;
        uint16_t port;
        const char* target;
    };
    const Case cases[] = {
        {"127.0.0.1", 10000, "tcp loopback:10000"},
        {"127.1.2.3", 10000, "tcp loopback:10000"},
        {"::1", 10000, "tcp loopback:10000"},
        {"::ffff:127.0.0.1", 10000, "tcp loopback:10000"},
        {"192.0.2.7", 502, "tcp 192.0.2.7:502"},
        {"::ffff:192.0.2.7", 502, "tcp 192.0.2.7:502"},
        {"2001:db8::7", 502, "tcp 2001:db8::7:502"},
        {"192.0.2.7", 503, "tcp 192.0.2.7:503"},
    };
    for (const Case& c : cases) {
        const ResolveResult r = resolved(c.address, c.port);
        ASSERT_EQ(r.outcome, ResolveResult::Outcome::Ok) << c.address;
        EXPECT_EQ(peerTarget(r.addresses.front()), c.target) << c.address;
    }
}

TEST(TargetLockNames, AliasesOfOnePortShareItsLock)
{
    const auto dir
        = std::filesystem::temp_directory_path() / ("qvr-lock-alias-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ttyFAKE0").put('x');
    std::filesystem::create_symlink(dir / "ttyFAKE0", dir / "by-id-adapter");
    TargetLock first;
    TargetLock alias;
    EXPECT_TRUE(first.acquire(serialTarget((dir / "ttyFAKE0").string())));
    EXPECT_FALSE(alias.acquire(serialTarget((dir / "by-id-adapter").string())));
    first.release();
    EXPECT_TRUE(alias.acquire(serialTarget((dir / "by-id-adapter").string())));
    std::filesystem::remove_all(dir);
}

} // namespace
