// Tape-in streams and tape-out captures against the virtual panel in its tape modes.
#include "SimLink.h"

#include "linkcomm/ProtocolCodes.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace qvr;
using namespace qvr::test;

namespace {

// Each byte is i*7 + i/256 cut to 8 bits, so a shifted chunk shows up: byte 1 is 7, and byte 256
// is 1793 mod 256 = 1 rather than the 0 of byte 0.
Bytes pattern(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return b;
}

struct TapeInCase {
    std::size_t length;
    // The sizes of the frames expected in the Sent trace, in order.
    std::vector<std::size_t> chunks;
};

class TapeIn : public testing::TestWithParam<std::tuple<Wire, TapeInCase>> { };

TEST_P(TapeIn, SendsThe240ByteChunksInOrderAndClosesThePort)
{
    const auto& [wire, c] = GetParam();
    sim::PanelSimConfig config;
    config.mode = sim::PanelMode::TapeIn;
    SimLink s(config);
    ASSERT_TRUE(s.connect(wire));
    const Bytes data = pattern(c.length);
    EXPECT_EQ(s.link.SendDataMarqueeTapeIn(data.data(), static_cast<uint32_t>(data.size())), 0u);
    // Each Sent trace is one chunk, so 481 bytes must give 240, 240 and 1, while 0 bytes send
    // nothing.
    std::vector<std::size_t> chunks;
    for (const RecordedTrace& t : s.traceOf(TraceDirection::Sent))
        chunks.push_back(t.bytes.size());
    EXPECT_EQ(chunks, c.chunks);
    EXPECT_EQ(s.waitForTapeIn(data.size()), data);
    // After tape-in neither the serial port nor the socket may remain open.
    EXPECT_FALSE(s.link.isPortOpen() || s.link.isSocketOpen());
}

INSTANTIATE_TEST_SUITE_P(Table, TapeIn,
    testing::Combine(testing::Values(Wire::Tcp, Wire::Pty),
        testing::Values(TapeInCase {480, {240, 240}}, TapeInCase {481, {240, 240, 1}}, TapeInCase {0, {}})),
    [](const auto& paramInfo) {
        // Names join wire and length, e.g. Pty481.
        return wireName(std::get<0>(paramInfo.param)) + std::to_string(std::get<1>(paramInfo.param).length);
    });

TEST(TapeIn, SerialPortThatWasNeverOpenedIs35)
{
    CSerialComm link;
    const uint8_t byte = 1;
    // A link whose serial port was never opened ends tape-in with status::kTransmissionError.
    EXPECT_EQ(link.SendDataMarqueeTapeIn(&byte, 1), status::kTransmissionError);
}

TEST(TapeIn, SlaveMessageIsOneRawFrameWithoutReply)
{
    sim::PanelSimConfig config;
    config.checksum = CHECKSUM_XOR;
    SimLink s(config);
    ASSERT_TRUE(s.connect(Wire::Pty));
    // With group 2, unit 5 and an XOR checksum, the 7 data bytes must go out as one 14-byte frame,
    // and no reply may be read.
    s.link.SetGroupAndUnit(2, 5);
    EXPECT_EQ(s.request(code::kSendToSlave, false, {1, 2, 3, 4, 3, 0x41, 0xFF}), 0u);
    const auto sent = s.traceOf(TraceDirection::Sent);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 14u);
    EXPECT_TRUE(s.traceOf(TraceDirection::Received).empty());
    EXPECT_FALSE(s.link.isPortOpen() || s.link.isSocketOpen());
    // More than one frame can hold is refused, not sent with a wrapped length.
    ASSERT_EQ(s.link.InitializeCommMode(), 0u);
    EXPECT_EQ(s.request(code::kSendToSlave, false, Bytes(250, 0x20)), status::kIncorrectLength);
}

class TapeOut : public testing::TestWithParam<Wire> { };

