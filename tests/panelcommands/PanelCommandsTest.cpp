// Every panel command against the virtual panel on TCP and on a pty: the request bytes, the
// decoded reply, the confirmations and the texts the user sees.
#include "panelops/PanelCommands.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/PanelCommandTexts.h"
#include "tests/panellink/PanelLinkFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace qvr;
using namespace qvr::test;

namespace {

using Bytes = std::vector<uint8_t>;

// Each test runs once for each Wire value, so the same commands are checked over TCP and over a
// pty.
class PanelCommandsWire : public PanelLinkFixture, public testing::TestWithParam<Wire> {
protected:
    void startPanel(sim::PanelSimConfig config = {}) { start(GetParam(), config); }

    // The data bytes of every request the panel received: (code, data).
    std::vector<std::pair<int, Bytes>> sent() const
    {
        std::vector<std::pair<int, Bytes>> out;
        for (const auto& e : requests()) {
            const std::size_t dataEnd = e.bytes.size() - 2; // every frame here carries a checksum
            // The data starts after the first five bytes of each frame and stops before the last
            // two, so a request without data gives an empty vector.
            out.emplace_back(
                e.code, Bytes(e.bytes.begin() + 5, e.bytes.begin() + static_cast<long>(dataEnd)));
        }
        return out;
    }

    // Base classes are built before members, so the fixture's link, prompt and progress already
    // exist when commands is constructed with them.
    PanelCommands commands {link, prompt, progress};
};

INSTANTIATE_TEST_SUITE_P(Wires, PanelCommandsWire, testing::Values(Wire::Tcp, Wire::Pty), wireName);

// This is the first part of the time-out error. Tests match it as a prefix because further text
// follows it.
const std::string kTimeOut
    = "Error C04_2:  Incorrect Communication Packet  (Time Out Error). \nCheck cable and communication port.";

// Builds a message image whose first byte is its own length and whose other bytes count up from
// seed+1; image(10) is 10, 0x41, 0x42 ... 0x4A.
Bytes image(uint8_t length, uint8_t seed = 0x40)
{
    Bytes b(length);
    b[0] = length;
    for (std::size_t i = 1; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(seed + i);
    return b;
}

} // namespace

TEST_P(PanelCommandsWire, WarmStartAsksFirstAndSendsNothingOnNo)
{
    startPanel();
    // Answers are taken in order. The first call gets No and is declined with nothing sent; the
    // second gets Yes and sends the warm boot with no data.
    prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_EQ(commands.warmStartCommand().outcome, CommandOutcome::Declined);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(commands.warmStartCommand().ok());
    // Both calls ask the same question, so the question comes before anything is sent.
    EXPECT_EQ(prompt.texts("yesno"), (std::vector<std::string>(2, texts::kAskDisplayMode)));
    EXPECT_EQ(sent(), (std::vector<std::pair<int, Bytes>> {{code::kWarmBoot, {}}}));
    EXPECT_EQ(panel->memory().warmBoots, 1u);
    EXPECT_EQ(progress.textsShown.back(), texts::kProgressWarmStart);
    // Progress ends at 100 once the command succeeds.
    EXPECT_EQ(progress.values.back(), 100);
}

TEST_P(PanelCommandsWire, StatusIdDecodesThePanelsIdentity)
{
    sim::PanelSimConfig config;
    // Keypad bits 0x06 have 0x04 as the highest bit set, hence Keys 17-48; board 5 is Modbus Plus.
    config.identity.keypad = 0x06;
    config.identity.boardId = 5;
    startPanel(config);
    const auto result = commands.statusIdCommand();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(sent(), (std::vector<std::pair<int, Bytes>> {{code::kStatusId, {}}}));
    const StatusIdTexts t = statusIdTexts(result.value);
    EXPECT_EQ(t.deviceType, "QVRB/QVRC/QVRD/QVRE");
    EXPECT_EQ(t.revisionCode, "C");
    EXPECT_EQ(t.eepromMemory, "128 K");
    EXPECT_EQ(t.bytesFree, std::to_string(128 * 1024 - 70));
    EXPECT_EQ(t.interfaceBoard, "Modbus Plus");
    EXPECT_EQ(t.keypadLevel, "Keys 17-48");
    EXPECT_EQ(progress.textsShown.back(), texts::kProgressStatusId);
}

TEST_P(PanelCommandsWire, ClearMemoryAsksTwiceAndConfirmsTheResult)
{
    startPanel();
    sim::PanelMemory memory;
    memory.messages[7] = image(10);
    panel->setMemory(memory);
    // The first call confirms the clear but answers No to the second question, so it is declined;
    // a No at the second question still sends nothing.
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
    EXPECT_EQ(commands.clearMemoryCommand().outcome, CommandOutcome::Declined);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(commands.clearMemoryCommand().ok());
    EXPECT_EQ(prompt.texts("yesno"),
        (std::vector<std::string> {
            texts::kAskClearMemory, texts::kAskDisplayMode, texts::kAskClearMemory, texts::kAskDisplayMode}));
    // The confirmation appears only once, from the successful second call.
    EXPECT_EQ(prompt.texts("info"), std::vector<std::string> {"Memory has been cleared from QVR"});
    EXPECT_TRUE(panel->memory().messages.empty());
}

TEST_P(PanelCommandsWire, SetClockThenReadItBackOnTheMaster)
{
    startPanel();
    // 12:05 in 12-hour form becomes hour byte 0x80|12 = 0x8C, and 2031 goes out as 31.
    const auto clock = clockForTime({2031, 7, 4, 12, 5, 30}, false);
    ASSERT_TRUE(clock);
    // true is the master case: the set request is followed by a clock read.
    const auto result = commands.setClock(*clock, true);
    ASSERT_TRUE(result.ok());
    const Bytes expected {0x00, 0x8C, 5, 30, 7, 4, 31};
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], (std::pair<int, Bytes> {code::kSetClock, expected}));
    EXPECT_EQ(sent()[1].first, code::kReadClock);
    EXPECT_EQ(prompt.texts("info"), std::vector<std::string> {"Time and Date are set on the Panel"});
    // value holds the clock that was read back; it stays empty when that read fails.
    ASSERT_TRUE(result.value);
    EXPECT_FALSE(result.value->hours24);
    EXPECT_EQ(result.value->dateText(), "07/04/31");
    EXPECT_EQ(result.value->timeText().substr(0, 5), "12:05");

    const auto read = commands.readClock();
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value.dateText(), "07/04/31");
}

