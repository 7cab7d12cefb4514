// Requests through the panel link against the virtual panel on TCP and on a pty: the wait,
// the status messages, refusals, time-outs that name the settings, cancel and progress.
#include "linkcomm/ProtocolCodes.h"
#include "tests/panellink/PanelLinkFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

using namespace qvr;
using namespace qvr::test;

namespace {

// Each TEST_P runs once per wire with a fresh fixture, so the panel, link and prompt never carry
// over between wires.
class PanelLinkRequest : public PanelLinkFixture, public testing::TestWithParam<Wire> { };

// wireName gives the test names the suffixes "Tcp" and "Pty".
INSTANTIATE_TEST_SUITE_P(Wires, PanelLinkRequest, testing::Values(Wire::Tcp, Wire::Pty), wireName);

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_P(PanelLinkRequest, ReadsTheStatusIdAndLeavesTheLinkIdle)
{
    sim::PanelSimConfig config;
    config.address = 0x3011; // group 3, unit 17
    start(GetParam(), config);
    std::array<uint8_t, 16> reply {};
    uint32_t received = 0;
    // The arguments are: request code, a flag, request data and its length, reply buffer and its
    // capacity, and where to put the count of reply bytes received.
    ASSERT_TRUE(link.runRequest(code::kStatusId, false, nullptr, 0, reply.data(), 16, &received));
    EXPECT_EQ(received, 16u);
    EXPECT_EQ(reply[0], 3); // the panel's device type
    EXPECT_EQ(link.lastStatus(), 0u);
    // After a completed exchange the comm layer reports idle again, so the next request starts
    // clean.
    EXPECT_EQ(link.comm().GetCommErrorCode(), status::kIdle);
    EXPECT_TRUE(prompt.events.empty());
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address, 0x3011);
    // The address goes into the frame high byte first: 0x3011 becomes 0x30 then 0x11.
    EXPECT_EQ(sent[0].bytes[2], 0x30);
    EXPECT_EQ(sent[0].bytes[3], 0x11);
}

TEST_P(PanelLinkRequest, ARefusalShowsThePanelsErrorOnce)
{
    // The system's text stays as it is; the panel's own reason follows on one line, and a refusal
    // never sends the user to the cable or the link settings.
    struct Case {
        uint8_t request;
        uint8_t error;
        std::string expected;
    };
    const std::string refused = "The panel refused the request ";
    // Each expected text is the system's error line, a newline, then one sentence naming the
    // refused code and the panel's error. Errors 0 and 99 have no reason of their own and get the
    // generic "the link works" sentence. Error 99 also falls back to the unknown-error line.
    const std::vector<Case> cases = {
        {code::kClearMemory, 6,
            "Error C04_3:  Panel is out of memory;  \nPlease delete few messages and try again.\n" + refused
                + "0x0B with its own error 6: its memory is full."},
        {code::kDisplayMessage, 7,
            "Error C04_5:  Incorrect Communication Packet  (Incorrect message number).\n" + refused
                + "0x01 with its own error 7: it holds no message with that number."},
        {code::kClearMemory, 0,
            "Error C04_4:  Incorrect Communication Packet  (Incorrect message code).\n" + refused
                + "0x0B with its own error 0: the link works; the panel did not accept this request."},
        {code::kClearMemory, 99,
            "Error C01_4:  Unknown communication error. Please check the cable and connection.\n" + refused
                + "0x0B with its own error 99: the link works; the panel did not accept this request."},
    };
    start(GetParam());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.error));
        sim::FaultPlan plan;
        // Refusals are keyed by request code, and each case installs a whole new plan.
        plan.refusals[c.request] = c.error;
        panel->setFaults(plan);
        const uint8_t data[] = {0x01, 0x00, 0x2A};
        // Only the display-message request carries the three data bytes; the others send none.
        const bool withData = c.request == code::kDisplayMessage;
        EXPECT_FALSE(link.runRequest(
            c.request, false, withData ? data : nullptr, withData ? 3 : 0, nullptr, 0, nullptr));
        EXPECT_EQ(prompt.texts("error"), std::vector<std::string> {c.expected});
        // Clear the prompt so the next case's check sees only its own error.
        prompt.events.clear();
    }
}

