// What the panel holds is never lost for nothing: a project that cannot fit the panel's memory is
// refused before the memory is cleared, and a read back that lost messages is not taken silently.
#include "document/ProjectFlows.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"
#include "tests/support/TestPaths.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

sim::PanelSimConfig panelOf(uint8_t kib)
{
    sim::PanelSimConfig config;
    config.identity.eepromKiB = kib;
    return config;
}

// Four short messages already on the panel.
void preload(TransferWorld& world)
{
    CQVRProApp small;
    for (uint16_t n = 1; n <= 4; ++n)
        small.GetMessages().Add(plainMessage(n, "HELD " + std::to_string(n)));
    TransferToPanel t(small, world.link, world.prompt, world.progress);
    ASSERT_TRUE(t.start({}));
    world.prompt.events.clear();
}

struct SizeCase {
    const char* name;
    uint8_t panelKiB;
    int messages; // of 40 characters each
    bool refused;
};

class TransferMemoryGuard : public testing::TestWithParam<SizeCase> { };

TEST_P(TransferMemoryGuard, AProjectThatCannotFitIsRefusedBeforeTheMemoryIsCleared)
{
    const SizeCase& c = GetParam();
    TransferWorld world(panelOf(c.panelKiB));
    ASSERT_TRUE(world.connect(Wire::Tcp));
    preload(world);
    const auto before = world.panel.memory().messages;
    const uint64_t requestsBefore = world.panel.requestsReceived();

    CQVRProApp project;
    for (int n = 1; n <= c.messages; ++n)
        project.GetMessages().Add(plainMessage(static_cast<uint16_t>(n), std::string(40, 'A')));
    const uint32_t needed = buildPanelProjectImage(project).totalSize();
    TransferToPanel transfer(project, world.link, world.prompt, world.progress);
    EXPECT_EQ(transfer.start({}), !c.refused);
    if (!c.refused) {
        EXPECT_EQ(world.panel.memory().messages.size(), size_t(c.messages));
        return;
    }
    EXPECT_EQ(world.prompt.texts("error"),
        std::vector<std::string> {"The project needs " + std::to_string(needed)
            + " bytes of panel memory, but the panel holds " + std::to_string(c.panelKiB * 1024) + " bytes ("
            + std::to_string(c.panelKiB) + " K).\nNothing was sent and the panel's memory was not cleared."});
    EXPECT_EQ(world.panel.requestsReceived(), requestsBefore + 1); // the status ID alone
    EXPECT_EQ(world.panel.memory().messages, before);
    EXPECT_EQ(transfer.stepsDone(), std::vector<TransferStep> {TransferStep::StatusId});
}

INSTANTIATE_TEST_SUITE_P(Panel, TransferMemoryGuard,
    testing::Values(SizeCase {"FitsEightK", 8, 100, false}, SizeCase {"OverEightK", 8, 200, true},
        SizeCase {"FitsSixteenK", 16, 200, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct IncompleteCase {
    const char* name;
    IncompleteRead policy;
    PromptAnswer answer; // to the question of Ask
    bool saved;
    const char* kind; // of the text shown about the lost message
    const char* after; // the line that follows it
};

class IncompleteReadBack : public testing::TestWithParam<IncompleteCase> { };

// One damaged reply to "read next message" is retried, and the retry moves past a message.
TEST_P(IncompleteReadBack, IsTakenOnlyWhenTheCallerSaysSo)
{
    const IncompleteCase& c = GetParam();
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    preload(world);
    sim::FaultPlan faults;
    faults.corruptReplies = {world.panel.repliesSent() + 2}; // the reply carrying message 1
    world.panel.setFaults(faults);
    world.prompt.answers = {c.answer};

    const auto folder = scratchDir(std::string("read-incomplete-") + c.name);
    CQVRProApp back;
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    ReadOptions options;
    options.incomplete = c.policy;
    EXPECT_EQ(read.start(folder.string() + "/", "back", options), c.saved);
    const std::string lost = "The panel holds 4 messages, but only 3 could be read: 1 message was lost to a "
                             "damaged reply.\n";
    EXPECT_EQ(world.prompt.texts(c.kind), std::vector<std::string> {lost + c.after});
    EXPECT_EQ(std::filesystem::exists(folder / "back.qvr"), c.saved);
    EXPECT_TRUE(read.lastReadIncomplete());
    // What was kept is what was read; it is never called a success.
    EXPECT_EQ(back.GetMessages().GetCount(), c.saved ? 3u : 0u);
    EXPECT_TRUE(world.prompt.texts("info").empty());
}

INSTANTIATE_TEST_SUITE_P(Panel, IncompleteReadBack,
    testing::Values(IncompleteCase {"Fail", IncompleteRead::Fail, PromptAnswer::Yes, false, "error",
                        transfer::kErrReadIncompleteNothingSaved},
        IncompleteCase {"AskDeclined", IncompleteRead::Ask, PromptAnswer::No, false, "yesno",
            transfer::kAskSavePartialRead},
        IncompleteCase {"AskAccepted", IncompleteRead::Ask, PromptAnswer::Yes, true, "yesno",
            transfer::kAskSavePartialRead},
        IncompleteCase {
            "Keep", IncompleteRead::Keep, PromptAnswer::Yes, true, "warn", transfer::kWarnPartialReadSaved}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
