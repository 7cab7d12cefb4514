// The tape sides: the project streamed as a Q7T31 file into the panel's Tape-In mode, and the
// panel's Tape-Out stream read into a project, over TCP and over a pty.
#include "interchange/Q7t31MesFile.h"
#include "interchange/Q7t31Texts.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"
#include "tests/support/TestPaths.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace qvr;
using namespace qvr::test;

namespace {

// Calls condition every 5 ms until it holds, giving up three seconds after the call. The tape-in
// test uses it because the panel's capture may still be growing after start() returns.
bool eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!condition()) {
        // The deadline is only looked at after a false result, so a condition that already holds
        // returns true at once, without sleeping.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// std::filesystem::is_empty throws when the folder does not exist, so this expects the scratch
// folder to be there. Empty afterwards means the temporary file written there was removed.
bool isEmptyFolder(const std::filesystem::path& folder)
{
    return std::filesystem::is_empty(folder);
}

// The Q7T31 text of the project, built from header, network, system attributes and messages but no
// time-of-day list. The tape tests compare the panel's capture with it and also use it as the
// panel's Tape-Out image.
std::string mesText(const CQVRProApp& app)
{
    return q7t31::writeMesFile(
        app.GetHeader(), app.GetNetwork(), app.GetSystemAttributes(), app.GetMessages());
}

// Each tape test gets a connected world, a filled project and a scratch folder named after the
// wire, so the TCP and pty runs never share a temporary file.
class TapeTransfer : public testing::TestWithParam<Wire> {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(world.connect(GetParam()));
        fillProject(world.app);
        folder = scratchDir("tape-" + wireName(GetParam()));
    }

    // Tape mode, with the scratch folder as the place for the temporary file. The third member is
    // left empty.
    TransferOptions tapeOptions() const { return {TransferMode::Tape, folder, {}}; }

    TransferWorld world;
    std::filesystem::path folder;
};

TEST_P(TapeTransfer, TapeInStreamsTheQ7t31FileAndRemovesItsTemporaryFile)
{
    // The simulated panel must be in Tape-In mode before start() streams to it.
    world.panel.setMode(sim::PanelMode::TapeIn);
    TransferModeMemory modes;
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    ASSERT_TRUE(t.start(tapeOptions(), &modes)) << testing::PrintToString(world.prompt.texts());
    // Exactly one OK/Cancel question and one warning are shown on the way to a successful stream.
    EXPECT_EQ(world.prompt.texts("okcancel"), std::vector<std::string> {transfer::kAskTapeIn});
    EXPECT_EQ(world.prompt.texts("warn"), std::vector<std::string> {transfer::kCautionTapeNoTimeOfDay});
    const std::string expected = mesText(world.app);
    // Waits until at least the expected number of bytes have arrived. The comparison below then
    // checks the whole capture, so extra trailing bytes would also fail.
    ASSERT_TRUE(eventually([&] { return world.panel.memory().tapeInCapture.size() >= expected.size(); }));
    const auto capture = world.panel.memory().tapeInCapture;
    EXPECT_EQ(std::string(capture.begin(), capture.end()), expected);
    EXPECT_EQ(world.progress.value, 100);
    EXPECT_TRUE(isEmptyFolder(folder));
    // Only a successful run given a mode memory records Tape as the last successful mode.
    EXPECT_EQ(modes.lastSuccessful(), TransferMode::Tape);
}

TEST_P(TapeTransfer, CancelAtTheConfirmationSendsNothingAndSaysNothing)
{
    world.panel.setMode(sim::PanelMode::TapeIn);
    // The only scripted answer is No, given to the single Tape-In question.
    world.prompt.answers = {PromptAnswer::No};
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(t.start(tapeOptions()));
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {transfer::kAskTapeIn});
    // Leaves 30 ms for any bytes that were sent anyway to reach the panel before the capture is
    // checked for being empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(world.panel.memory().tapeInCapture.empty());
    EXPECT_TRUE(isEmptyFolder(folder));
}

