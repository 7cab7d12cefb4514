// Frames in words (the command line's trace and the frame monitor share them) and the bounded
// frame log that feeds the monitor, with its retry and bad-checksum marks.
#include "panelops/FrameTrace.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/FrameLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvr {
namespace {

using Bytes = std::vector<uint8_t>;

// A message record as a transfer sends it (record type 1, message 1), XOR checksum.
const Bytes kMessageRecord = {0xAA, 0x0C, 0x00, 0x01, 0x08, 0x01, 0x00, 0x01, 0x03, 0x41, 0xFF, 0x12, 0xED};
// The panel refuses a 0x12 request with error 5 (no checksum kind).
const Bytes kRefusal = {0xAA, 0x06, 0x10, 0x01, 0x00, 0x12, 0x05};

// Joins the fields as "name=value @offset+length; ", so one string compare checks each field's
// name, value and byte span together. An empty field list gives "".
std::string describe(const std::vector<FrameField>& fields)
{
    std::string text;
    for (const FrameField& f : fields)
        text += f.name + "=" + f.value + " @" + std::to_string(f.offset) + "+" + std::to_string(f.length)
            + "; ";
    return text;
}

TEST(FrameTrace, FieldsNameEveryByteOfTheFrame)
{
    struct Case {
        const char* name;
        Bytes bytes;
        TraceDirection direction;
        CHECKSUM_TYPE checksum;
        const char* expected;
    };
    // Each expected string covers its frame from offset 0 to the last byte without gaps. LEN is
    // the frame length minus one (12 for 13 bytes). The checksum 0xED12 is read low byte first
    // from bytes 11 and 12. A frame with CHECKSUM_NONE ends without a checksum field. Bytes with
    // no start byte become a single "outside any frame" field.
    const Case cases[] = {
        {"message record", kMessageRecord, TraceDirection::Sent, CHECKSUM_XOR,
            "Start=0xAA @0+1; LEN=12 (frame of 13 bytes) @1+1; Address=0:1 (0x0001) @2+2; "
            "Code=0x08 Write record @4+1; Record type=0x01 (message) @5+1; Data=5 bytes @6+5; "
            "Checksum=0xED12 (low byte first) @11+2; "},
        {"refusal", kRefusal, TraceDirection::Received, CHECKSUM_NONE,
            "Start=0xAA @0+1; LEN=6 (frame of 7 bytes) @1+1; Address=1:1 (0x1001) @2+2; Code=0x00 Refusal "
            "@4+1; "
            "Refused code=0x12 @5+1; Panel error=5 @6+1; "},
        {"noise", {0x31, 0x32, 0x33}, TraceDirection::Discarded, CHECKSUM_CRC,
            "Bytes=3 bytes outside any frame @0+3; "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(frameFields(c.bytes, c.direction, c.checksum)), c.expected) << c.name;
}

TEST(FrameTrace, LinesOfTheCommandLine)
{
    // Trace times are printed in seconds from this start with three decimals, so 12 ms shows as
    // "0.012".
    const auto start = std::chrono::steady_clock::now();
    TraceEvent refusal;
    refusal.direction = TraceDirection::Received;
    refusal.time = start + std::chrono::milliseconds(12);
    refusal.bytes = kRefusal;
    EXPECT_EQ(traceLine(refusal, start),
        "[   0.012] Received  AA 06 10 01 00 12 05  code 0x00  address 1:1  (refusal of 0x12, panel error "
        "5)");
    // exchangeLine is the plain-words form, with no time stamp and no bytes.
    EXPECT_EQ(exchangeLine(refusal), "received a refusal of 0x12 from 1:1: panel error 5");

    TraceEvent retry;
    retry.direction = TraceDirection::Retry;
    retry.time = start;
    retry.code = 0x12;
    retry.status = status::kChecksumError;
    // The attempt is counted from zero. traceLine prints it raw as "1/3", while exchangeLine calls
    // it "try 2 of 3".
    retry.attempt = 1;
    retry.attempts = 3;
    EXPECT_EQ(exchangeLine(retry), "reply with a bad checksum, try 2 of 3");
    EXPECT_EQ(traceLine(retry, start),
        "[   0.000] Retry      code 0x12  status " + std::to_string(status::kChecksumError)
            + "  attempt 1/3");
}

// Builds an event stamped now, with request code 0x12 and three attempts. Status and attempt
// default to 0, which suits ordinary sent and received frames.
TraceEvent event(TraceDirection direction, const Bytes& bytes, uint32_t statusCode = 0, uint32_t attempt = 0)
{
    TraceEvent e;
    e.direction = direction;
    e.time = std::chrono::steady_clock::now();
    e.bytes = bytes;
    e.code = 0x12;
    e.status = statusCode;
    e.attempt = attempt;
    e.attempts = 3;
    return e;
}

TEST(FrameLog, MarksTheBadReplyAndTheRequestSentAgain)
{
    FrameLog log;
    const Bytes request = {0xAA, 0x06, 0x00, 0x01, 0x12, 0x15, 0xEA};
    log.record(event(TraceDirection::Sent, request), CHECKSUM_XOR);
    // The reply reuses the request's bytes. The second reply below is identical, so any mark on
    // this one cannot come from its bytes.
    log.record(event(TraceDirection::Received, request), CHECKSUM_XOR);
    // The monitor may take a batch between the reply and the decision about it.
    EXPECT_EQ(log.takeArrivals(), 2u);
    // The retry arrives after the monitor has already taken the reply, and still marks it "bad
    // checksum". Marks can therefore reach frames already handed out.
    log.record(event(TraceDirection::Retry, {}, status::kChecksumError, 1), CHECKSUM_XOR);
    log.record(event(TraceDirection::Sent, request), CHECKSUM_XOR);
    log.record(event(TraceDirection::Received, request), CHECKSUM_XOR);
    // Three new arrivals: the retry event itself, the resent request and the second reply.
    EXPECT_EQ(log.takeArrivals(), 3u);

    std::vector<std::string> remarks;
    for (const LoggedFrame& f : log.frames())
        remarks.push_back(f.remark());
    // Only the reply followed by a checksum retry is marked. The retry gets its exchange text, the
    // resent request "retry 2 of 3", and the final reply no mark.
    EXPECT_EQ(remarks,
        (std::vector<std::string> {
            "", "bad checksum", "reply with a bad checksum, try 2 of 3", "retry 2 of 3", ""}));
    // text() appends " [remark]" to a frame's line only when the remark is not empty.
    const std::string text = log.text();
    EXPECT_NE(text.find("Received  AA 06 00 01 12 15 EA  code 0x12  address 0:1  [bad checksum]\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Sent      AA 06 00 01 12 15 EA  code 0x12  address 0:1  [retry 2 of 3]\n"),
        std::string::npos)
        << text;
}

TEST(FrameLog, KeepsOnlyTheNewestFramesAndCountsTheRest)
{
    // Room for three frames. Sequence numbers start at 1, so the five records below are numbered 1
    // to 5, and only 3 to 5 stay pending.
    FrameLog log(3);
    for (uint8_t i = 0; i < 5; ++i)
        log.record(event(TraceDirection::Sent, {0xAA, 0x06, 0x00, i, 0x12, 0, 0}), CHECKSUM_NONE);
    // Nobody took them yet: the waiting ones are bounded too.
    EXPECT_EQ(log.pendingCount(), 3u);
    log.takeArrivals();
    for (uint8_t i = 5; i < 7; ++i)
        log.record(event(TraceDirection::Sent, {0xAA, 0x06, 0x00, i, 0x12, 0, 0}), CHECKSUM_NONE);
    // Three frames (3 to 5) are held and the log holds three, so two oldest must go before two
    // arrivals fit.
    EXPECT_EQ(log.roomFor(2), 2u);
    log.dropOldest(log.roomFor(2));
    log.takeArrivals();
    ASSERT_EQ(log.frames().size(), 3u);
    EXPECT_EQ(log.frames().front().sequence, 5u);
    EXPECT_EQ(log.frames().back().sequence, 7u);
    // 4 = frames 1 and 2 lost while pending, plus frames 3 and 4 removed by dropOldest.
    EXPECT_EQ(log.droppedCount(), 4u);

    // clear empties the frames and the dropped count but not the sequence counter, so the next
    // frame is number 8.
    log.clear();
    EXPECT_TRUE(log.frames().empty());
    EXPECT_EQ(log.droppedCount(), 0u);
    log.record(event(TraceDirection::Sent, {0xAA}), CHECKSUM_NONE);
    log.takeArrivals();
    EXPECT_EQ(log.frames().front().sequence, 8u) << "numbers are never reused";
}

} // namespace
} // namespace qvr
