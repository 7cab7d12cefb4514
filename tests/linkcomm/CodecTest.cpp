// Checksums, frame building, the receive parser and the trace names: pure codecs, tested from tables.
#include "linkcomm/Checksum.h"
#include "linkcomm/Frame.h"
#include "linkcomm/LinkTrace.h"
#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/StatusKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qvr;

namespace {

// Byte vector holding the characters of a string, used for the checksum inputs.
std::vector<uint8_t> bytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

// One row of the checksum table: the test name, the checksum kind, its input and the 16-bit value
// both checksum functions must return.
struct ChecksumCase {
    const char* name;
    CHECKSUM_TYPE type;
    std::vector<uint8_t> input;
    uint16_t expected;
};

class ChecksumKinds : public testing::TestWithParam<ChecksumCase> { };

TEST_P(ChecksumKinds, MatchesTheKnownValue)
{
    const ChecksumCase& c = GetParam();
    // The result starts at 0x5555 so the test also shows that CalculateChecksum overwrites it,
    // including in the cases where the expected value is 0.
    uint16_t result = 0x5555;
    CalculateChecksum(c.type, c.input.data(), static_cast<uint16_t>(c.input.size()), &result);
    EXPECT_EQ(result, c.expected);
    // The vector form checksumOf must agree with the pointer form for every row.
    EXPECT_EQ(checksumOf(c.type, c.input), c.expected);
}

// Covers each kind, an out-of-range kind (9) that gives 0, and empty input for each kind, where
// XOR and SUM still give 0xFF00 rather than 0.
INSTANTIATE_TEST_SUITE_P(Table, ChecksumKinds,
    testing::Values(ChecksumCase {"CrcOfAbc", CHECKSUM_CRC, bytesOf("abc"), 0x9DD6},
        ChecksumCase {"CrcOfCheckString", CHECKSUM_CRC, bytesOf("123456789"), 0x31C3},
        ChecksumCase {"XorWithComplement", CHECKSUM_XOR, {0x12, 0x34, 0x0F}, 0xD629},
        ChecksumCase {"OrIsAnOrNotASum", CHECKSUM_OR, {0x01, 0x01, 0x02}, 0xFD03},
        ChecksumCase {"SumModulo256", CHECKSUM_SUM, {0xF0, 0x20, 0x01}, 0xEE11},
        ChecksumCase {"NoneIsZero", CHECKSUM_NONE, bytesOf("abc"), 0x0000},
        ChecksumCase {"UnknownKindIsZero", static_cast<CHECKSUM_TYPE>(9), bytesOf("abc"), 0x0000},
        ChecksumCase {"EmptyCrc", CHECKSUM_CRC, {}, 0x0000},
        ChecksumCase {"EmptyXor", CHECKSUM_XOR, {}, 0xFF00},
        ChecksumCase {"EmptyOr", CHECKSUM_OR, {}, 0x0000},
        ChecksumCase {"EmptySum", CHECKSUM_SUM, {}, 0xFF00}),
    [](const testing::TestParamInfo<ChecksumCase>& paramInfo) { return paramInfo.param.name; });

TEST(Frame, ClearMemoryWithoutChecksumIsFiveBytes)
{
    Frame f;
    // The five bytes are the start byte, the length 0x04 counting the four bytes after it, the
    // address 0x1001 split high byte first, and the command code.
    ASSERT_TRUE(buildFrame(0x1001, code::kClearMemory, nullptr, 0, CHECKSUM_NONE, f));
    EXPECT_EQ(std::vector<uint8_t>(f.wire().begin(), f.wire().end()),
        (std::vector<uint8_t> {0xAA, 0x04, 0x10, 0x01, 0x0B}));
}

TEST(Frame, CrcIsSentLowByteFirstAndCoversLenAddressCodeAndData)
{
    Frame f;
    const uint8_t data[] = {0x07, 0x42};
    // panelAddress(3, 17) puts the group in the high nibble: the address reads 0x3011.
    ASSERT_TRUE(buildFrame(panelAddress(3, 17), 0x0D, data, 2, CHECKSUM_CRC, f));
    // Nine bytes are the start and length bytes, two address bytes, the code, two data bytes and
    // the two CRC bytes; the length is 8, the frame size minus one.
    ASSERT_EQ(f.size, 9u);
    EXPECT_EQ(f.len(), 8);
    EXPECT_EQ(f.address(), 0x3011);
    // The CRC is computed over the length byte, the address, the code and the data, but not the
    // start byte.
    const uint16_t crc = checksumOf(CHECKSUM_CRC, std::vector<uint8_t> {0x08, 0x30, 0x11, 0x0D, 0x07, 0x42});
    EXPECT_EQ(f.bytes[7], crc & 0xFF);
    EXPECT_EQ(f.bytes[8], crc >> 8);
    EXPECT_EQ(f.dataLength(), 2u);
    EXPECT_TRUE(frameChecksumOk(f));
}

TEST(Frame, DataThatCannotFitLenAreRefused)
{
    std::vector<uint8_t> data(252, 0x55);
    Frame f;
    // With XOR 249 data bytes give 1 + 1 + 2 + 1 + 249 + 2 = 256 bytes, a length of 255; one byte
    // more would need 256, which does not fit the length byte. Without a checksum the limit is
    // 251.
    EXPECT_TRUE(buildFrame(1, 0x11, data.data(), 249, CHECKSUM_XOR, f));
    EXPECT_EQ(f.size, 256u);
    EXPECT_FALSE(buildFrame(1, 0x11, data.data(), 250, CHECKSUM_XOR, f));
    EXPECT_TRUE(buildFrame(1, 0x11, data.data(), 251, CHECKSUM_NONE, f));
    EXPECT_FALSE(buildFrame(1, 0x11, data.data(), 252, CHECKSUM_NONE, f));
}

// Feeds a stream to the parser in pieces of the given size.
FrameParser parseInPieces(
    const std::vector<uint8_t>& stream, std::size_t piece, CHECKSUM_TYPE type, std::size_t* consumed)
{
    // Feeds at most `piece` bytes at a time; stops once a frame is complete, or when the parser
    // takes fewer bytes than offered, which means the frame ended inside that piece.
    FrameParser parser(type);
    std::size_t at = 0;
    while (at < stream.size() && !parser.complete()) {
        const std::size_t n = std::min(piece, stream.size() - at);
        const std::size_t used = parser.feed(stream.data() + at, n);
        at += used;
        if (used < n)
            break;
    }
    *consumed = at;
    return parser;
}

TEST(FrameParser, FindsTheFrameAfterNoiseInAnyPieceSizeAndStopsAtItsEnd)
{
    Frame reply;
    // A data byte equal to the frame's first byte checks that the parser does not restart inside a
    // frame.
    const uint8_t data[] = {1, 2, 3, 0xAA, 5};
    ASSERT_TRUE(buildFrame(0x1001, 0x12, data, sizeof data, CHECKSUM_CRC, reply));
    // Three bytes of noise before the frame; the parser must report all three as skipped.
    std::vector<uint8_t> stream = {0x00, 0x13, 0x55};
    stream.insert(stream.end(), reply.wire().begin(), reply.wire().end());
    stream.push_back(0x99); // the start of whatever follows must stay unconsumed

    // Piece sizes from one byte to more than the whole stream give the same result, so the
    // parser's state must carry over between calls.
    for (std::size_t piece : {1u, 2u, 5u, 64u}) {
        std::size_t consumed = 0;
        FrameParser parser = parseInPieces(stream, piece, CHECKSUM_CRC, &consumed);
        ASSERT_TRUE(parser.complete()) << "piece " << piece;
        EXPECT_EQ(parser.check(), FrameParser::Check::Ok);
        EXPECT_EQ(parser.skipped(), 3u);
        // Everything except the trailing 0x99 is consumed, which is what keeps the start of a
        // following frame intact.
        EXPECT_EQ(consumed, stream.size() - 1);
        EXPECT_EQ(std::vector<uint8_t>(parser.frame().dataSpan().begin(), parser.frame().dataSpan().end()),
            std::vector<uint8_t>(std::begin(data), std::end(data)));
    }
}

TEST(FrameParser, KnowsHowManyBytesItStillNeeds)
{
    Frame reply;
    const uint8_t data[10] = {};
    ASSERT_TRUE(buildFrame(0x1001, 0x09, data, sizeof data, CHECKSUM_XOR, reply));
    FrameParser parser(CHECKSUM_XOR);
    // Before anything arrives only one byte can be asked for, because the frame length is still
    // unknown.
    EXPECT_EQ(parser.bytesNeeded(), 1u);
    parser.feed(reply.bytes.data(), 2);
    // After the first two bytes the length is known, so the exact rest of the frame is asked for.
    EXPECT_EQ(parser.bytesNeeded(), reply.size - 2);
    parser.feed(reply.bytes.data() + 2, reply.size - 3);
    EXPECT_EQ(parser.bytesNeeded(), 1u);
    parser.feed(reply.bytes.data() + reply.size - 1, 1);
    EXPECT_TRUE(parser.complete());
    EXPECT_EQ(parser.bytesNeeded(), 0u);
}

// One malformed frame: a complete byte stream that the parser accepts as a frame but whose check
// must give the listed failure.
struct BadFrameCase {
    const char* name;
    std::vector<uint8_t> stream;
    CHECKSUM_TYPE type;
    FrameParser::Check expected;
};

class BadFrames : public testing::TestWithParam<BadFrameCase> { };

TEST_P(BadFrames, AreCompleteButFailTheirCheck)
{
    FrameParser parser(GetParam().type);
    parser.feed(GetParam().stream);
    ASSERT_TRUE(parser.complete());
    EXPECT_EQ(parser.check(), GetParam().expected);
}

// A frame with a CRC changed in one byte fails its checksum; a length of 3 covers address and code
// but leaves no room for the two XOR bytes; a length of 0 is refused outright.
INSTANTIATE_TEST_SUITE_P(Table, BadFrames,
    testing::Values(BadFrameCase {"FlippedChecksumByte", {0xAA, 0x06, 0x10, 0x01, 0x0B, 0x00, 0x01},
                        CHECKSUM_CRC, FrameParser::Check::BadChecksum},
        BadFrameCase {
            "LenTooShortForChecksum", {0xAA, 0x03, 0x10, 0x01}, CHECKSUM_XOR, FrameParser::Check::BadLength},
        BadFrameCase {"LenZero", {0xAA, 0x00}, CHECKSUM_NONE, FrameParser::Check::BadLength}),
    [](const testing::TestParamInfo<BadFrameCase>& paramInfo) { return paramInfo.param.name; });

TEST(ProtocolCodes, ClassesAndTexts)
{
    // Each code maps to one transfer class; a code with no class gives std::nullopt.
    EXPECT_EQ(transferClassOf(0x04), TransferClass::NoDataWholeReply);
    EXPECT_EQ(transferClassOf(0x08), TransferClass::SendAcknowledged);
    EXPECT_EQ(transferClassOf(0x5F), TransferClass::Receive);
    EXPECT_EQ(transferClassOf(0x19), TransferClass::SendWholeReply);
    EXPECT_EQ(transferClassOf(0x2B), std::nullopt);
    EXPECT_STREQ(statusMessage(212), "Error C04_21:  User aborted communication.");
    EXPECT_STREQ(statusMessage(28),
        "Error C01_4:  Unknown communication error. Please check the cable and connection.");
    // Status 0 has no message text.
    EXPECT_STREQ(statusMessage(0), "");
}

// Every status the link returns has one kind, and only a missing or garbled reply is retried.
TEST(StatusKinds, EveryStatusHasItsKindAndRetryRule)
{
    struct Case {
        uint32_t status;
        StatusKind kind;
        bool retryable;
    };
    using K = StatusKind;
    // Only the LinkSettings statuses for checksum errors, timeouts, echoes and transmission errors
    // are retryable; a wrong code is a LinkSettings status that is not. 999, an unlisted status,
    // falls into Internal.
    const Case cases[] = {
        {status::kSuccess, K::Success, false},
        {status::kInProgress, K::InProgress, false},
        {status::kChecksumError, K::LinkSettings, true},
        {status::kTimeOut, K::LinkSettings, true},
        {status::kEchoed, K::LinkSettings, true},
        {status::kTransmissionError, K::LinkSettings, true},
        {status::kWrongCode, K::LinkSettings, false},
        {status::kPanelOutOfMemory, K::PanelRefusal, false},
        {status::kIncorrectMessageNumber, K::PanelRefusal, false},
        {status::kIncorrectPassword, K::PanelRefusal, false},
        {status::kStartAddressMismatch, K::PanelRefusal, false},
        {status::kUploadFailed, K::PanelRefusal, false},
        {status::kAborted, K::UserAbort, false},
        {status::kPortOpenFailed, K::PortAccess, false},
        {status::kPortAccessDenied, K::PortAccess, false},
        {status::kPortConflict, K::PortAccess, false},
        {status::kPacketDriverNotSet, K::PortAccess, false},
        {status::kThreadFailed, K::Internal, false},
        {status::kInvalidCode, K::Internal, false},
        {999, K::Internal, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusKind(c.status), c.kind) << c.status;
        EXPECT_EQ(isRetryableStatus(c.status), c.retryable) << c.status;
    }
    EXPECT_STREQ(statusKindName(K::LinkSettings), "link-settings");
    EXPECT_STREQ(statusKindName(K::UserAbort), "user-abort");
}

} // namespace

// The command line's trace lines keep one word per column; the frame monitor shows words.
TEST(TraceDirectionNames, OneWordForTraceLinesWordsForTheWindow)
{
    // The two naming forms differ only for GiveUp, whose display text has two words where the
    // trace line keeps a single word.
    const struct {
        TraceDirection direction;
        const char* word;
        const char* display;
    } cases[] = {
        {TraceDirection::Sent, "Sent", "Sent"},
        {TraceDirection::Received, "Received", "Received"},
        {TraceDirection::Discarded, "Discarded", "Discarded"},
        {TraceDirection::Retry, "Retry", "Retry"},
        {TraceDirection::GiveUp, "GiveUp", "Gave up"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(traceDirectionName(c.direction), c.word);
        EXPECT_STREQ(traceDirectionName(c.direction, TraceNameForm::Display), c.display);
    }
}
