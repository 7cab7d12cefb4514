// Link settings, the line enumerations, opening and closing the serial port, and the
// packet-driver path.
#include "SimLink.h"

#include "linkcomm/PacketDriverTransport.h"
#include "linkcomm/PortAccessAdvice.h"
#include "linkcomm/ProtocolCodes.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

// Each row feeds one value to all four converters. Values 8 and -1 lie outside the table and give
// the same results as 5: 9600 baud, parity 2, 8 data bits and stop bits 0.
TEST(LinkEnums, MapToLineValues)
{
    struct Case {
        int32_t value;
        uint32_t baud;
        uint8_t parity, dataBits, stopBits;
    };
    const Case cases[] = {
        {0, 300, 0, 7, 0},
        {1, 600, 1, 8, 1},
        {2, 1200, 2, 8, 2},
        {5, 9600, 2, 8, 0},
        {7, 38400, 2, 8, 0},
        {8, 9600, 2, 8, 0},
        {-1, 9600, 2, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetBaudRateFromBaudEnum(c.value), c.baud);
        EXPECT_EQ(GetParityFromParityEnum(c.value), c.parity);
        EXPECT_EQ(GetDataBitsFromDataEnum(c.value), c.dataBits);
        EXPECT_EQ(GetStopBitsFromStopEnum(c.value), c.stopBits);
    }
    // Single checks: CTS enum 1 maps to 1, parity enum 7 falls back to 2 and data enum 3 falls
    // back to 8.
    EXPECT_EQ(GetRequireCTSFromCTSEnum(1), 1);
    EXPECT_EQ(GetParityFromParityEnum(7), 2);
    EXPECT_EQ(GetDataBitsFromDataEnum(3), 8);
}

