// Backup -> transfer -> verify as one flow against the virtual panel: what the panel ends up
// holding, the backup file, the verdict, the steps as they came, and that nothing is told
// through the prompt in the middle of a run that succeeds.
#include "panelops/TransferWithBackup.h"
#include "document/ProjectFlows.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"
#include "tests/support/TestPaths.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace qvr;
using namespace qvr::test;

namespace {

using Kind = TransferFlowEvent::Kind;

// The panel holds three messages (100-102) before each run; the project sent has five.
constexpr size_t kHeldMessages = 3;
constexpr size_t kSentMessages = 5;
// Replies of a backup of the held project: attributes, one per message, the end, time of day,
// status ID. Replies of the transfer of the five-message project: status ID, clear, attributes,
// one per message, the end, time of day, warm boot.
constexpr uint64_t kBackupReplies = 1 + kHeldMessages + 1 + 1 + 1;
constexpr uint64_t kTransferReplies = 3 + kSentMessages + 3;

struct FlowCase {
    const char* name;
    bool backup;
    bool verify;
    // The faults, given how many replies the panel sent before the run.
    std::function<sim::FaultPlan(uint64_t before)> faults;
    bool cancelWhileSending;
    TransferFlowOutcome outcome;
    bool backupSaved;
    size_t messagesOnPanel; // after the run
    VerifyResult verdict;
    std::vector<Kind> events;
};

sim::FaultPlan none(uint64_t)
{
    return {};
}

// A damaged reply to "read next message" is retried, and the retry moves past a message.
std::function<sim::FaultPlan(uint64_t)> corruptReply(uint64_t afterStart)
{
    return [afterStart](uint64_t before) {
        sim::FaultPlan plan;
        plan.corruptReplies = {before + afterStart};
        return plan;
    };
}

sim::FaultPlan refuseClear(uint64_t)
{
    sim::FaultPlan plan;
    plan.refusals[code::kClearMemory] = 6; // out of memory
    return plan;
}

const std::vector<Kind> kBackupEvents {
    Kind::BackupStep, Kind::BackupStep, Kind::BackupStep, Kind::BackupSaved};
const std::vector<Kind> kTransferEvents(5, Kind::TransferStep);
const std::vector<Kind> kVerifyReadEvents(3, Kind::VerifyStep);

std::vector<Kind> concat(std::initializer_list<std::vector<Kind>> parts)
{
    std::vector<Kind> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const FlowCase kCases[] = {
    {"BackupTransferVerify", true, true, none, false, TransferFlowOutcome::Transferred, true, kSentMessages,
        VerifyResult::Same, concat({kBackupEvents, kTransferEvents, kVerifyReadEvents, {Kind::Verified}})},
    // The backup's second reply is the first message: it is lost, so the backup is no backup.
    {"LostMessageInBackup", true, true, corruptReply(2), false, TransferFlowOutcome::BackupFailed, false,
        kHeldMessages, VerifyResult::NotRun, {Kind::BackupStep, Kind::BackupStep, Kind::BackupStep}},
    {"LostMessageInVerify", false, true, corruptReply(kTransferReplies + 2), false,
        TransferFlowOutcome::VerifyFailed, false, kSentMessages, VerifyResult::Differs,
        concat({kTransferEvents, kVerifyReadEvents, {Kind::VerifyFailed}})},
    {"RefusedClear", true, true, refuseClear, false, TransferFlowOutcome::TransferFailed, true, kHeldMessages,
        VerifyResult::NotRun, concat({kBackupEvents, {Kind::TransferStep}})},
    {"CancelWhileSending", true, true, none, true, TransferFlowOutcome::Cancelled, true, 1,
        VerifyResult::NotRun, concat({kBackupEvents, {Kind::TransferStep, Kind::TransferStep}})},
};

class TransferWithBackupFlow : public testing::TestWithParam<FlowCase> { };

TEST_P(TransferWithBackupFlow, EndsAsItShouldAndTellsEachStep)
{
    const FlowCase& c = GetParam();
    const std::filesystem::path folder = scratchDir(std::string("flow-") + c.name);
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    {
        CQVRProApp held;
        for (uint16_t n = 100; n < 100 + kHeldMessages; ++n)
            held.GetMessages().Add(plainMessage(n, "HELD"));
        ScriptedPrompt quiet;
        ASSERT_TRUE(TransferToPanel(held, world.link, quiet, world.progress).start({}));
        world.progress.texts.clear();
    }
    fillProject(world.app);
    world.panel.setFaults(c.faults(world.panel.repliesSent()));
    if (c.cancelWhileSending) {
        world.progress.cancelWhen = [&] {
            return std::any_of(world.progress.texts.begin(), world.progress.texts.end(),
                [](const std::string& t) { return t.rfind("Sending Message ...2 of", 0) == 0; });
        };
    }

    TransferWithBackupOptions options;
    if (c.backup)
        options.backup = TransferWithBackupOptions::Backup {folder.string() + "/", "before"};
    options.verify = c.verify;
    std::vector<TransferFlowEvent> events;
    options.onEvent = [&](const TransferFlowEvent& e) { events.push_back(e); };
    TransferModeMemory modes;
    modes.remember(TransferMode::Tape);
    const TransferWithBackupResult result
        = TransferWithBackup(world.app, world.link, world.prompt, world.progress).run(options, &modes);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.verify, c.verdict);
    std::vector<Kind> kinds;
    for (const auto& e : events)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, c.events);
    EXPECT_EQ(world.panel.memory().messages.size(), c.messagesOnPanel);
    const std::filesystem::path backupFile = folder / "before.qvr";
    EXPECT_EQ(std::filesystem::exists(backupFile), c.backupSaved);
    EXPECT_EQ(result.backupPath, c.backupSaved ? backupFile.string() : "");
    if (c.backupSaved) {
        CQVRProApp backup;
        backup.SetFolder(folder.string() + "/");
        backup.SetFileName("before.qvr");
        ScriptedPrompt loading;
        ASSERT_TRUE(LoadProject(backup, false, loading));
        EXPECT_EQ(backup.GetMessages().GetCount(), kHeldMessages);
        EXPECT_NE(backup.GetMessages().PeekByNumber(100), nullptr);
    }
    // The mode is remembered once the project reached the panel.
    EXPECT_EQ(modes.lastSuccessful() == TransferMode::ComputerInterface, c.messagesOnPanel == kSentMessages);

