// The panel search against virtual panels whose settings are drawn from a fixed seed: over a
// pseudo-terminal (baud rate, parity, stop bits, checksum kind, address) and over TCP (checksum
// kind, address), a panel that answers nothing, a given address, Cancel and a busy port.
#include "panelops/PanelSearch.h"
#include "panelops/PanelSearchForm.h"
#include "panelops/TargetLock.h"
#include "sim/PanelSimulator.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <stdlib.h>
#include <unistd.h>

using namespace qvr;

namespace {

// Runs the panel search (findPanel) against simulated panels on a pseudo-terminal and over local
// TCP, and checks what it finds, how it reports silence, a single given address, Cancel, and a
// port that is locked, missing or refused. Each test builds a plan from configuredPlan, points it
// at a device or host, and calls findPanel with a CountingProgress sink, an optional per-panel
// callback and the shortened fastTiming waits. The simulated panels' settings come from
// drawPanels, which uses a fixed seed, so every run tries the same panels. The last test covers
// the communication-setup form: searchPlanOf turns it into a plan and applyFoundPanel writes a
// found panel back into it.
struct DrawnPanel {
    // An entry of kSearchBaudIndexes, so it is a baud enum and not a rate; simLine turns it into a
    // rate with GetBaudRateFromBaudEnum.
    int32_t baud; // index
    // 0, 1 or 2, used by simLine to pick none, odd or even parity.
    int32_t parity; // index
    // simLine treats any nonzero value as two stop bits.
    int32_t stop; // index: 0 one, 2 two
    CHECKSUM_TYPE checksum;
    // Built by panelAddress from a group of 0 to 15 and a unit of 1 to 4095.
    uint16_t address;
};

// The panels of the table, drawn once from a fixed seed so that every run tries the same ones.
std::vector<DrawnPanel> drawPanels(std::size_t count)
{
    // Each panel takes five draws in a fixed order, so drawPanels(3) returns the first three
    // panels of drawPanels(5). Reordering the draws changes every panel.
    std::mt19937 draw(20261213);
    const CHECKSUM_TYPE kinds[] = {CHECKSUM_NONE, CHECKSUM_CRC, CHECKSUM_XOR};
    std::vector<DrawnPanel> out;
    for (std::size_t i = 0; i < count; ++i) {
        DrawnPanel p;
        // Only the first six entries of kSearchBaudIndexes can be picked.
        p.baud = kSearchBaudIndexes[draw() % 6];
        p.parity = static_cast<int32_t>(draw() % 3);
        p.stop = draw() % 2 == 0 ? STOP_ENUM_ONE : STOP_ENUM_TWO;
        p.checksum = kinds[draw() % 3];
        // The unit is 1 + draw % 4095, so it runs from 1 to 4095 and is never 0.
        p.address = panelAddress(static_cast<uint8_t>(draw() % 16), static_cast<uint16_t>(1 + draw() % 4095));
        out.push_back(p);
    }
    return out;
}

sim::PanelLine simLine(const DrawnPanel& p)
{
    const sim::LineParity parities[] = {sim::LineParity::None, sim::LineParity::Odd, sim::LineParity::Even};
    // Parity index 0, 1 or 2 maps to None, Odd or Even, and any nonzero stop index becomes 2 stop
    // bits.
    return {GetBaudRateFromBaudEnum(p.baud), parities[p.parity], static_cast<uint8_t>(p.stop != 0 ? 2 : 1)};
}

// Shortened waits, so a test that walks every line setting still finishes quickly. The silence
// test lowers firstByte further, and the Cancel test raises it.
PanelSearchTiming fastTiming()
{
    PanelSearchTiming t;
    t.probe.firstByte = std::chrono::milliseconds(100);
    t.probe.quiet = std::chrono::milliseconds(20);
    t.probe.slice = std::chrono::milliseconds(10);
    t.ethernetPause = std::chrono::milliseconds(0);
    t.connectLimit = std::chrono::milliseconds(500);
    t.countLineTime = false;
    return t;
}

// The settings a user would have configured: 9600 8N1, XOR, address 0:1.
PanelSearchPlan configuredPlan()
{
    // Only the checksum and address are set here; the line keeps the plan's defaults.
    PanelSearchPlan plan;
    plan.line.checksum = CHECKSUM_XOR;
    // Group 0, unit 1. The form test shows the group in the top four bits and the unit in the low
    // twelve.
    plan.configuredAddress = 0x0001;
    return plan;
}

// Counts its questions and says Cancel from the `cancelAt`-th on (never when 0).
class CountingProgress final : public IProgressSink {
public:
    // With the default of 0, cancelRequested never asks for a stop.
    explicit CountingProgress(int cancelAt = 0)
        : m_cancelAt(cancelAt)
    {
    }
    void setRange(int, int) override { }
    void setValue(int) override { }
    // Keeps every status line so tests can check the first and last ones.
    void setText(const std::string& text) override { texts.push_back(text); }
    // Short-circuits when m_cancelAt is 0, so nothing is counted. With cancelAt 3, the first two
    // calls return false and the third and later calls return true.
    bool cancelRequested() override { return m_cancelAt > 0 && ++m_asked >= m_cancelAt; }
    std::vector<std::string> texts;

private:
    int m_cancelAt;
    int m_asked = 0;
};

} // namespace