TEST_P(PanelLinkRequest, ATimeOutNamesTheSettingsUsed)
{
    start(GetParam());
    // The link stays at the default address 0x1001 (1:1). With the panel moved, nothing answers
    // and the request runs out of time.
    panel->setAddress(0x0002); // the panel ignores frames for other units
    EXPECT_FALSE(link.runRequest(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr));
    EXPECT_EQ(link.lastStatus(), status::kTimeOut);
    const auto errors = prompt.texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(contains(errors[0],
        "Error C04_2:  Incorrect Communication Packet  (Time Out Error). \nCheck cable and communication "
        "port."));
    const std::string where
        = GetParam() == Wire::Tcp ? "Ethernet 127.0.0.1:" + std::to_string(tcpPort) : ptyPath + ", 9600 baud";
    EXPECT_TRUE(contains(errors[0], "Link settings used: " + where)) << errors[0];
    EXPECT_TRUE(contains(errors[0], "checksum CRC, panel address 1:1 (0x1001)")) << errors[0];
}

TEST_P(PanelLinkRequest, CancelWhileWaitingAbortsAndTheNextRequestRuns)
{
    sim::PanelSimConfig config;
    config.faults.delayMs = 300;
    // With 20 ms ticks, one attempt waits 55 × 20 = 1100 ms, and the panel delays 300 ms.
    // Finishing under 250 ms therefore shows that the cancel ended the request.
    tickMs = 20; // the cancel, not the time-out, ends the first request
    start(GetParam(), config);
    // cancelRequested answers true from the fourth poll onward.
    progress.cancelAfter = 3;
    link.attachProgress(&progress);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.runRequest(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(250));
    EXPECT_EQ(link.lastStatus(), status::kAborted);
    EXPECT_EQ(prompt.texts("error"), std::vector<std::string> {"Error C04_21:  User aborted communication."});

    // Detach the bar and remove the delay so the second request can run to completion.
    link.detachProgress();
    sim::FaultPlan none;
    panel->setFaults(none);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::array<uint8_t, 16> reply {};
    EXPECT_TRUE(link.runRequest(code::kStatusId, false, nullptr, 0, reply.data(), 16, nullptr))
        << testing::PrintToString(prompt.texts());
}

TEST_P(PanelLinkRequest, TheAttachedBarStepsWhileWaitingAndStartsAgainAboveItsTop)
{
    sim::PanelSimConfig config;
    config.faults.delayMs = 150;
    tickMs = 20; // the reply is late but well within the time-out
    start(GetParam(), config);
    // The bar goes from 0 to 4 in steps of 1. Waiting moves it 1, 2, 3, 4, and the step after 4
    // goes back to 0 instead of past the top.
    link.attachProgress(&progress, 0, 4, 1);
    ASSERT_TRUE(link.runRequest(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr));
    ASSERT_GE(progress.values.size(), 6u);
    EXPECT_EQ(progress.values[0], 1);
    EXPECT_EQ(progress.values[3], 4);
    EXPECT_EQ(progress.values[4], 0); // above the top the bar starts from empty
}

// No panel is started. The link keeps its default port 1, which is pointed at a device that cannot
// be opened.
TEST(PanelLinkPort, AMissingDeviceIsReportedWithTheSettings)
{
    PanelLinkFixture f;
    f.link.setPrompt(&f.prompt);
    f.link.setComPortDevice(1, "/nonexistent/qvr-test-tty");
    EXPECT_FALSE(f.link.runRequest(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr));
    EXPECT_EQ(f.link.lastStatus(), status::kPortOpenFailed);
    const auto errors = f.prompt.texts("error");
    ASSERT_EQ(errors.size(), 1u);
    // rfind(text, 0) == 0 means the message begins with this text.
    EXPECT_EQ(errors[0].rfind("Error C01_1:  Unable to open communication port.", 0), 0u);
    EXPECT_TRUE(contains(errors[0], "Link settings used: /nonexistent/qvr-test-tty, ")) << errors[0];
}

TEST(PanelLinkPacing, BothEthernetPacingsReachThePanel)
{
    // Each pacing gets a fresh fixture and panel, so each run's warm-boot count starts from zero.
    for (const auto pacing : {EthernetPacing::Compatible, EthernetPacing::Fast}) {
        PanelLinkFixture f;
        f.start(Wire::Tcp);
        f.link.setEthernetPacing(pacing);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(f.link.runRequest(code::kWarmBoot, false, nullptr, 0, nullptr, 0, nullptr));
        EXPECT_EQ(f.panel->memory().warmBoots, 3u);
    }
}