TEST_P(PanelCommandsWire, SetClockFailuresShowTheStatusThenTheCommandsText)
{
    sim::PanelSimConfig config;
    // The simulator refuses every set-clock request with its own error 15.
    config.faults.refusals[code::kSetClock] = 15;
    startPanel(config);
    const auto clock = clockForTime({2030, 1, 1, 0, 0, 0}, true);
    const auto failed = commands.setClock(*clock, true);
    EXPECT_EQ(failed.outcome, CommandOutcome::Failed);
    EXPECT_EQ(failed.status, 15u);
    // A refusal shows two errors: first the status text naming the request and the panel's error,
    // then the command's own text.
    EXPECT_EQ(prompt.texts("error"),
        (std::vector<std::string> {
            "Error C04_10:  Incorrect Communication Packet  (Incorrect Format).\nThe panel "
            "refused the request 0x0D with its own error 15: the link works; the panel "
            "did not accept this request.",
            "Unable to set user specified date and time to QVR"}));

    prompt.events.clear();
    sim::FaultPlan plan;
    plan.refusals[code::kReadClock] = 9;
    panel->setFaults(plan);
    // The clock is set but the read-back is refused. The command still counts as ok but holds no
    // reading, and the read-back gets its own error text.
    const auto refreshFailed = commands.setClock(*clock, true);
    EXPECT_TRUE(refreshFailed.ok());
    EXPECT_FALSE(refreshFailed.value);
    EXPECT_EQ(prompt.texts("error"),
        (std::vector<std::string> {
            "Error C04_23:  Incorrect Communication Packet  (Incorrect type).\nThe panel "
            "refused the request 0x0C with its own error 9: the link works; the panel did "
            "not accept this request.",
            "ERR_COM_08:  Unable to read the time and date for refreshing.  \nCheck the communication "
            "between PC "
            "and QVR."}));

    // A slave's clock is set without reading anything back.
    prompt.events.clear();
    const auto before = sent().size();
    // false is the slave case: one request and no read-back.
    EXPECT_TRUE(commands.setClock(*clock, false).ok());
    EXPECT_EQ(sent().size(), before + 1);
}