TEST_P(TapeTransfer, TapeOutStreamIsReadIntoTheProjectWithoutTimeOfDay)
{
    // The panel streams back the project's own MES text, so the read project should match the
    // original except for the checksum kind and the time-of-day list.
    world.panel.setTapeOutImage(mesText(world.app));
    world.panel.setMode(sim::PanelMode::TapeOut);
    CQVRProApp back;
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    ASSERT_TRUE(read.readIntoProject({TransferMode::Tape, {}}))
        << testing::PrintToString(world.prompt.texts());
    EXPECT_EQ(world.prompt.texts("info"), std::vector<std::string> {transfer::kTapeNoTimeOfDay});
    EXPECT_EQ(back.GetMasterMainType(), UNITTYPE_QVRC);
    CSystemAttributes expected = world.app.GetSystemAttributes();
    // The checksum kind is read back as 2 where the project holds 1; every other field must match.
    expected.ciChecksum = 2;
    EXPECT_EQ(back.GetSystemAttributes(), expected);
    ASSERT_EQ(back.GetMessages().GetCount(), world.app.GetMessages().GetCount());
    for (const CMessage& original : world.app.GetMessages().Messages())
        EXPECT_TRUE(*back.GetMessages().PeekByNumber(original.GetNumber()) == original)
            << original.GetNumber();
    // The tape stream carries no time-of-day entries, so the read project has none.
    EXPECT_EQ(back.GetTodMessages().GetCount(), 0u);
    // Message 65534's target, group 3 unit 12, comes back as a unit in the network.
    EXPECT_NE(back.GetNetwork().FindUnit(3, 12), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Wires, TapeTransfer, testing::Values(Wire::Tcp, Wire::Pty),
    [](const auto& paramInfo) { return wireName(paramInfo.param); });

// A Tape-Out image that holds no project, paired with the one error text it must cause. The name
// labels the test instance.
struct ShortStream {
    const char* name;
    std::string image;
    const char* error;
};

class TapeOutRejected : public testing::TestWithParam<ShortStream> { };

TEST_P(TapeOutRejected, StreamThatHoldsNoProjectLeavesTheProjectAlone)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    world.panel.setTapeOutImage(GetParam().image);
    world.panel.setMode(sim::PanelMode::TapeOut);
    world.app.GetMessages().Add(plainMessage(5, "KEEP"));
    ReadFromPanel read(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(read.readIntoProject({TransferMode::Tape, {}}));
    EXPECT_EQ(world.prompt.texts("error"), std::vector<std::string> {GetParam().error});
    // The failed read leaves the project with only its one message.
    EXPECT_EQ(world.app.GetMessages().GetCount(), 1u);
}

// Exactly 64 bytes is reported as incomplete. At 65 bytes the length passes and the missing start
// line is reported instead, so the boundary lies between 64 and 65.
INSTANTIATE_TEST_SUITE_P(Streams, TapeOutRejected,
    testing::Values(ShortStream {"Exactly64Bytes", std::string(64, 'x'), transfer::kErrTapeIncomplete},
        ShortStream {"NoStartLine", std::string(65, 'x'), q7t31::kErrStartCharacter}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(TapeRefusal, OperatorCancelsTheTapeOutPromptAndNothingElseIsShown)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    world.panel.setMode(sim::PanelMode::TapeOut);
    world.prompt.answers = {PromptAnswer::No};
    ReadFromPanel read(world.app, world.link, world.prompt, world.progress);
    EXPECT_FALSE(read.readIntoProject({TransferMode::Tape, {}}));
    // Cancelling the Tape-Out question shows that one question and no error.
    EXPECT_EQ(world.prompt.texts("okcancel").size(), 1u);
    EXPECT_TRUE(world.prompt.texts("error").empty());
}

TEST(TapeRefusal, TemporaryFileThatCannotBeCreatedStopsBeforeTheQuestion)
{
    TransferWorld world;
    ASSERT_TRUE(world.connect(Wire::Tcp));
    fillProject(world.app);
    TransferToPanel t(world.app, world.link, world.prompt, world.progress);
    // The folder lies under directories that do not exist, so creating the temporary file fails.
    // Its error is then the only text shown, and no question is asked.
    EXPECT_FALSE(t.start({TransferMode::Tape, scratchDir("tape-missing") / "no" / "such", {}}));
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {q7t31::kErrCreateMes});
}

} // namespace
