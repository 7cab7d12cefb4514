// A transfer that cannot go on stops at the failing step with that step's texts; refusals
// before the panel is touched; Cancel during a transfer.
#include "linkcomm/ProtocolCodes.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

using Steps = std::vector<TransferStep>;

// One failing-step case: the fault given to the panel and what must be seen afterwards. done lists
// the steps finished before the failure.
struct FailingStep {
    const char* name;
    sim::FaultPlan faults;
    uint32_t status; // what the link reports first
    const char* message; // the step's own message (nullptr: none)
    const char* statusLine; // the status line left behind
    Steps done;
};

// The code the panel answers with in every refusal case. The same number is the status expected
// first, because the link reports a refusal with the panel's code.
constexpr uint8_t kOutOfMemory = 6;

// The panel answers every request with protocol code `code` with kOutOfMemory, and behaves
// normally otherwise.
sim::FaultPlan refuse(uint8_t code)
{
    sim::FaultPlan plan;
    plan.refusals[code] = kOutOfMemory;
    return plan;
}

// The panel ignores the requests with these sequence numbers. Retries take numbers of their own,
// so drop({4, 5, 6}) covers the first message request and both of its retries, and that message
// times out.
sim::FaultPlan drop(std::set<uint64_t> requests)
{
    sim::FaultPlan plan;
    plan.dropRequests = std::move(requests);
    return plan;
}

// Requests of the five-message project: 1 status ID, 2 clear, 3 attributes, 4-8 messages, 9 end,
// 10 time of day, 11 warm boot. A dropped request is tried three times in all.
const FailingStep kFailingSteps[] = {
    {"StatusId", refuse(code::kStatusId), kOutOfMemory, transfer::kErrGettingInfo,
        transfer::kStatusErrGettingInfo, {}},
    {"ClearMemory", refuse(code::kClearMemory), kOutOfMemory, transfer::kErrClearing, transfer::kErrClearing,
        {TransferStep::StatusId}},
    {"Attributes", refuse(code::kWriteRecord), kOutOfMemory, transfer::kErrSendingAttributes,
        transfer::kStatusSendingAttributes, {TransferStep::StatusId}},
    {"FirstMessage", drop({4, 5, 6}), status::kTimeOut, transfer::kErrSendingMessage,
        transfer::kErrSendingMessages, {TransferStep::StatusId, TransferStep::SystemAttributes}},
    {"EndRecord", drop({9, 10, 11}), status::kTimeOut, transfer::kErrSendingMessages,
        transfer::kStatusErrSendingEnd,
        {TransferStep::StatusId, TransferStep::SystemAttributes, TransferStep::Messages}},
    {"TimeOfDay", refuse(code::kWriteTimeOfDay), kOutOfMemory, transfer::kErrSendingTimeOfDay,
        transfer::kErrSendingTimeOfDay,
        {TransferStep::StatusId, TransferStep::SystemAttributes, TransferStep::Messages}},
    {"WarmBoot", refuse(code::kWarmBoot), kOutOfMemory, nullptr, transfer::kStatusErrWarmBoot,
        {TransferStep::StatusId, TransferStep::SystemAttributes, TransferStep::Messages,
            TransferStep::TimeOfDay}},
};

// Each case in kFailingSteps runs as a separate test named after its name field.
class TransferFailure : public testing::TestWithParam<FailingStep> { };

TEST_P(TransferFailure, StopsWithTheStatusMessageAndTheStepsOwnTexts)
{
    const FailingStep& c = GetParam();
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    // Faults are set after connect and before start, so they apply to the whole transfer.
    world.panel.setFaults(c.faults);
    TransferModeMemory modes;
    // Tape is remembered beforehand so that it staying unchanged shows the failed run recorded
    // nothing.
    modes.remember(TransferMode::Tape);
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(t.start({}, &modes));

    // The first text shown is the link's text for the status reported, followed by the step's
    // message if it has one. The WarmBoot case has none.
    std::vector<std::string> expected {world.link.statusText(c.status)};
    if (c.message != nullptr)
        expected.push_back(c.message);
    EXPECT_EQ(world.prompt.texts(), expected);
    EXPECT_EQ(world.progress.texts.back(), c.statusLine);
    // Steps finished before the failure only. Clearing is not a TransferStep, so the ClearMemory
    // and Attributes cases both list only StatusId.
    EXPECT_EQ(t.stepsDone(), c.done);
    // Every case either stops before the warm boot or has it refused, so none is counted.
    EXPECT_EQ(world.panel.memory().warmBoots, 0u);
    EXPECT_EQ(modes.lastSuccessful(), TransferMode::Tape); // a failure remembers nothing
}

