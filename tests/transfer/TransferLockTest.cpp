// A transfer holds its panel for its whole length: the serial port stays open and locked between
// its requests (another program cannot take it between two exchanges), and the target's lock
// refuses a second operation on the same panel from this computer. Both are given back after a
// success, a failure and a cancel.
#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/SerialTransport.h"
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

TEST(TransferLock, ASecondOperationOnTheSamePanelIsRefusedAsInUse)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    const PanelLinkSettings& s = world.link.settings();
    TargetLock other;
    ASSERT_TRUE(other.acquire(tcpTarget(s.ethernet.addressText, s.ethernet.tcpPort)));

    TransferToPanel refused(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(refused.start({}));
    const std::string shown = world.link.statusText(status::kPortConflict);
    EXPECT_NE(shown.find("The panel at " + s.ethernet.addressText + ":" + std::to_string(s.ethernet.tcpPort)
                  + " is in use by another operation on this computer (process " + std::to_string(::getpid())
                  + ")"),
        std::string::npos)
        << shown;
    EXPECT_EQ(world.prompt.texts("error").front(), shown);
    EXPECT_EQ(world.panel.requestsReceived(), 0u);

    other.release();
    TransferToPanel allowed(world.app, world.link, world.prompt, world.progress);
    EXPECT_TRUE(allowed.start({}));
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
