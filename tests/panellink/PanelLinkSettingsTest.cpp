// The panel link's settings: from and to the project's system attributes, from and to the
// per-user store, and what initialisation hands the library.
#include "document/SettingsNames.h"
#include "document/SettingsStore.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/PanelLink.h"
#include "project/SystemAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qvr;

namespace {

// Line values shared by the tests below. The computer-interface stop byte 1 and checksum byte 1
// test the converted fields, and the terminal stop byte 2 tests one that is taken as stored.
CSystemAttributes lineAttributes()
{
    CSystemAttributes a;
    a.tapeBaud = 3;
    a.ciBaud = 4;
    a.ciParity = 2;
    a.ciStopBits = 1;
    a.ciChecksum = 1;
    a.termBaud = 2;
    a.termParity = 1;
    a.termStopBits = 2;
    a.printerBaud = 1;
    a.printerParity = 2;
    a.printerStopBits = 1;
    return a;
}

} // namespace

TEST(PanelLinkLineSettings, LoadTakesTheStopBytesByTheirOwnRules)
{
    PanelLink link;
    // Non-default values that the load must overwrite.
    link.settings().tape.line.parity = 2; // the tape line never keeps these
    link.settings().tape.line.stop = 2;
    link.loadLineSettings(lineAttributes());
    const PanelLinkSettings& s = link.settings();
    EXPECT_EQ(s.computerInterface.line.baud, 4);
    EXPECT_EQ(s.computerInterface.line.parity, 2);
    EXPECT_EQ(s.computerInterface.line.stop, STOP_ENUM_TWO); // byte 1 -> index 2
    // Checksum byte 1 loads as CRC.
    EXPECT_EQ(s.computerInterface.line.checksum, CHECKSUM_CRC);
    EXPECT_EQ(s.terminal.line.stop, 2); // taken unchanged
    EXPECT_EQ(s.tape.line.baud, 3);
    // Whatever the project holds, the tape line loads with no parity and one stop bit.
    EXPECT_EQ(s.tape.line.parity, PARITY_ENUM_NONE);
    EXPECT_EQ(s.tape.line.stop, STOP_ENUM_ONE);
    EXPECT_EQ(s.printer.line.baud, 1);
}

TEST(PanelLinkLineSettings, SaveWritesTheComputerInterfaceStopAsOneAndTheTerminalStopAsItsIndex)
{
    PanelLink link;
    link.loadLineSettings(lineAttributes());
    link.settings().computerInterface.line.stop = STOP_ENUM_TWO;
    link.settings().terminal.line.stop = STOP_ENUM_TWO;
    CSystemAttributes out;
    link.saveLineSettings(out);
    // Two stop bits on the computer interface are saved as byte 1 and one stop bit as 0, while the
    // terminal's index 2 is saved as 2.
    EXPECT_EQ(out.ciStopBits, 1);
    EXPECT_EQ(out.termStopBits, 2);
    EXPECT_EQ(out.ciChecksum, 1);
    EXPECT_EQ(out.tapeBaud, 3);

    link.settings().computerInterface.line.stop = STOP_ENUM_ONE;
    link.saveLineSettings(out);
    EXPECT_EQ(out.ciStopBits, 0);
}

// The store has no last-used entry, so loading ignores every stored value. The ports and TCP port
// keep the link's defaults, and the attributes are left untouched.
TEST(PanelLinkStore, AFirstRunKeepsTheDefaultsWithoutReadingTheStore)
{
    MemorySettingsStore store;
    store.writeInt(settings::kComSection, settings::kCiPort, 3);
    store.writeInt(settings::kComSection, settings::kPrinterPort, 2);
    store.writeInt(settings::kComSection, settings::kIpAddressPort, 10500);
    store.writeInt(settings::kComSection, settings::kCiBaud, 1);
    CSystemAttributes attributes;
    const uint8_t baudBefore = attributes.ciBaud;
    PanelLink link;
    link.loadSettings(store, attributes);
    EXPECT_EQ(link.settings().computerInterface.port, 1);
    EXPECT_EQ(link.settings().printer.port, 5);
    EXPECT_EQ(link.settings().ethernet.tcpPort, 10000);
    EXPECT_EQ(attributes.ciBaud, baudBefore);
    EXPECT_EQ(link.settings().computerInterface.line.baud, baudBefore);
}

// The last-used entry is present, so stored values are read. The baud goes into both the
// attributes and the link, stop byte 1 becomes two stop bits, group 3 and unit 17 make 0x3011,
// port 5 is Ethernet, the four bytes are rejoined as dotted text, and pacing 1 is Fast.
TEST(PanelLinkStore, LaterRunsReadLineValuesThenPortsAndRebuildTheAddressText)
{
    MemorySettingsStore store;
    store.writeString(settings::kLastUsedSection, settings::kLastUsedValue, "03-05-2002,09:07");
    store.writeInt(settings::kComSection, settings::kCiBaud, 2);
    store.writeInt(settings::kComSection, settings::kCiStopBits, 1);
    store.writeInt(settings::kComSection, settings::kGroupNumber, 3);
    store.writeInt(settings::kComSection, settings::kUnitNumber, 17);
    store.writeInt(settings::kComSection, settings::kCiPort, 5);
    const int bytes[4] = {192, 168, 1, 20};
    for (int i = 0; i < 4; ++i)
        store.writeInt(settings::kComSection, settings::kIpAddressByte[i], bytes[i]);
    store.writeInt(settings::kComSection, settings::kIpAddressPort, 10123);
    store.writeInt(settings::kComSection, settings::kIsComModeEthernet, 1);
    store.writeInt(settings::kComSection, settings::kEthernetPacing, 1);

    CSystemAttributes attributes;
    PanelLink link;
    link.loadSettings(store, attributes);
    EXPECT_EQ(link.ethernetPacing(), EthernetPacing::Fast);
    EXPECT_EQ(attributes.ciBaud, 2);
    EXPECT_EQ(link.settings().computerInterface.line.baud, 2);
    EXPECT_EQ(link.settings().computerInterface.line.stop, STOP_ENUM_TWO);
    EXPECT_EQ(link.panelAddress(), 0x3011);
    EXPECT_EQ(link.settings().computerInterface.port, kLinkPortEthernet);
    EXPECT_EQ(link.settings().ethernet.addressText, "192.168.1.20");
    EXPECT_EQ(link.settings().ethernet.tcpPort, 10123);
    EXPECT_TRUE(link.settings().ethernet.inUse);
}

