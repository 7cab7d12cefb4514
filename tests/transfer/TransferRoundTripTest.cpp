// A project transferred to the virtual panel and read back, over TCP and over a pty.
#include "linkcomm/ProtocolCodes.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"
#include "panelops/TransferVerify.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

// Runs each round trip over both wires, with a connected world. The mode memory and the steps of
// the last transfer are kept across calls in one test.
class TransferRoundTrip : public testing::TestWithParam<Wire> {
protected:
    void SetUp() override { ASSERT_TRUE(world.connect(GetParam())); }

    bool transfer()
    {
        TransferToPanel t(world.app, world.link, world.prompt, world.progress);
        // start is called only if confirmProject agrees; when it refuses, the steps are still
        // taken from the unstarted transfer.
        const bool ok = t.confirmProject() && t.start({}, &modes);
        steps = t.stepsDone();
        return ok;
    }

    TransferWorld world;
    TransferModeMemory modes;
    std::vector<TransferStep> steps;
};

TEST_P(TransferRoundTrip, ReadBackGivesTheSameProjectWithTheChecksumKindTranslated)
{
    fillProject(world.app);
    ASSERT_TRUE(transfer()) << testing::PrintToString(world.prompt.texts());
    EXPECT_EQ(steps,
        (std::vector<TransferStep> {TransferStep::StatusId, TransferStep::SystemAttributes,
            TransferStep::Messages, TransferStep::TimeOfDay, TransferStep::WarmBoot}));
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {transfer::kTransferSucceeded});
    EXPECT_TRUE(world.progress.saw("Sending Message ...1 of 5"));
    EXPECT_TRUE(world.progress.saw("Sending Message ...5 of 5"));
    // The progress line ends on the uploaded status.
    EXPECT_EQ(world.progress.texts.back(), transfer::kStatusUploaded);

    const sim::PanelMemory memory = world.panel.memory();
    EXPECT_EQ(memory.messages.size(), 5u);
    EXPECT_TRUE(memory.endRecordSeen);
    EXPECT_EQ(memory.warmBoots, 1u);
    const PanelProjectImage sent = buildPanelProjectImage(world.app);
    EXPECT_EQ(memory.systemAttributesRecord, sent.systemAttributesRecord());

    CQVRProApp back;
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    ASSERT_TRUE(read.readIntoProject({})) << testing::PrintToString(world.prompt.texts());
    EXPECT_EQ(world.prompt.texts().back(), transfer::kReadSucceeded);
    // A read from the panel finishes three steps.
    EXPECT_EQ(read.stepsDone().size(), 3u);

    CSystemAttributes expected = world.app.GetSystemAttributes();
    // Only the checksum kind differs, read back as 2.
    expected.ciChecksum = 2;
    EXPECT_EQ(back.GetSystemAttributes(), expected);
    EXPECT_EQ(back.GetTodMessages(), world.app.GetTodMessages());
    ASSERT_EQ(back.GetMessages().GetCount(), 5u);
    // Each original is found by its number and compared whole with its copy.
    for (const CMessage& original : world.app.GetMessages().Messages()) {
        const CMessage* copy = back.GetMessages().PeekByNumber(original.GetNumber());
        ASSERT_NE(copy, nullptr) << original.GetNumber();
        EXPECT_TRUE(*copy == original) << "message " << original.GetNumber();
    }
    // The slave-addressed message brought its group and unit into the network.
    EXPECT_NE(back.GetNetwork().FindUnit(3, 12), nullptr);
    EXPECT_EQ(modes.lastSuccessful(), TransferMode::ComputerInterface);
}

TEST_P(TransferRoundTrip, VerificationFindsNoDifferenceAfterATransferAndTheFirstAfterAChange)
{
    fillProject(world.app);
    ASSERT_TRUE(transfer());
    CQVRProApp scratch;
    ReadFromPanel read(scratch, world.link, world.prompt, world.progress);
    PanelReadBack panel;
    // Reads the panel's memory into a PanelReadBack without changing scratch's project.
    ASSERT_TRUE(read.readPanelMemory(panel));
    const PanelProjectImage sent = buildPanelProjectImage(world.app);
    EXPECT_EQ(firstTransferDifference(sent, panel), std::nullopt);

    sim::PanelMemory changed = world.panel.memory();
    // Flips the lowest bit of byte 3 of message 40's stored image, so the first difference
    // reported names message 40 at byte 3.
    changed.messages[40][3] ^= 0x01;
    world.panel.setMemory(changed);
    ASSERT_TRUE(read.readPanelMemory(panel));
    const auto difference = firstTransferDifference(sent, panel);
    ASSERT_TRUE(difference.has_value());
    EXPECT_EQ(difference->rfind("Message 40 differs at byte 3", 0), 0u) << *difference;
}

TEST_P(TransferRoundTrip, ProjectWithoutMessagesSendsCountZeroAndSizeSeventyAfterYes)
{
    // No messages, but an enabled default time-of-day message, 7, so the time-of-day block still
    // carries something.
    world.app.GetTodMessages().SetDefaultMessageNumber(7);
    world.app.GetTodMessages().SetDefaultMessageEnabled(true);
    ASSERT_TRUE(transfer());
    // The empty-project question is asked once and answered so that the transfer goes on.
    EXPECT_EQ(world.prompt.texts("yesno"), std::vector<std::string> {transfer::kAskEmptyProject});
    const sim::PanelMemory memory = world.panel.memory();
    // With no messages the record is 75 bytes; its size byte reads 70 and its two count bytes are
    // zero.
    ASSERT_EQ(memory.systemAttributesRecord.size(), 75u);
    EXPECT_EQ(memory.systemAttributesRecord[4], 70); // total size, low byte
    EXPECT_EQ(memory.systemAttributesRecord[73], 0); // count
    EXPECT_EQ(memory.systemAttributesRecord[74], 0);
    EXPECT_TRUE(memory.messages.empty());
    EXPECT_TRUE(memory.endRecordSeen);
    // The block ends with 7, the default message number set above.
    EXPECT_EQ(memory.timeOfDayBlock, (std::vector<uint8_t> {0, 0, 1, 0, 7}));

    // A panel without messages answers the first message request with the end: the read
    // succeeds and leaves the project's messages as they were.
    CQVRProApp back;
    // This message must survive reading an empty panel.
    back.GetMessages().Add(plainMessage(9, "KEEP"));
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    ASSERT_TRUE(read.readIntoProject({}));
    EXPECT_EQ(back.GetMessages().GetCount(), 1u);
    // The default time-of-day number is still read back even though no messages came.
    EXPECT_EQ(back.GetTodMessages().GetDefaultMessageNumber(), 7);
}

INSTANTIATE_TEST_SUITE_P(Wires, TransferRoundTrip, testing::Values(Wire::Tcp, Wire::Pty),
    [](const auto& paramInfo) { return wireName(paramInfo.param); });

TEST(TransferCommand, EmptyProjectAnsweredNoSendsNothing)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    world.prompt.answers = {PromptAnswer::No};
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    // With No answered, confirmProject returns false and nothing reaches the panel.
    EXPECT_FALSE(t.confirmProject());
    EXPECT_EQ(world.panel.requestsReceived(), 0u);
}

} // namespace
