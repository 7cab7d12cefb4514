// The request layer without any I/O: packets, headers, reply bytes taken, for every transfer
// class and the special transfers, against a scripted exchanger.
#include "linkcomm/TransferEngine.h"

#include <gtest/gtest.h>

#include <deque>
#include <numeric>
#include <vector>

using namespace qvr;

namespace {

using Bytes = std::vector<uint8_t>;

// Record of one call to the exchanger, kept so that tests can check the request code, the payload
// bytes, the attempt policy and whether the reply had to carry data.
struct SentPacket {
    uint8_t code;
    Bytes data;
    AttemptPolicy policy;
    bool replyMustCarryData;
};

// One scripted answer; a nonzero status makes the exchange fail with that status and hand back no
// reply frame.
struct ScriptedReply {
    uint32_t status = 0;
    Bytes data; // reply data (the frame is built around them with the request's code)
};

// Exchanger that logs every request in `sent` and answers from the `replies` queue in order; once
// the queue runs dry every further exchange succeeds with an empty reply.
class ScriptedExchanger : public IExchanger {
public:
    std::vector<SentPacket> sent;
    std::deque<ScriptedReply> replies;

    uint32_t exchange(uint8_t code, const uint8_t* data, std::size_t length, AttemptPolicy policy,
        bool replyMustCarryData, const Frame*& reply) override
    {
        sent.push_back({code, Bytes(data, data + length), policy, replyMustCarryData});
        // The front reply is copied before it is popped; an empty queue yields a default reply
        // (status 0, no data), so tests that only look at what was sent need not script anything.
        ScriptedReply next = replies.empty() ? ScriptedReply {} : replies.front();
        if (!replies.empty())
            replies.pop_front();
        // The reply pointer is cleared first, so a failed exchange never leaves the engine
        // pointing at the previous frame.
        reply = nullptr;
        if (next.status != 0)
            return next.status;
        // The reply frame carries the request's own code, so the engine sees an answer to the
        // request it just made.
        buildFrame(0x1001, code, next.data.data(), next.data.size(), CHECKSUM_CRC, m_reply);
        reply = &m_reply;
        return 0;
    }

private:
    // Kept as a member so the pointer handed out stays valid after exchange returns; the next
    // exchange overwrites it.
    Frame m_reply;
};

// Consecutive byte values starting at `first`, e.g. iota(3, 10) is {10, 11, 12}; values wrap as
// uint8_t.
Bytes iota(std::size_t n, uint8_t first = 0)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), first);
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The destination is pre-filled with 0xEE so that untouched bytes stay visible, and `received`
// starts at 12345 so a test can tell whether the engine wrote it.
class TransferEngineTest : public testing::Test {
protected:
    ScriptedExchanger exchanger;
    TransferContext context;
    TransferEngine engine {exchanger, context};
    Bytes destination = Bytes(600, 0xEE);
    uint32_t received = 12345;

    // Wraps one LinkRequest around `data`; capacity defaults to 0, and withDestination false
    // passes a null destination.
    uint32_t run(
        uint8_t code, bool multi, const Bytes& data, uint32_t capacity = 0, bool withDestination = true)
    {
        LinkRequest r {code, multi, data.data(), static_cast<uint32_t>(data.size()),
            withDestination ? destination.data() : nullptr, capacity, &received};
        return engine.run(r);
    }
    // The first `received` bytes of the destination, i.e. what the engine reports it copied.
    Bytes taken() const { return Bytes(destination.begin(), destination.begin() + received); }
};

TEST_F(TransferEngineTest, CodeOutsideTheProtocolSendsNothing)
{
    // Code 0x2B is refused with status 28 before any packet goes out.
    EXPECT_EQ(run(0x2B, false, {}), 28u);
    EXPECT_TRUE(exchanger.sent.empty());
}

TEST_F(TransferEngineTest, NoDataClassReturnsTheWholeReply)
{
    // The reply data 1..16 must come back whole; a no-data class sends an empty payload but
    // insists that the reply carries data.
    exchanger.replies = {{0, iota(16, 1)}};
    EXPECT_EQ(run(0x12, false, {}), 0u);
    ASSERT_EQ(exchanger.sent.size(), 1u);
    EXPECT_TRUE(exchanger.sent[0].data.empty());
    EXPECT_TRUE(exchanger.sent[0].replyMustCarryData);
    EXPECT_EQ(taken(), iota(16, 1));
}