TEST(PanelSearch, FindsPanelsWithDrawnSettingsOnAPseudoTerminal)
{
    // Each drawn panel gets its own simulator and pseudo-terminal.
    for (const DrawnPanel& drawn : drawPanels(5)) {
        // Failures inside the loop report the drawn settings of the panel that failed.
        SCOPED_TRACE(testing::Message()
            << "baud " << drawn.baud << " parity " << drawn.parity << " stop " << drawn.stop << " checksum "
            << drawn.checksum << " address 0x" << std::hex << drawn.address);
        sim::PanelSimConfig config;
        config.checksum = drawn.checksum;
        config.address = drawn.address;
        config.line = simLine(drawn);
        config.lineTiming = false;
        sim::PanelSimulator panel(config);
        // Empty on failure, with the reason available from lastError.
        const auto path = panel.servePty();
        ASSERT_TRUE(path) << panel.lastError();
        PanelSearchPlan plan = configuredPlan();
        plan.device = *path;
        std::vector<FoundPanel> heard;
        CountingProgress progress;
        // The callback records each panel as it is heard, and it must fire exactly once for the
        // single panel that is found.
        const PanelSearchResult result = findPanel(
            plan, progress, [&](const FoundPanel& f) { heard.push_back(f); }, fastTiming());
        ASSERT_EQ(result.end, PanelSearchResult::End::Found) << result.detail;
        ASSERT_EQ(result.found.size(), 1u);
        EXPECT_EQ(heard.size(), 1u);
        const FoundPanel& f = result.found.front();
        EXPECT_EQ(f.device, *path);
        EXPECT_EQ(f.line.baud, drawn.baud);
        EXPECT_EQ(f.line.parity, drawn.parity);
        // Compared as zero or nonzero, because stop enums are index values and not bit counts.
        EXPECT_EQ(f.line.stop != 0, drawn.stop != 0);
        EXPECT_EQ(f.line.checksum, drawn.checksum);
        EXPECT_EQ(f.address, drawn.address);
        EXPECT_EQ(identityText(f.identity), "QVRB/QVRC/QVRD/QVRE, revision C, 128 K");
    }
}

TEST(PanelSearch, FindsTcpPanelsUnderBothPacings)
{
    // A TCP panel has no baud, parity or stop settings, so only the drawn checksum and address
    // reach the simulator.
    for (const DrawnPanel& drawn : drawPanels(3)) {
        sim::PanelSimConfig config;
        config.checksum = drawn.checksum;
        config.address = drawn.address;
        sim::PanelSimulator panel(config);
        // Port 0 lets the simulator bind any free port; the port it actually got comes back in
        // port.
        const auto port = panel.serveTcp(0);
        ASSERT_TRUE(port) << panel.lastError();
        PanelSearchPlan plan = configuredPlan();
        plan.tcp = true;
        plan.host = "127.0.0.1";
        plan.tcpPort = *port;
        CountingProgress progress;
        // An empty callback: only the returned result is checked.
        const PanelSearchResult result = findPanel(plan, progress, {}, fastTiming());
        ASSERT_EQ(result.end, PanelSearchResult::End::Found) << result.detail;
        // The same panel is reported once per pacing, Compatible first and Fast second.
        ASSERT_EQ(result.found.size(), 2u);
        EXPECT_EQ(result.found[0].pacing, EthernetPacing::Compatible);
        EXPECT_EQ(result.found[1].pacing, EthernetPacing::Fast);
        for (const FoundPanel& f : result.found) {
            EXPECT_EQ(f.line.checksum, drawn.checksum);
            EXPECT_EQ(f.address, drawn.address);
        }
        // The Fast entry is described as host and port, pacing, checksum, address words, then the
        // identity.
        EXPECT_EQ(describeFoundPanel(result.found[1]),
            "tcp:127.0.0.1:" + std::to_string(*port) + " fast pacing, checksum "
                + checksumName(drawn.checksum) + ", address " + addressWords(drawn.address)
                + ": QVRB/QVRC/QVRD/QVRE, revision C, 128 K");
    }
}