    if (result.ok()) {
        // Nothing was told in the middle: the summary says it all, once, at the end.
        EXPECT_TRUE(world.prompt.events.empty()) << world.prompt.texts().front();
        EXPECT_EQ(result.summary,
            (std::vector<std::string> {transfer::kTransferSucceeded, "Backup saved as " + backupFile.string(),
                "Verification: the panel holds the project as it was sent."}));
        EXPECT_EQ(result.failedStatus, 0u);
        return;
    }
    // The transfer's success is still news after a failed verification; nothing else is.
    EXPECT_EQ(result.summary,
        c.outcome == TransferFlowOutcome::VerifyFailed
            ? std::vector<std::string> {transfer::kTransferSucceeded}
            : std::vector<std::string> {});
    const auto told = world.prompt.texts();
    ASSERT_FALSE(told.empty());
    switch (c.outcome) {
    case TransferFlowOutcome::BackupFailed:
        EXPECT_EQ(told.back(),
            "No backup was taken, so nothing was transferred: the panel still holds its project.");
        EXPECT_EQ(world.panel.memory().warmBoots, 1u); // only the preload's
        break;
    case TransferFlowOutcome::VerifyFailed:
        ASSERT_TRUE(result.difference.has_value());
        EXPECT_EQ(told.back(), "Verification failed: " + *result.difference);
        break;
    case TransferFlowOutcome::TransferFailed:
        EXPECT_EQ(result.failedStatus, 6u);
        EXPECT_EQ(told.back(), transfer::kErrClearing);
        EXPECT_EQ(result.stepsDone, std::vector<TransferStep> {TransferStep::StatusId});
        break;
    case TransferFlowOutcome::Cancelled:
        EXPECT_EQ(result.failedStatus, status::kAborted);
        EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& t) {
            return t.rfind("Error C04_21", 0) == 0;
        })) << told.back();
        break;
    case TransferFlowOutcome::Transferred:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Flow, TransferWithBackupFlow, testing::ValuesIn(kCases),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A backup that stores another checksum kind than the link talked says so, so that whoever
// restores it knows which kind to send it with.
TEST(TransferWithBackupNotes, BackupNamesAChecksumKindTheLinkDidNotTalk)
{
    const std::filesystem::path folder = scratchDir("flow-checksum");
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app); // stores CRC, which the panel's numbering brings back as XOR
    TransferWithBackupOptions options;
    options.backup = TransferWithBackupOptions::Backup {folder.string() + "/", "before"};
    ScriptedPrompt quiet;
    ASSERT_TRUE(TransferToPanel(world.app, world.link, quiet, world.progress).start({}));

    const TransferWithBackupResult result
        = TransferWithBackup(world.app, world.link, world.prompt, world.progress).run(options);
    ASSERT_TRUE(result.ok());
    ASSERT_TRUE(result.backupChecksumNote.has_value());
    EXPECT_EQ(*result.backupChecksumNote,
        "The project read stores the checksum kind XOR, but this panel answered with CRC.");
    EXPECT_EQ(result.verify, VerifyResult::NotRun);
    EXPECT_EQ(result.summary,
        (std::vector<std::string> {
            transfer::kTransferSucceeded, "Backup saved as " + (folder / "before.qvr").string()}));
}

} // namespace