TEST_F(TransferEngineTest, WarmBootIsOneAttemptOfLongTimeOutAndNeedNotCarryData)
{
    EXPECT_EQ(run(0x04, false, {}, 0, false), 0u);
    ASSERT_EQ(exchanger.sent.size(), 1u);
    EXPECT_EQ(exchanger.sent[0].policy.attempts, 1);
    // 555 ticks with a single attempt, whereas an ordinary send (see below) gets 3 attempts of 220
    // ticks.
    EXPECT_EQ(exchanger.sent[0].policy.ticks, 555u);
    EXPECT_FALSE(exchanger.sent[0].replyMustCarryData);
}

TEST_F(TransferEngineTest, ReplyLongerThanTheCapacityIsRefusedBeforeCopying)
{
    exchanger.replies = {{0, iota(20)}};
    // 20 reply bytes against capacity 16 gives status 8, and destination[0] still holding 0xEE
    // shows the refusal happens before anything is copied.
    EXPECT_EQ(run(0x12, false, {}, 16), 8u);
    EXPECT_EQ(destination[0], 0xEE);
}

TEST_F(TransferEngineTest, SendWithoutMultiPacketCarriesAtMost240Bytes)
{
    const Bytes data = iota(300);
    EXPECT_EQ(run(0x08, false, data), 0u);
    ASSERT_EQ(exchanger.sent.size(), 1u);
    // Of 300 bytes only the first 240 go out, with no packet header.
    EXPECT_EQ(exchanger.sent[0].data, Bytes(data.begin(), data.begin() + 240));
    EXPECT_EQ(exchanger.sent[0].policy.attempts, 3);
    EXPECT_EQ(exchanger.sent[0].policy.ticks, 220u);
    EXPECT_FALSE(exchanger.sent[0].replyMustCarryData);
}

TEST_F(TransferEngineTest, MultiPacketSendNumbersPacketsAndFlagsFirstAndLast)
{
    const Bytes data = iota(500);
    EXPECT_EQ(run(0x03, true, data), 0u);
    ASSERT_EQ(exchanger.sent.size(), 3u);
    // 500 bytes split as 240 + 240 + 20; each payload begins [sequence, flags, count], with flags
    // 0x01 on the first packet, 0x00 in between and 0x02 on the last.
    EXPECT_EQ(exchanger.sent[0].data, concat({{1, 0x01, 240}, Bytes(data.begin(), data.begin() + 240)}));
    EXPECT_EQ(
        exchanger.sent[1].data, concat({{2, 0x00, 240}, Bytes(data.begin() + 240, data.begin() + 480)}));
    EXPECT_EQ(exchanger.sent[2].data, concat({{3, 0x02, 20}, Bytes(data.begin() + 480, data.end())}));
    // amountSent counts payload bytes only, so the 3-byte headers are not included.
    EXPECT_EQ(context.amountSent.load(), 500);
}

TEST_F(TransferEngineTest, FailedPacketEndsTheTransfer)
{
    // The second packet fails with status 6: the engine returns 6 and never sends the third
    // packet.
    exchanger.replies = {{0, {}}, {6, {}}};
    EXPECT_EQ(run(0x03, true, iota(500)), 6u);
    EXPECT_EQ(exchanger.sent.size(), 2u);
}

TEST_F(TransferEngineTest, SendWithWholeReplyIsOneExchange)
{
    // The whole reply, header-like bytes included, is copied as it stands.
    exchanger.replies = {{0, {0x01, 0x00, 0x05, 9, 9, 9}}};
    EXPECT_EQ(run(0x09, false, {0x01}), 0u);
    ASSERT_EQ(exchanger.sent.size(), 1u);
    EXPECT_EQ(exchanger.sent[0].data, Bytes {0x01});
    EXPECT_EQ(taken(), (Bytes {0x01, 0x00, 0x05, 9, 9, 9}));
}