TEST_P(PanelCommandsWire, DatasetsAreWrittenWithTheirFlagsAndReadBack)
{
    startPanel();
    const Datasets values {1, 0x1234, 0xFFFF, 500};
    ASSERT_TRUE(commands.writeDatasets(values, {true, true}).ok());
    // After the leading bytes each value is two bytes, high byte first: 1, 0x1234, 0xFFFF, then
    // 500 as 0x01 0xF4.
    const Bytes expected {0x03, 0x00, 0x00, 0x01, 0x12, 0x34, 0xFF, 0xFF, 0x01, 0xF4};
    EXPECT_EQ(sent().at(0), (std::pair<int, Bytes> {code::kWriteDatasets, expected}));
    EXPECT_EQ(prompt.texts("info"),
        std::vector<std::string> {"Datasets are written to the QVR Master and the slaves"});
    EXPECT_EQ(panel->memory().datasets, values);

    const auto read = commands.datasetsCommand();
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value, values);
    EXPECT_EQ(progress.textsShown.back(), texts::kProgressReadDatasets);
    // refreshDatasets returns the same values as datasetsCommand.
    const auto refreshed = commands.refreshDatasets();
    ASSERT_TRUE(refreshed.ok());
    EXPECT_EQ(refreshed.value, values);
}

TEST_P(PanelCommandsWire, DatasetFailuresNameTheirDirection)
{
    sim::PanelSimConfig config;
    config.faults.refusals[code::kWriteDatasets] = 10;
    config.faults.refusals[code::kReadDatasets] = 10;
    startPanel(config);
    // Both requests are refused with error 10. Each adds the status text and then its own text,
    // hence four errors.
    EXPECT_FALSE(commands.writeDatasets({}, {}).ok());
    EXPECT_FALSE(commands.refreshDatasets().ok());
    const auto errors = prompt.texts("error");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[1], "Unable to write Dataset to QVR Master");
    EXPECT_EQ(errors[3], "Unable to read Dataset from QVR Master");
}

TEST_P(PanelCommandsWire, DisplayMessageChecksTheNumberBeforeSending)
{
    startPanel();
    sim::PanelMemory memory;
    memory.messages[42] = image(12);
    panel->setMemory(memory);
    // Bad text is refused before any request is sent and shows a warning, not an error.
    EXPECT_EQ(commands.displayMessage("12a", {}).outcome, CommandOutcome::Refused);
    EXPECT_EQ(commands.displayMessage("  ", {}).outcome, CommandOutcome::Refused);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(prompt.texts("warn"),
        (std::vector<std::string> {"You must specify a valid Message Number",
            "Specify a message number to be displayed on the panel"}));

    ASSERT_TRUE(commands.displayMessage(" 42 ", {true, false}).ok());
    // The number goes high byte first: 42 is 0x00 0x2A.
    EXPECT_EQ(sent().at(0), (std::pair<int, Bytes> {code::kDisplayMessage, {0x01, 0x00, 0x2A}}));
    EXPECT_EQ(panel->memory().displayedMessage, 42);

    // The panel refuses a number it does not hold.
    EXPECT_EQ(commands.displayMessage("43", {true, true}).outcome, CommandOutcome::Failed);
    EXPECT_EQ(prompt.texts("error"),
        (std::vector<std::string> {"Error C04_5:  Incorrect Communication Packet  (Incorrect message "
                                   "number).\nThe panel refused the "
                                   "request 0x01 with its own error 7: it holds no message with that number.",
            "ERR_COM_03:  Message number could not be sent to the panel.  Please check your communication"}));
}

