// "Start Download": the target file, the read, the save; failures leave the project alone.
#include "panelops/ReadFromPanel.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectFlows.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"
#include "tests/support/TestPaths.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qvr;
using namespace qvr::test;

namespace {

// Each test starts from a panel that already holds the full project over TCP. The prompts from
// that setup are cleared so only the test's own prompts are checked.
class ReadFromPanelStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.connect(Wire::Tcp));
        fillProject(world.app);
        TransferToPanel t(world.app, world.link, world.prompt, world.progress);
        ASSERT_TRUE(t.start({}));
        world.prompt.events.clear();
    }

    TransferWorld world;
};

TEST_F(ReadFromPanelStart, SavesTheProjectUnderTheLowerCasedNameAndRemembersTheMode)
{
    const auto folder = scratchDir("read-start").string() + "/";
    CQVRProApp back;
    TransferModeMemory modes;
    modes.remember(TransferMode::Tape);
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    // The given name, with its spaces and capitals, is trimmed and lower-cased into plant.qvr. A
    // success replaces the remembered Tape mode with ComputerInterface.
    ASSERT_TRUE(read.start(folder, " Plant.QVR ", {}, &modes))
        << testing::PrintToString(world.prompt.texts());
    EXPECT_EQ(back.GetFileName(), "plant.qvr");
    EXPECT_EQ(modes.lastSuccessful(), TransferMode::ComputerInterface);

    // Loading the saved file into a separate project shows that messages, time of day and the
    // network all reached the disk.
    CQVRProApp loaded;
    loaded.SetFolder(folder);
    loaded.SetFileName("plant.qvr");
    ASSERT_TRUE(LoadProject(loaded, false, world.prompt));
    EXPECT_EQ(loaded.GetMessages().GetCount(), 5u);
    EXPECT_EQ(loaded.GetTodMessages(), world.app.GetTodMessages());
    EXPECT_NE(loaded.GetNetwork().FindUnit(3, 12), nullptr);
}

TEST_F(ReadFromPanelStart, ExistingFileIsKeptWhenTheUserDeclinesToOverwrite)
{
    const auto folder = scratchDir("read-keep").string() + "/";
    std::ofstream(folder + "line.qvr") << "old";
    world.prompt.answers = {PromptAnswer::No};
    CQVRProApp back;
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    const uint64_t requestsBefore = world.panel.requestsReceived();
    // Declining the overwrite question stops the read before any request reaches the panel, and
    // the old file keeps its contents.
    EXPECT_FALSE(read.start(folder, "line.qvr.bak", {}));
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {kTextThisFileExistsOverwrite});
    EXPECT_EQ(world.panel.requestsReceived(), requestsBefore);
    std::ifstream in(folder + "line.qvr");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(ReadFromPanelStart, QvraMasterIsRefusedInComputerInterfaceMode)
{
    CQVRProApp back;
    back.GetHeader().SetMasterModel(UNITTYPE_QVRA, 0);
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    const uint64_t requestsBefore = world.panel.requestsReceived();
    // A QVRA master is refused before any request is sent.
    EXPECT_FALSE(read.start(scratchDir("read-qvra").string() + "/", "x", {}));
    EXPECT_EQ(world.prompt.texts(), std::vector<std::string> {transfer::kQvraTapeOnly});
    EXPECT_EQ(world.panel.requestsReceived(), requestsBefore);
}

TEST_F(ReadFromPanelStart, FailedTimeOfDayReadLeavesTheProjectUnchanged)
{
    sim::FaultPlan faults;
    // The panel refuses the time-of-day read with status 9, after attributes and messages have
    // already been read.
    faults.refusals[code::kReadTimeOfDay] = 9;
    world.panel.setFaults(faults);
    CQVRProApp back;
    back.GetMessages().Add(plainMessage(8, "OLD"));
    back.GetSystemAttributes().blinkOnInterval = 77;
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    EXPECT_FALSE(read.readIntoProject({}));
    EXPECT_EQ(world.prompt.texts(),
        (std::vector<std::string> {world.link.statusText(9), transfer::kErrReadingMemory}));
    EXPECT_EQ(read.stepsDone(), (std::vector<ReadStep> {ReadStep::SystemAttributes, ReadStep::Messages}));
    // Nothing read before the refusal is applied, so the message count and the blink interval stay
    // as they were set.
    EXPECT_EQ(back.GetMessages().GetCount(), 1u);
    EXPECT_EQ(back.GetSystemAttributes().blinkOnInterval, 77);
}

TEST_F(ReadFromPanelStart, MessageMemoryBeyondItsSizeStopsTheRead)
{
    // 560 images of 235 bytes: more than the 131,072 bytes a panel's message memory holds.
    sim::PanelMemory memory = world.panel.memory();
    // Numbers 0 to 559 are written into the simulated memory, replacing any messages already
    // stored under those numbers.
    for (uint16_t n = 0; n < 560; ++n) {
        std::vector<uint8_t> image(235, 0x20);
        image[0] = 235;
        memory.messages[n] = image;
    }
    world.panel.setMemory(memory);
    CQVRProApp back;
    ReadFromPanel read(back, world.link, world.prompt, world.progress);
    // The read stops with the size text, followed by the general reading error.
    EXPECT_FALSE(read.readIntoProject({}));
    EXPECT_EQ(world.prompt.texts(),
        (std::vector<std::string> {
            "The panel's message memory holds more than 131072 bytes.", transfer::kErrReadingMemory}));
}

} // namespace