TEST_F(TransferEngineTest, ReceiveClassRepeatsUntilTheLastFlagAndTakesTheCountedBytes)
{
    // Multi-packet receive: reply data [sequence, flags, count, bytes...].
    exchanger.replies = {{0, {1, 0x01, 3, 10, 11, 12}}, {0, {2, 0x02, 2, 13, 14, 99}}};
    // Requests carry [sequence, flags]; the count byte limits what is taken, so the first reply
    // gives 3 bytes, the second gives 2 and its trailing 99 is dropped, and flag 0x02 ends the
    // loop.
    EXPECT_EQ(run(0x06, true, {}), 0u);
    ASSERT_EQ(exchanger.sent.size(), 2u);
    EXPECT_EQ(exchanger.sent[0].data, (Bytes {1, 0x01}));
    EXPECT_EQ(exchanger.sent[1].data, (Bytes {2, 0x00}));
    EXPECT_EQ(taken(), (Bytes {10, 11, 12, 13, 14}));
}

TEST_F(TransferEngineTest, ReceiveCountPastTheReplyIsAnIncorrectLength)
{
    exchanger.replies = {{0, {1, 0x02, 9, 10}}};
    // A count of 9 with only one byte after it returns status 8 (incorrect length).
    EXPECT_EQ(run(0x06, true, {}), 8u);
}

TEST_F(TransferEngineTest, ContinuationCodesKeepSequenceAndFlagsBetweenCalls)
{
    // 0x39 sends one packet per call; the caller sets the flags, the link keeps the sequence.
    context.continuationFlags = 0x01;
    EXPECT_EQ(run(0x39, true, {7, 8}), 0u);
    context.continuationFlags = 0x02;
    EXPECT_EQ(run(0x39, true, {9}), 0u);
    ASSERT_EQ(exchanger.sent.size(), 2u);
    EXPECT_EQ(exchanger.sent[0].data, (Bytes {1, 0x01, 2, 7, 8}));
    EXPECT_EQ(exchanger.sent[1].data, (Bytes {2, 0x02, 1, 9}));
    // The sequence lives in the context and grows by one per call (1, then 2), while the flags
    // come from continuationFlags as the caller sets them.
    EXPECT_EQ(context.continuationSequence, 2);
}

TEST_F(TransferEngineTest, PlcUploadCarriesThePlcNumberBeforeTheCount)
{
    context.plcNumber = 0x0107;
    context.continuationFlags = 0x01;
    EXPECT_EQ(run(0x5A, true, {0xAB, 0xCD}), 0u);
    ASSERT_EQ(exchanger.sent.size(), 1u);
    // Only the low byte 0x07 of plcNumber 0x0107 sits between the flags and the count.
    EXPECT_EQ(exchanger.sent[0].data, (Bytes {1, 0x01, 0x07, 2, 0xAB, 0xCD}));
}

TEST_F(TransferEngineTest, ScreenIdGoesFirstHighByteFirst)
{
    context.screenId = 0x1234;
    EXPECT_EQ(run(0x30, false, {5, 6}), 0u);
    EXPECT_EQ(exchanger.sent.at(0).data, (Bytes {0x12, 0x34, 5, 6}));
}

// The reply's count byte is 0, yet the three bytes after the header are taken: for 0x35 the count
// is ignored.
TEST_F(TransferEngineTest, ContinuedReceive35TakesAllButThreeBytes)
{
    context.continuationFlags = 0x01;
    exchanger.replies = {{0, {1, 0x02, 0, 40, 41, 42}}};
    EXPECT_EQ(run(0x35, true, {}), 0u);
    EXPECT_EQ(taken(), (Bytes {40, 41, 42}));
}