TEST_P(PanelCommandsWire, SendToMasterStoresThenDisplays)
{
    startPanel();
    const Bytes img = image(20);
    // The message is stored as number 300 first and then displayed; both requests carry 300 as
    // 0x01 0x2C.
    ASSERT_TRUE(commands.sendMessageToMaster(300, img).ok());
    Bytes store {0x01, 0x2C};
    store.insert(store.end(), img.begin(), img.end());
    EXPECT_EQ(sent(),
        (std::vector<std::pair<int, Bytes>> {
            {code::kStoreMessage, store}, {code::kDisplayMessage, {0x01, 0x01, 0x2C}}}));
    EXPECT_EQ(panel->memory().messages.at(300), img);
    EXPECT_EQ(panel->memory().displayedMessage, 300);
    EXPECT_EQ(progress.textsShown.front(), "Sending message to master ...\nMessage No: 300");
}

TEST_P(PanelCommandsWire, AnImageThatCannotFitARequestIsNotSent)
{
    startPanel();
    Bytes longImage = image(240);
    // 240 bytes is two more than the 238 that one request carries, so nothing is sent.
    EXPECT_EQ(commands.sendMessageToMaster(1, longImage).outcome, CommandOutcome::Refused);
    Bytes unsendable(300, 0x41);
    unsendable[0] = 0; // the length byte of an image over 255 bytes
    // A length byte cannot hold 300, so it is 0 here; this image is refused as well.
    EXPECT_EQ(commands.sendMessageToSlave(1, 2, 5, {}, unsendable).outcome, CommandOutcome::Refused);
    EXPECT_TRUE(sent().empty());
    const auto errors = prompt.texts("error");
    // Each refusal shows two errors: the reason, then the general sending error.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(
        errors[0], "Message 1 cannot be sent: its image is 240 bytes long; one request carries at most 238.");
    EXPECT_EQ(errors[1], "Error in sending Message");
}

TEST_P(PanelCommandsWire, SendToSlaveUsesTheSlaveLineAndRestoresTheSettings)
{
    startPanel();
    // Changing the baud first lets the check below show that the settings were put back, not
    // merely left at their defaults.
    link.settings().computerInterface.line.baud = BAUD_9600;
    const PanelLinkSettings before = link.settings();
    SystemAttributesBlock block {};
    block[0] = 0xA1;
    block[1] = 0xA2;
    block[2] = 0xA3;
    block[3] = 0xA4;
    // Only the first four bytes of the block go ahead of the image.
    block[4] = 0xEE; // not sent
    const Bytes img = image(16);
    ASSERT_TRUE(commands.sendMessageToSlave(9, 2, 5, block, img).ok());
    EXPECT_EQ(link.settings(), before);
    // The checksum kind is xor again after sending, as the master's settings have it.
    EXPECT_EQ(link.comm().GetCheckSum(), CHECKSUM_XOR);

    // The raw frame may still be on its way to the panel.
    std::vector<sim::SlaveMessage> slaves;
    // The slave frame gets no reply, so the test polls the simulator up to 200 times at 5 ms,
    // about one second.
    for (int i = 0; i < 200 && slaves.empty(); ++i) {
        slaves = panel->memory().slaveMessages;
        if (slaves.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(slaves.size(), 1u);
    // Group 2 in the top four bits and unit 5 in the low twelve give 0x2005.
    EXPECT_EQ(slaves[0].address, 0x2005);
    Bytes expected {0xA1, 0xA2, 0xA3, 0xA4};
    expected.insert(expected.end(), img.begin(), img.end());
    EXPECT_EQ(slaves[0].data, expected);

    // The Computer Interface settings are again the master's.
    ASSERT_TRUE(commands.readStatusId().ok());
}

TEST_P(PanelCommandsWire, ATimeOutIsShownOnceWithTheSettings)
{
    startPanel();
    // The panel now answers only to address 0x0005, not to the address the link uses, so the
    // request goes unanswered and times out.
    panel->setAddress(0x0005);
    const auto result = commands.warmStart();
    EXPECT_EQ(result.outcome, CommandOutcome::Failed);
    EXPECT_EQ(result.status, status::kTimeOut);
    const auto errors = prompt.texts("error");
    // A time-out shows a single error, not the status text plus a command text that a refusal
    // shows.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(kTimeOut, 0), 0u);
}