namespace {

// A pseudo-terminal nobody answers on: the test holds its master and never writes.
class SilentPty {
public:
    // path is filled only when opening, granting and unlocking the master all succeed; otherwise
    // it stays empty, which tests check before using it.
    SilentPty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            path = ptsname(m_master);
    }
    // Closing the master ends the pseudo-terminal.
    ~SilentPty()
    {
        if (m_master >= 0)
            close(m_master);
    }
    std::string path;

private:
    int m_master = -1;
};

} // namespace

TEST(PanelSearch, APanelThatAnswersNothingIsNotFoundAndSaysSo)
{
    SilentPty pty;
    ASSERT_FALSE(pty.path.empty());
    PanelSearchPlan plan = configuredPlan();
    plan.device = pty.path;
    CountingProgress progress;
    PanelSearchTiming timing = fastTiming();
    timing.probe.firstByte = std::chrono::milliseconds(20); // silence is the outcome here
    const PanelSearchResult result = findPanel(plan, progress, {}, timing);
    EXPECT_EQ(result.end, PanelSearchResult::End::NotFound);
    EXPECT_TRUE(result.found.empty());
    EXPECT_EQ(result.detail,
        "Nothing came back under any setting: check the cable, the port and that the panel is on.");
    // Every line setting was tried, and every group asked once, at the configured line only.
    EXPECT_EQ(result.probes, 36u * 2 + 1);
    // The search starts at the configured line, 9600 with no parity and one stop bit.
    EXPECT_EQ(progress.texts.front(), "Trying 9600 baud, parity none, 1 stop bit...");
    EXPECT_EQ(progress.texts.back(), "Asking every group at 9600 baud, parity none, 1 stop bit...");
}

TEST(PanelSearch, AGivenAddressIsTheOnlyOneAsked)
{
    sim::PanelSimConfig config;
    // Group 2, unit 5. The checksum is left at the simulator's default.
    config.address = 0x2005;
    config.line = sim::PanelLine {};
    config.lineTiming = false;
    sim::PanelSimulator panel(config);
    const auto path = panel.servePty();
    ASSERT_TRUE(path) << panel.lastError();
    PanelSearchPlan plan = configuredPlan();
    plan.device = *path;
    // The wrong unit is asked first and must give NotFound, so a given address is not widened to
    // others.
    plan.address = 0x2006;
    CountingProgress progress;
    EXPECT_EQ(findPanel(plan, progress, {}, fastTiming()).end, PanelSearchResult::End::NotFound);
    plan.address = 0x2005;
    const PanelSearchResult right = findPanel(plan, progress, {}, fastTiming());
    ASSERT_EQ(right.end, PanelSearchResult::End::Found) << right.detail;
    // The plan is configured for XOR, yet the panel is found with CRC, so the checksum was
    // searched while the address stayed fixed.
    EXPECT_EQ(right.found.front().line.checksum, CHECKSUM_CRC);
    // Every frame the simulator logged was for one of the two asked addresses, or was noise or a
    // line mismatch.
    for (const sim::FrameEvent& e : panel.events())
        EXPECT_TRUE(
            e.address == 0x2005 || e.address == 0x2006 || e.event == "noise" || e.event == "line-mismatch")
            << e.address;
}

TEST(PanelSearch, CancelStopsTheSearchAtOnce)
{
    SilentPty pty;
    PanelSearchPlan plan = configuredPlan();
    plan.device = pty.path;
    PanelSearchTiming slow = fastTiming();
    // A 30-second wait for the first byte would stall the test, so it passes only if Cancel cuts
    // the wait short.
    slow.probe.firstByte = std::chrono::seconds(30);
    CountingProgress progress(3);
    const PanelSearchResult result = findPanel(plan, progress, {}, slow);
    EXPECT_EQ(result.end, PanelSearchResult::End::Cancelled);
    // The stop came during the first probe.
    EXPECT_EQ(result.probes, 1u);
}