TEST_P(TapeOut, CapturesTheStreamSentWhileTheOperatorIsAsked)
{
    sim::PanelSimConfig config;
    config.mode = sim::PanelMode::TapeOut;
    config.tapeOutImage = std::string(5000, 'M') + "END";
    // The image ends in END, so a capture cut anywhere short of the whole stream fails the
    // comparison.
    config.tapeOutDelayMs = 10;
    SimLink s(config);
    ASSERT_TRUE(s.connect(GetParam()));
    // On the serial line the operator presses ENTER on the panel while the question is open.
    s.prompt.onAsk = [&] {
        if (GetParam() == Wire::Pty)
            s.panel.triggerTapeOut();
    };
    // 131072 bytes is far above the 5003-byte image, so the capture is never cut.
    Bytes buffer(131072, 0);
    uint32_t received = 0;
    EXPECT_EQ(
        s.link.ReceiveDataMarqueeTapeOut(buffer.data(), static_cast<uint32_t>(buffer.size()), &received), 0u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + received), config.tapeOutImage);
    ASSERT_EQ(s.prompt.questions.size(), 1u);
    // rfind(prefix, 0) == 0 checks that the question starts with this prefix.
    EXPECT_EQ(
        s.prompt.questions[0].rfind("Place the QVR in Tape-Out Mode and press ENTER key on the QVR. \n", 0),
        0u);
    EXPECT_TRUE(s.prompt.notices.empty());
    EXPECT_FALSE(s.link.isPortOpen() || s.link.isSocketOpen());
}

TEST_P(TapeOut, CancelEndsWithNothingReceived)
{
    SimLink s;
    ASSERT_TRUE(s.connect(GetParam()));
    // Answering Cancel must end with status::kAborted, reset received from 99 to 0 and leave the
    // port closed.
    s.prompt.answer = false;
    Bytes buffer(1000, 0);
    uint32_t received = 99;
    EXPECT_EQ(s.link.ReceiveDataMarqueeTapeOut(buffer.data(), 1000, &received), status::kAborted);
    EXPECT_EQ(received, 0u);
    EXPECT_FALSE(s.link.isPortOpen() || s.link.isSocketOpen());
}

TEST_P(TapeOut, PanelThatSendsNothingIsAnEmptyCapture)
{
    SimLink s; // in computer-interface mode the panel sends nothing on its own
    ASSERT_TRUE(s.connect(GetParam()));
    Bytes buffer(1000, 0);
    uint32_t received = 99;
    // Receiving no bytes at all gives status::kTransmissionError, received 0 and exactly this one
    // notice.
    EXPECT_EQ(s.link.ReceiveDataMarqueeTapeOut(buffer.data(), 1000, &received), status::kTransmissionError);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(s.prompt.notices, std::vector<std::string> {"Could not read any buffer from the COM port"});
}

TEST_P(TapeOut, StreamLargerThanTheBufferIsCutAtItsSize)
{
    sim::PanelSimConfig config;
    config.mode = sim::PanelMode::TapeOut;
    config.tapeOutImage = std::string(3000, 'Q');
    config.tapeOutDelayMs = 10;
    SimLink s(config);
    ASSERT_TRUE(s.connect(GetParam()));
    s.prompt.onAsk = [&] {
        if (GetParam() == Wire::Pty)
            s.panel.triggerTapeOut();
    };
    // The buffer holds 1001 bytes but only 1000 is passed as capacity, so buffer[1000] is a
    // sentinel that must stay 0.
    Bytes buffer(1001, 0);
    uint32_t received = 0;
    EXPECT_EQ(s.link.ReceiveDataMarqueeTapeOut(buffer.data(), 1000, &received), 0u);
    EXPECT_EQ(received, 1000u);
    EXPECT_EQ(buffer[1000], 0); // nothing written past the capacity
}

INSTANTIATE_TEST_SUITE_P(Wires, TapeOut, testing::Values(Wire::Tcp, Wire::Pty),
    [](const auto& paramInfo) { return wireName(paramInfo.param); });

} // namespace