TEST_F(TransferEngineTest, AlarmHistoryPlacesRecordsByIndexAndKeepsTheCount)
{
    // 0x56: 4-byte records, count low byte first; reply [seq, flags, count lo, count hi, records, data...]
    exchanger.replies = {{0, concat({{1, 0x00, 0x03, 0x00, 2}, iota(8, 100)})},
        {0, concat({{2, 0x02, 0x03, 0x00, 1}, iota(4, 200)})}};
    EXPECT_EQ(run(0x56, false, {}), 0u);
    EXPECT_EQ(exchanger.sent.at(0).data, (Bytes {1, 0x01}));
    EXPECT_EQ(exchanger.sent.at(1).data, (Bytes {2, 0x00}));
    EXPECT_EQ(received, 12u);
    EXPECT_EQ(taken(), concat({iota(8, 100), iota(4, 200)}));
    EXPECT_EQ(context.alarmHistCount, 3);
}

TEST_F(TransferEngineTest, AlarmHistory13CountIsHighByteFirst)
{
    // Count bytes 0x01, 0x02 read high byte first give 0x0102.
    exchanger.replies = {{0, concat({{1, 0x02, 0x01, 0x02, 1}, iota(20)})}};
    EXPECT_EQ(run(0x13, false, {}), 0u);
    EXPECT_EQ(context.alarmHistCount, 0x0102);
}

TEST_F(TransferEngineTest, TagDataSkipsTheByteAfterTheHead)
{
    // 0x34 with a head: 7 head bytes from P[2], then the data from P[10].
    exchanger.replies = {{0, concat({{1, 0x03}, iota(7, 50), {0xEE}, iota(3, 90)})}};
    EXPECT_EQ(run(0x34, false, {}, 100), 0u);
    EXPECT_EQ(taken(), concat({iota(7, 50), iota(3, 90)}));
}

// With capacity 0 nothing fits, so the reply is refused with status 8.
TEST_F(TransferEngineTest, TagDataWithCapacityZeroTakesNothing)
{
    exchanger.replies = {{0, {1, 0x02, 0, 1, 2}}};
    EXPECT_EQ(run(0x5E, false, {}, 0), 8u);
}

TEST_F(TransferEngineTest, LineGraphSendsItsRequestEveryPacketAndIsBoundedByTheCapacity)
{
    // The second reply's leading 6 bytes (head and the skipped byte) are not taken, so 5 + 4 + 4 =
    // 13 bytes fill the capacity of 13 exactly.
    exchanger.replies = {{0, concat({{1, 0x01}, iota(5, 1), {0}, iota(4, 20)})},
        {0, concat({{2, 0x02}, Bytes(6, 0), iota(4, 30)})}};
    EXPECT_EQ(run(0x57, false, {0xA0, 0xA1}, 13), 0u);
    EXPECT_EQ(exchanger.sent.at(0).data, (Bytes {1, 1, 0xA0, 0xA1}));
    EXPECT_EQ(exchanger.sent.at(1).data, (Bytes {2, 0, 0xA0, 0xA1}));
    EXPECT_EQ(taken(), concat({iota(5, 1), iota(4, 20), iota(4, 30)}));

    // 20 data bytes against capacity 10 are refused with status 8.
    exchanger.replies = {{0, concat({{1, 0x02}, Bytes(6, 0), iota(20)})}};
    EXPECT_EQ(run(0x57, false, {0xA0}, 10), 8u);
}

TEST_F(TransferEngineTest, FifoTableHeadIs13WhenItsFirstByteIsSetElse12)
{
    // First reply: a leading 1 makes a 13-byte head (the 1 plus 12 bytes); second reply: a leading
    // 0 makes a 12-byte head; in both the 0xEE after the head is skipped.
    exchanger.replies = {{0, concat({{1, 0x01}, {1}, iota(12, 40), {0xEE}, {7, 8}})},
        {0, concat({{2, 0x03}, {0}, iota(11, 60), {0xEE}, {9}})}};
    EXPECT_EQ(run(0x5F, false, {0xC0, 0xC1, 0xC2, 0xC3}, 100), 0u);
    // Only the first three of the four request bytes follow the [sequence, flags] header.
    EXPECT_EQ(exchanger.sent.at(0).data, (Bytes {1, 1, 0xC0, 0xC1, 0xC2}));
    EXPECT_EQ(taken(), concat({{1}, iota(12, 40), {7, 8}, {0}, iota(11, 60), {9}}));
}

} // namespace