TEST(PanelSearch, APortInUseOrMissingIsRefusedBeforeAnythingIsSent)
{
    SilentPty pty;
    // The test holds the lock on this serial target, so findPanel must fail before sending
    // anything.
    TargetLock held;
    ASSERT_TRUE(held.acquire(serialTarget(pty.path)));
    PanelSearchPlan plan = configuredPlan();
    plan.device = pty.path;
    CountingProgress progress;
    const PanelSearchResult busy = findPanel(plan, progress, {}, fastTiming());
    EXPECT_EQ(busy.end, PanelSearchResult::End::Failed);
    EXPECT_FALSE(busy.detail.empty());
    EXPECT_EQ(busy.probes, 0u);

    plan.device = "/dev/qvr-no-such-port";
    const PanelSearchResult missing = findPanel(plan, progress, {}, fastTiming());
    EXPECT_EQ(missing.end, PanelSearchResult::End::Failed);
    // The failure text names the missing device.
    EXPECT_NE(missing.detail.find("/dev/qvr-no-such-port"), std::string::npos) << missing.detail;

    plan.tcp = true;
    plan.host = "127.0.0.1";
    plan.tcpPort = 1; // nothing listens there
    const PanelSearchResult refused = findPanel(plan, progress, {}, fastTiming());
    EXPECT_EQ(refused.end, PanelSearchResult::End::Failed);
    EXPECT_FALSE(refused.detail.empty());
}

TEST(PanelSearch, TheCommunicationSetupPageStartsTheSearchAndTakesWhatItFound)
{
    CommSetupForm form;
    form.groupText = "3";
    form.unitText = "17";
    form.ciPort = 1; // COM2
    form.ciBaud = BAUD_1200;
    form.ciParity = PARITY_ENUM_ODD;
    form.ciStop = 1; // "2"
    form.ciChecksum = CHECKSUM_NONE;
    const PanelSearchPlan plan = searchPlanOf(form, "/dev/ttyUSB1", EthernetPacing::Fast);
    EXPECT_FALSE(plan.tcp);
    EXPECT_EQ(plan.device, "/dev/ttyUSB1");
    EXPECT_EQ(plan.line.baud, BAUD_1200);
    EXPECT_EQ(plan.line.parity, PARITY_ENUM_ODD);
    EXPECT_EQ(plan.line.stop, STOP_ENUM_TWO);
    EXPECT_EQ(plan.line.checksum, CHECKSUM_NONE);
    // Group 3 and unit 17 (0x011) give 0x3011.
    EXPECT_EQ(plan.configuredAddress, 0x3011);
    // Only the configured address is filled in, so the search is not limited to one address.
    EXPECT_FALSE(plan.address);
    form.unitText = "";
    // With an empty unit text, the address falls back to 0x0001.
    EXPECT_EQ(searchPlanOf(form, "/dev/ttyUSB1", EthernetPacing::Fast).configuredAddress, 0x0001);

    FoundPanel serial;
    serial.line = {BAUD_2400, PARITY_ENUM_EVEN, DATA_ENUM_8, STOP_ENUM_ONE, REQUIRECTS_NO, CHECKSUM_CRC};
    serial.address = 0x5004;
    // 0x5004 splits back into group 5 and unit 4.
    applyFoundPanel(serial, form);
    EXPECT_EQ(form.groupText, "5");
    EXPECT_EQ(form.unitText, "4");
    EXPECT_EQ(form.ciPort, 1); // the COM port stays
    EXPECT_EQ(form.ciBaud, BAUD_2400);
    EXPECT_EQ(form.ciParity, PARITY_ENUM_EVEN);
    // STOP_ENUM_ONE goes back to the form's first stop choice.
    EXPECT_EQ(form.ciStop, 0);
    EXPECT_EQ(form.ciChecksum, CHECKSUM_CRC);

    FoundPanel tcp;
    tcp.tcp = true;
    tcp.host = "192.168.10.20";
    tcp.tcpPort = 10001;
    tcp.line.checksum = CHECKSUM_XOR;
    tcp.address = 0x0001;
    applyFoundPanel(tcp, form);
    EXPECT_EQ(form.ciPort, 4); // Ethernet
    EXPECT_EQ(form.ipAddress, "192.168.10.20");
    EXPECT_EQ(form.tcpPort, "10001");
    EXPECT_EQ(form.ciBaud, BAUD_2400); // the serial line stays as it was
    // Once Ethernet is chosen, the plan is TCP even with an empty device.
    EXPECT_EQ(searchPlanOf(form, "", EthernetPacing::Compatible).tcp, true);
}