INSTANTIATE_TEST_SUITE_P(Steps, TransferFailure, testing::ValuesIn(kFailingSteps),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// A QVRA master is refused before any request is sent. Its only text is the tape-only notice.
TEST(TransferRefusal, QvraMasterInComputerInterfaceModeNeverOpensTheLink)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    world.app.GetHeader().SetMasterModel(UNITTYPE_QVRA, 0);
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(t.start({}));
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {transfer::kQvraTapeOnly});
    EXPECT_EQ(world.panel.requestsReceived(), 0u);
}

TEST(TransferRefusal, MessageTooLongForOneRecordIsRefusedBeforeThePanelIsCleared)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    // A 240-character text does not fit in one record. The check runs before any request, so the
    // panel is not cleared.
    world.app.GetMessages().Add(plainMessage(77, std::string(240, 'A')));
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(t.start({}));
    const auto errors = world.prompt.texts("error");
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 checks that the error begins with this prefix; the rest of the text is
    // not compared.
    EXPECT_EQ(errors[0].rfind("Message 77 cannot be sent to the panel", 0), 0u) << errors[0];
    EXPECT_EQ(world.panel.requestsReceived(), 0u);
}

TEST(TransferNotices, DataLoggingProjectEndsWithTheRestartNotice)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    // With data logging on, the restart notice follows the success notice, in that order.
    world.app.GetSystemAttributes().dataLogging = true;
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    EXPECT_TRUE(t.start({}));
    EXPECT_EQ(world.prompt.texts("info"),
        (std::vector<std::string> {transfer::kTransferSucceeded, transfer::kDataLogRestart}));
}

TEST(TransferCancel, CancelDuringAMessageAbortsItAndTheNextTransferRunsNormally)
{
    sim::PanelSimConfig config;
    // The delay keeps each request in flight long enough for the wait for its reply to check for
    // Cancel.
    config.faults.delayMs = 30; // each request is still running when Cancel is looked at
    TransferWorld world(config);
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    // Cancel is pressed while message 3 is on its way: the look before the request passes,
    // the wait for its reply sees it.
    int looksAfterMessage3 = 0;
    // The counter only advances once the message-3 text has been seen, because && short-circuits.
    // The first check after that returns false and every later one returns true.
    world.progress.cancelWhen
        = [&] { return world.progress.saw("Sending Message ...3 of 5") && ++looksAfterMessage3 > 1; };
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(t.start({}));
    // The cancel is told once, not again as a failure of the step.
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {world.link.statusText(status::kAborted)});
    EXPECT_EQ(world.link.lastStatus(), status::kAborted);
    EXPECT_TRUE(world.progress.saw(world.link.statusText(status::kAborted)));
    const sim::PanelMemory memory = world.panel.memory();
    // Message 3 may or may not have been stored before the abort, so up to three messages can be
    // present.
    EXPECT_LE(memory.messages.size(), 3u);
    EXPECT_FALSE(memory.endRecordSeen);
    EXPECT_EQ(memory.warmBoots, 0u);

    // The same TransferToPanel object is started again after the cancel, with Cancel switched off
    // and the earlier prompts cleared.
    world.progress.cancelWhen = nullptr;
    world.prompt.events.clear();
    EXPECT_TRUE(t.start({}));
    // All five messages are present again after the second run.
    EXPECT_EQ(world.panel.memory().messages.size(), 5u);
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {transfer::kTransferSucceeded});
}

} // namespace