TEST(PanelLinkStore, SavingWritesTheElevenLineValuesBeforeThePortValues)
{
    MemorySettingsStore store;
    PanelLink link;
    link.setGroupAndUnit(2, 9);
    CSystemAttributes attributes = lineAttributes();
    link.saveSettings(store, attributes);
    const auto& log = store.writeLog();
    // The eleven line values run from CIBaud to PrinterStopBits. Twelve port values follow,
    // starting with group and unit and ending with the Ethernet flag, which is 0 for the link's
    // serial default.
    ASSERT_EQ(log.size(), 11u + 12u);
    EXPECT_EQ(log.front(), "COM Settings/CIBaud=4");
    EXPECT_EQ(log[10], "COM Settings/PrinterStopBits=1");
    EXPECT_EQ(log[11], "COM Settings/GroupNumber=2");
    EXPECT_EQ(log[12], "COM Settings/UnitNumber=9");
    EXPECT_EQ(log.back(), "COM Settings/IsComModeEthernet=0");
    // The pacing has no control in the window: its saves leave the stored value alone.
    EXPECT_FALSE(store.contains(settings::kComSection, settings::kEthernetPacing));
}

TEST(PanelLinkInitialise, SerialSettingsReachTheLibrary)
{
    PanelLink link;
    link.setGroupAndUnit(3, 17);
    PortSettings& ci = link.settings().computerInterface;
    ci.port = 2;
    ci.line = {BAUD_2400, PARITY_ENUM_ODD, DATA_ENUM_8, STOP_ENUM_TWO, REQUIRECTS_NO, CHECKSUM_CRC};
    link.setComPortDevice(2, "/nonexistent/qvr-test-device");
    // Opening fails, but the settings have already been handed to the library, and the failure is
    // kept as the last status.
    EXPECT_FALSE(link.initializeComputerInterface()); // no such device
    const CSerialComm& c = link.comm();
    EXPECT_EQ(c.GetPanelAddress(), 0x3011);
    EXPECT_EQ(c.GetBaudRate(), 2400u);
    EXPECT_EQ(c.GetParity(), kParityOdd);
    EXPECT_EQ(c.GetStopBits(), kStopBitsTwo);
    EXPECT_EQ(c.GetByteSize(), 8);
    EXPECT_EQ(c.GetCOMPort(), 2);
    EXPECT_EQ(c.GetCheckSum(), CHECKSUM_CRC);
    // The flag is 0 for this serial setup; the Ethernet tape case below sees 1.
    EXPECT_EQ(c.GetDuzorFlag(), 0);
    EXPECT_EQ(link.lastStatus(), status::kPortOpenFailed);
}

TEST(PanelLinkInitialise, EthernetSetsTheTcpDetailsAndTapeModeUsesXor)
{
    PanelLink link;
    PanelLinkSettings& s = link.settings();
    s.tape.port = kLinkPortEthernet;
    s.computerInterface.line.checksum = CHECKSUM_NONE;
    s.ethernet.addressText = "127.0.0.1";
    s.ethernet.tcpPort = 10007;
    EXPECT_TRUE(link.initializeTape());
    EXPECT_EQ(link.comm().GetDuzorFlag(), 1);
    EXPECT_EQ(link.comm().GetIPAddress(), "127.0.0.1");
    EXPECT_EQ(link.comm().GetTCPPort(), 10007);
    // The tape path uses XOR even though the Computer Interface line says no checksum.
    EXPECT_EQ(link.comm().GetCheckSum(), CHECKSUM_XOR);
}

TEST(PanelLinkDescription, NamesDeviceLineChecksumAndAddress)
{
    PanelLink link;
    link.setGroupAndUnit(0, 1);
    link.setComPortDevice(1, "/dev/ttyUSB0");
    link.settings().computerInterface.line
        = {BAUD_9600, PARITY_ENUM_EVEN, DATA_ENUM_8, STOP_ENUM_ONE, 0, CHECKSUM_XOR};
    // A serial link is described as: device, baud, data bits, parity, stop bits, checksum, then
    // the panel address as group:unit with its hex value.
    EXPECT_EQ(link.describeSettings(),
        "/dev/ttyUSB0, 9600 baud, 8 data bits, parity even, 1 stop bit, checksum XOR, panel address "
        "0:1 "
        "(0x0001)");
    link.settings().computerInterface.port = kLinkPortEthernet;
    link.settings().ethernet.addressText = "10.1.2.3";
    link.settings().ethernet.tcpPort = 10001;
    link.settings().computerInterface.line.checksum = CHECKSUM_CRC;
    // Over Ethernet the serial line values are left out, and address:port replaces the device.
    EXPECT_EQ(link.describeSettings(), "Ethernet 10.1.2.3:10001, checksum CRC, panel address 0:1 (0x0001)");
}
