// The virtual panel's serial line on its pseudo-terminal: what it can tell of the client's
// settings, and that it answers only a client whose line matches its own, with noise otherwise.
#include "sim/PanelLine.h"
#include "linkcomm/Frame.h"
#include "linkcomm/LinkEnums.h"
#include "linkcomm/SerialTransport.h"
#include "sim/PanelSimulator.h"

#include <gtest/gtest.h>

#include <termios.h>

using namespace qvr;
using namespace qvr::sim;

namespace {

struct TermiosCase {
    const char* name;
    speed_t speed;
    tcflag_t cflag;
    tcflag_t iflag;
    PanelLine expected;
};

} // namespace

// A pty keeps the speed, CSTOPB, PARODD and INPCK but clears PARENB: the parity is read from
// what survives.
TEST(PanelLine, ClientLineIsReadFromWhatAPtyKeeps)
{
    const TermiosCase cases[] = {
        {"plain", B9600, CS8, 0, {9600, LineParity::None, 1}},
        {"oddChecked", B1200, CS8 | PARODD | CSTOPB, INPCK, {1200, LineParity::Odd, 2}},
        {"evenChecked", B300, CS8, INPCK, {300, LineParity::Even, 1}},
        {"oddUnchecked", B4800, CS8 | PARODD, 0, {4800, LineParity::Odd, 1}},
        // PARENB alone never survives a pty; a real port keeps it but without INPCK it is not told.
        {"evenUncheckedLooksLikeNone", B2400, CS8 | PARENB, 0, {2400, LineParity::None, 1}},
    };
    for (const TermiosCase& c : cases) {
        termios tio {};
        cfsetospeed(&tio, c.speed);
        cfsetispeed(&tio, c.speed);
        tio.c_cflag |= c.cflag;
        tio.c_iflag |= c.iflag;
        EXPECT_EQ(lineFromTermios(tio), c.expected) << c.name;
    }
    EXPECT_EQ(lineText({1200, LineParity::Odd, 2}), "1200 8O2");
}

namespace {

struct ClientCase {
    const char* name;
    SerialLineSettings line;
    bool answered;
};

// The status ID request as the client sends it, and everything that comes back within the wait.
std::vector<uint8_t> askStatus(SerialTransport& port)
{
    Frame request;
    buildFrame(0x1001, code::kStatusId, nullptr, 0, CHECKSUM_CRC, request);
    port.flush();
    EXPECT_EQ(port.write(request.wire(), Clock::now() + std::chrono::seconds(1), nullptr), IoStatus::Ok);
    std::vector<uint8_t> got;
    Deadline deadline = Clock::now() + std::chrono::milliseconds(1500);
    for (;;) {
        uint8_t buffer[64];
        std::size_t n = 0;
        if (port.read(buffer, n, deadline, nullptr) != IoStatus::Ok)
            return got;
        got.insert(got.end(), buffer, buffer + n);
        deadline = Clock::now() + std::chrono::milliseconds(100);
    }
}

bool holdsStatusReply(const std::vector<uint8_t>& bytes)
{
    FrameParser parser(CHECKSUM_CRC);
    parser.feed(bytes);
    return parser.complete() && parser.check() == FrameParser::Check::Ok && parser.skipped() == 0
        && parser.frame().code() == code::kStatusId;
}

} // namespace

TEST(PanelLine, OnlyAClientWithTheSameLineIsAnsweredOthersHearNoise)
{
    PanelSimConfig config;
    config.line = PanelLine {1200, LineParity::Even, 2};
    config.lineTiming = false;
    PanelSimulator panel(config);
    const auto path = panel.servePty();
    ASSERT_TRUE(path) << panel.lastError();

    const ClientCase cases[] = {
        {"same", {1200, 8, kParityEven, kStopBitsTwo}, true},
        {"otherRate", {9600, 8, kParityEven, kStopBitsTwo}, false},
        {"noParity", {1200, 8, kParityNone, kStopBitsTwo}, false},
        {"oddParity", {1200, 8, kParityOdd, kStopBitsTwo}, false},
        {"oneStopBit", {1200, 8, kParityEven, kStopBitsOne}, false},
        {"sameAgain", {1200, 8, kParityEven, kStopBitsTwo}, true},
    };
    SerialTransport port;
    PortOpenFailure failure;
    ASSERT_EQ(port.open(*path, cases[0].line, failure), 0u) << failure.detail;
    for (const ClientCase& c : cases) {
        ASSERT_TRUE(port.setLine(c.line)) << c.name;
        const std::vector<uint8_t> got = askStatus(port);
        EXPECT_FALSE(got.empty()) << c.name; // never silence: a wrong line still gets bytes
        EXPECT_EQ(holdsStatusReply(got), c.answered) << c.name;
    }
    int noise = 0;
    for (const FrameEvent& e : panel.events())
        noise += e.event == "noise";
    EXPECT_EQ(noise, 4);
}

// Over TCP the line settings do not apply, and a pty panel without them answers any line.
TEST(PanelLine, TcpAndAPanelWithoutLineAnswerEveryone)
{
    PanelSimulator panel;
    const auto path = panel.servePty();
    ASSERT_TRUE(path) << panel.lastError();
    SerialTransport port;
    PortOpenFailure failure;
    ASSERT_EQ(port.open(*path, {300, 8, kParityOdd, kStopBitsTwo}, failure), 0u) << failure.detail;
    EXPECT_TRUE(holdsStatusReply(askStatus(port)));
}

// Unit 0 of the panel's group and 0:0 reach the panel, which answers from its own address.
TEST(PanelLine, GroupAndEveryPanelAddressesAreAnsweredFromTheOwnAddress)
{
    PanelSimConfig config;
    config.address = 0x3011;
    PanelSimulator panel(config);
    const auto path = panel.servePty();
    ASSERT_TRUE(path) << panel.lastError();
    SerialTransport port;
    PortOpenFailure failure;
    ASSERT_EQ(port.open(*path, {9600, 8, kParityNone, kStopBitsOne}, failure), 0u) << failure.detail;
    const std::pair<uint16_t, bool> cases[]
        = {{0x3000, true}, {0x0000, true}, {0x2000, false}, {0x3012, false}};
    for (const auto& [to, answered] : cases) {
        Frame request;
        buildFrame(to, code::kStatusId, nullptr, 0, CHECKSUM_CRC, request);
        port.flush();
        ASSERT_EQ(port.write(request.wire(), Clock::now() + std::chrono::seconds(1), nullptr), IoStatus::Ok);
        uint8_t buffer[64];
        std::size_t n = 0;
        const IoStatus status = port.read(buffer, n, Clock::now() + std::chrono::milliseconds(300), nullptr);
        EXPECT_EQ(status == IoStatus::Ok, answered) << std::hex << to;
        if (status == IoStatus::Ok && n >= 4) {
            EXPECT_EQ(buffer[2] << 8 | buffer[3], 0x3011) << std::hex << to;
        }
    }
}
