/*
 * Sets up the shared test world and its sample project. TransferWorld builds a PanelSimulator and
 * a PanelLink aimed at it, with short timings, group 1 unit 1 and CRC checksums on the
 * computer-interface line. connect() then serves the panel over TCP on a free port or over a
 * pseudo-terminal and points both the computer-interface and tape ports at it. fillProject gives a
 * transfer messages, system attributes and time-of-day entries to carry. Tests construct the
 * world, call connect, then fill or change app before starting an operation; the destructor stops
 * the panel.
 */
#include "tests/transfer/TransferFixture.h"

#include "linkcomm/LinkTiming.h"

#include <algorithm>
#include <chrono>

namespace qvr::test {

// Used as the suffix of parameterised test names and of tape scratch folders.
std::string wireName(Wire wire)
{
    return wire == Wire::Tcp ? "Tcp" : "Pty";
}

// Checks every text shown so far, not only the last one.
bool RecordingProgress::saw(const std::string& text) const
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Sets only the number and text; all attributes keep their defaults.
CMessage plainMessage(uint16_t number, const std::string& line)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(line + "\xFF");
    return m;
}

// Five messages, added out of number order (1, 2, 300, 40, 65534). Tests expect "1 of 5" through
// "5 of 5" and look up each one by number when it is read back.
void fillProject(CQVRProApp& app)
{
    CMessageList& list = app.GetMessages();
    list.Add(plainMessage(1, "HELLO"));

    CMessage scrolling = plainMessage(2, "SCROLLING UP\xFFLINE 2");
    scrolling.GetAttributes().SetScrollingEnabled(true);
    scrolling.GetAttributes().SetScrollLeft(false);
    scrolling.GetAttributes().SetTopLine(1);
    scrolling.GetAttributes().SetBottomLine(2);
    scrolling.GetAttributes().SetScrollRate(7);
    scrolling.GetAttributes().SetRepeatScrolling(true);
    list.Add(scrolling);

    CMessage chained;
    chained.SetNumber(300);
    chained.SetText("");
    chained.GetAttributes().SetChained(true);
    chained.GetAttributes().SetChainRepeat(true);
    // Every number in the chain list is a message of this project.
    chained.SetChainList({1, 2, 65534});
    list.Add(chained);

    CMessage printed = plainMessage(40, "PRINT ME");
    printed.GetAttributes().SetSendToPrinter(true);
    printed.GetAttributes().SetPrintCrLf(true);
    printed.GetAttributes().SetCenter(true);
    printed.GetAttributes().SetBlink(true);
    list.Add(printed);

    // Targeting group 3 unit 12 is what makes the read-back project gain that network unit.
    CMessage slave = plainMessage(65534, "SLAVE \xE9");
    slave.GetAttributes().SetDisplayOnSlaves(true);
    slave.GetAttributes().SetTargetGroup(3);
    slave.GetAttributes().SetTargetUnit(12);
    list.Add(slave);

    CSystemAttributes& attributes = app.GetSystemAttributes();
    attributes.blinkOnInterval = 9;
    attributes.ciChecksum = 1; // CRC: the panel's numbering brings it back as XOR
    attributes.clearFifoMessage = 1234;
    attributes.reserved62 = {0xAB, 0xCD};

    CTodMessageList& tod = app.GetTodMessages();
    CTodMessage june({1, 6, 8, 0});
    june.SetMessageNumber(300);
    june.SetEnd({30, 6, 17, 30});
    tod.Add(june);
    CTodMessage always({0, 0, 24, 60});
    always.SetMessageNumber(65535);
    tod.Add(always);
    // The default time-of-day message is 40, the printed message.
    tod.SetDefaultMessageNumber(40);
    tod.SetDefaultMessageEnabled(true);
}

// The panel is built in the initializer list, so an immediately invoked lambda changes the copied
// config first. keepEvents and tapeOutDelayMs are always overridden; caller settings such as
// faults pass through.
TransferWorld::TransferWorld(sim::PanelSimConfig config)
    : panel([&] {
        config.keepEvents = false;
        config.tapeOutDelayMs = 20;
        return config;
    }())
{
    link.setLinkTiming(fastLinkTiming(2));
    link.setWaitTiming({std::chrono::milliseconds(5), std::chrono::milliseconds(1)});
    link.setGroupAndUnit(1, 1); // the panel's address 0x1001
    // The project's ciChecksum is also set to CRC, so the link and the record agree.
    link.settings().computerInterface.line.checksum = CHECKSUM_CRC;
}

TransferWorld::~TransferWorld()
{
    // Runs before any member is destroyed, so the panel stops while link and the rest still exist.
    panel.stop();
}

bool TransferWorld::connect(Wire wire)
{
    PanelLinkSettings& s = link.settings();
    if (wire == Wire::Tcp) {
        // Port 0 lets the simulator pick a free port; an empty result means serving failed.
        const auto port = panel.serveTcp(0);
        if (!port)
            return false;
        s.computerInterface.port = kLinkPortEthernet;
        s.tape.port = kLinkPortEthernet;
        // The address is set both as bytes and as text.
        s.ethernet.address = {127, 0, 0, 1};
        s.ethernet.addressText = "127.0.0.1";
        s.ethernet.tcpPort = *port;
        s.ethernet.inUse = true;
        return true;
    }
    const auto path = panel.servePty();
    if (!path)
        return false;
    // The pseudo-terminal's path becomes COM port 1, and both ports use it.
    link.setComPortDevice(1, *path);
    s.computerInterface.port = 1;
    s.tape.port = 1;
    return true;
}

} // namespace qvr::test