TEST(LinkSettings, DefaultsAndModes)
{
    // A freshly built link holds 38400 baud, 8 data bits, CRC checksums, TCP port 10000 and
    // status::kIdle before any setter runs.
    CSerialComm link;
    EXPECT_EQ(link.GetBaudRate(), 38400u);
    EXPECT_EQ(link.GetByteSize(), 8);
    EXPECT_EQ(link.GetParity(), 0);
    EXPECT_EQ(link.GetStopBits(), 0);
    EXPECT_EQ(link.GetFBinary(), 1u);
    EXPECT_EQ(link.GetFParity(), 1u);
    EXPECT_EQ(link.GetPanelAddress(), 0x1001);
    EXPECT_EQ(link.GetCOMPort(), 1);
    EXPECT_EQ(link.GetCheckSum(), CHECKSUM_CRC);
    EXPECT_EQ(link.GetPlcNum(), 1);
    EXPECT_EQ(link.GetCommErrorCode(), status::kIdle);
    EXPECT_EQ(link.GetTCPPort(), 10000);
    // Group 3 and unit 17 give 0x3011: the 3 lands in the top hex digit and 17, which is 0x11, in
    // the low byte.
    link.SetGroupAndUnit(3, 17);
    EXPECT_EQ(link.GetPanelAddress(), 0x3011);

    // Ethernet mode needs a library handle, so nullptr is refused and the mode stays serial.
    EXPECT_FALSE(link.SetCommModeToEthernet(nullptr));
    EXPECT_FALSE(link.IsModeEtherNet());
    // libc loads as a library but lacks the packet driver's export, so the mode can be set and
    // initialised while the request itself fails.
    void* libc = ::dlopen("libc.so.6", RTLD_NOW);
    ASSERT_NE(libc, nullptr);
    EXPECT_TRUE(link.SetCommModeToEthernet(libc));
    EXPECT_TRUE(link.IsModeEtherNet());
    EXPECT_EQ(link.InitializeCommMode(), 0u);
    // A library without the packet driver's export cannot carry a request.
    ASSERT_EQ(link.ProccessMsgCode(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(waitForResult(link), status::kPacketDriverNotSet);
    link.SetCommModeToCOM();
    EXPECT_FALSE(link.IsModeEtherNet());
    ::dlclose(libc);
}

TEST(LinkPort, MissingDeviceIs36)
{
    CSerialComm link;
    // COM port 3 points at a path that does not exist, so opening fails with reason Missing and
    // names the path. Closing a port that never opened still returns 0.
    link.setComPortDevice(3, "/dev/qvr-no-such-port");
    link.SetCOMPortSel(3);
    EXPECT_EQ(link.InitializeCommMode(), status::kPortOpenFailed);
    EXPECT_EQ(link.lastOpenFailure().reason, PortOpenFailure::Reason::Missing);
    EXPECT_NE(link.lastOpenFailure().detail.find("/dev/qvr-no-such-port"), std::string::npos);
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_EQ(link.CloseComPort(), 0u);
}

TEST(LinkPort, PortHeldByAnotherLinkIs37AndReopeningClosesTheFirst)
{
    sim::PanelSimulator panel;
    // Both links are given this one pseudo-terminal, so the second open meets a device the first
    // link already holds.
    const auto path = panel.servePty();
    ASSERT_TRUE(path);
    CSerialComm first;
    CSerialComm second;
    for (CSerialComm* link : {&first, &second}) {
        link->setComPortDevice(1, *path);
        link->SetBaudRate(9600);
    }
    ASSERT_EQ(first.InitializeCommMode(), 0u);
    // The second link gets status::kPortAccessDenied with reason Busy, not the generic open
    // failure.
    EXPECT_EQ(second.InitializeCommMode(), status::kPortAccessDenied);
    EXPECT_EQ(second.lastOpenFailure().reason, PortOpenFailure::Reason::Busy);
    // Opening again closes the port first, so the link does not lock itself out.
    EXPECT_EQ(first.InitializeCommMode(), 0u);
    // Once the first link closes the port, the second can open the same device.
    EXPECT_EQ(first.CloseComPort(), 0u);
    EXPECT_EQ(second.InitializeCommMode(), 0u);
}

TEST(LinkPort, PermissionAdviceNamesTheFixThatApplies)
{
    // Tests run as root, whom no device refuses: the advice is checked on stat results.
    const GroupNameFn names = [](gid_t g) { return g == 0 ? "root" : g == 20 ? "dialout" : ""; };
    // user belongs to groups 1000 and 24 but not 20. member also belongs to 20, which switches the
    // advice to logging in again.
    const UserAccess user {1000, {1000, 24}};
    const UserAccess member {1000, {1000, 20}};
    struct Case {
        const char* name;
        DeviceAccess device;
        UserAccess user;
        std::string expected;
    };
    const std::string udev = " No group other than root may read and write it: give it one with a udev rule";
    const std::vector<Case> cases = {
        {"root:root 0600", {0, 0, 0600}, user, "(owner root:root, mode 0600)." + udev},
        {"root:root 0660 - never the root group", {0, 0, 0660}, user, "(owner root:root, mode 0660)." + udev},
        {"group without read-write", {0, 20, 0640}, user, "(owner root:dialout, mode 0640)." + udev},
        {"group with read-write", {0, 20, 0660}, user,
            "(owner root:dialout, mode 0660). Add your user to the group \"dialout\" (sudo usermod -aG "
            "dialout "
            "$USER), then log out and in again."},
        {"already a member", {0, 20, 0660}, member,
            "(owner root:dialout, mode 0660). Your user is in the group \"dialout\", but this session "
            "started "
            "before: log out and in again (or run: newgrp dialout)."},
        {"a group without a name", {0, 77, 0660}, user,
            "(owner root:77, mode 0660). Add your user to the group \"77\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string advice = permissionAdvice("/dev/ttyUSB7", c.device, c.user, names);
        // rfind(prefix, 0) == 0 checks that the advice starts with the prefix, and the check below
        // it ensures no case tells the user to join root.
        EXPECT_EQ(advice.rfind("Permission denied for the serial port /dev/ttyUSB7 " + c.expected, 0), 0u)
            << advice;
        EXPECT_EQ(advice.find("-aG root"), std::string::npos) << advice;
    }
    // For a device that only its owner can use, the advice includes a udev rule whose KERNEL match
    // is the device's base name, ttyUSB7.
    EXPECT_NE(permissionAdvice("/dev/ttyUSB7", {0, 0, 0600}, user, names)
                  .find("echo 'KERNEL==\"ttyUSB7\", GROUP=\"dialout\", MODE=\"0660\"' | sudo tee "
                        "/etc/udev/rules.d/70-qvr-panel.rules"),
        std::string::npos);
}

TEST(LinkPort, BaudRateWithoutTermiosEquivalentIsRefused)
{
    sim::PanelSimulator panel;
    const auto path = panel.servePty();
    ASSERT_TRUE(path);
    CSerialComm link;
    link.setComPortDevice(1, *path);
    // 12345 has no termios speed constant, so the device opens but setup fails with reason
    // SetupFailed.
    link.SetBaudRate(12345);
    EXPECT_EQ(link.InitializeCommMode(), status::kPortOpenFailed);
    EXPECT_EQ(link.lastOpenFailure().reason, PortOpenFailure::Reason::SetupFailed);
}

TEST(LinkPort, LineSettingsMapToTermios)
{
    // Parity 1 gives odd parity (PARENB with PARODD), stop bits 2 set CSTOPB and the default
    // parity check sets INPCK, while CRTSCTS stays off.
    termios tio {};
    SerialLineSettings line;
    line.baudRate = 4800;
    line.byteSize = 7;
    line.parity = 1;
    line.stopBits = 2;
    ASSERT_TRUE(applyLineSettings(line, tio));
    EXPECT_EQ(cfgetospeed(&tio), B4800);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_TRUE(tio.c_cflag & PARENB);
    EXPECT_TRUE(tio.c_cflag & PARODD);
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_iflag & INPCK);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    // The same termios is reused, so the second call must also clear what the first set: parity 2
    // drops PARODD, stop bits 0 drop CSTOPB and parityCheck false drops INPCK.
    line.parity = 2;
    line.stopBits = 0;
    line.parityCheck = false;
    ASSERT_TRUE(applyLineSettings(line, tio));
    EXPECT_FALSE(tio.c_cflag & PARODD);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_iflag & INPCK);
}

// A stand-in for the packet driver's export: answers a status ID request with 3 data bytes.
uint8_t g_driverTimeoutSeen = 0;
// Byte 4 of the request frame is compared with the status ID code, and any other code returns 0
// without writing a reply. g_driverTimeoutSeen records whether the timeout passed in was positive.
uint8_t fakeDriver(uint8_t* frame, uint8_t* reply, uint32_t timeoutMs, uint8_t*)
{
    g_driverTimeoutSeen = timeoutMs > 0;
    if (frame[4] != code::kStatusId)
        return 0;
    const uint8_t data[] = {7, 8, 9};
    Frame out;
    buildFrame(0x1001, code::kStatusId, data, 3, CHECKSUM_CRC, out);
    std::copy(out.bytes.begin(), out.bytes.begin() + out.size, reply);
    return 1;
}

TEST(PacketDriver, WriteHandsTheFrameOverAndReadServesTheReply)
{
    PacketDriverTransport driver(&fakeDriver);
    Frame request;
    ASSERT_TRUE(buildFrame(0x1001, code::kStatusId, nullptr, 0, CHECKSUM_CRC, request));
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(500);
    ASSERT_EQ(driver.write(request.wire(), deadline, nullptr), IoStatus::Ok);
    FrameParser parser(CHECKSUM_CRC);
    uint8_t buffer[256];
    std::size_t got = 0;
    while (!parser.complete()) {
        // Reads of at most 4 bytes force the transport to hand out the stored reply over several
        // calls until the parser holds a full frame.
        ASSERT_EQ(driver.read({buffer, 4}, got, deadline, nullptr), IoStatus::Ok);
        parser.feed(buffer, got);
    }
    EXPECT_EQ(parser.check(), FrameParser::Check::Ok);
    EXPECT_EQ(parser.frame().dataLength(), 3u);
    // A value of 1 shows the driver was handed a positive timeout.
    EXPECT_EQ(g_driverTimeoutSeen, 1);

    ASSERT_TRUE(buildFrame(0x1001, code::kReadClock, nullptr, 0, CHECKSUM_CRC, request));
    ASSERT_EQ(driver.write(request.wire(), deadline, nullptr), IoStatus::Ok);
    // Read clock gets 0 from the driver, and the transport's read reports that as
    // IoStatus::TimedOut.
    EXPECT_EQ(driver.read({buffer, 4}, got, deadline, nullptr), IoStatus::TimedOut);
}

} // namespace
