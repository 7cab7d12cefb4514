// Each way the virtual panel misbehaves on request, seen from the PC side over TCP.
#include "tests/sim/SimFixture.h"

#include <chrono>

using namespace qvr;
using namespace qvr::test;
namespace code = qvr::code;
using std::chrono::milliseconds;

namespace {

// Builds a default FaultPlan and lets the lambda set only the fields a test needs, returning the
// edited plan.
template<typename Edit> sim::FaultPlan plan(Edit edit)
{
    sim::FaultPlan p;
    edit(p);
    return p;
}

class FaultInjection : public SimFixture {
protected:
    // Left empty so that no simulator runs until a test calls startWith with its own fault plan.
    void SetUp() override { }
    void startWith(const sim::FaultPlan& faults)
    {
        sim::PanelSimConfig config;
        config.faults = faults;
        start(config);
    }
    // True when request n has been taken and nothing came back for it.
    bool silentAfter(uint64_t n)
    {
        // Waiting for the count first means the 50 ms read starts only after the panel has taken
        // request n.
        return eventually([&] { return simulator->requestsReceived() == n; })
            && client.readFor(milliseconds(50)).empty();
    }
};

TEST_F(FaultInjection, DroppedRequestGetsNoReplyAndChangesNothing)
{
    // Requests are counted from 1 across the run, so request 2 is the store sent after the status
    // exchange.
    startWith(plan([&](sim::FaultPlan& p) { p.dropRequests = {2}; }));
    ASSERT_TRUE(client.exchange(code::kStatusId));
    ASSERT_TRUE(client.send(code::kStoreMessage, {0, 1, 2, 0x41}));
    EXPECT_TRUE(silentAfter(2));
    // The dropped store left the memory untouched; the same bytes sent again as request 3 are
    // answered normally.
    EXPECT_TRUE(simulator->memory().messages.empty());
    const auto third = client.exchange(code::kStoreMessage, {0, 1, 2, 0x41});
    ASSERT_TRUE(third);
    EXPECT_EQ(third->code(), code::kStoreMessage);
    EXPECT_EQ(simulator->events().at(2).event, "dropped");
}

TEST_F(FaultInjection, EchoedRequestComesBackUnprocessed)
{
    startWith(plan([&](sim::FaultPlan& p) { p.echoRequests = {1}; }));
    // A leading byte 0x01, a zero byte, then four big-endian values 1, 2, 3 and 4; an echo must
    // not write them.
    const Bytes data {0x01, 0x00, 0, 1, 0, 2, 0, 3, 0, 4};
    ASSERT_TRUE(client.send(code::kWriteDatasets, data));
    const auto echo = client.receive();
    ASSERT_TRUE(echo);
    // The reply is byte for byte the request frame, and the datasets stay all zero.
    EXPECT_EQ(Bytes(echo->wire().begin(), echo->wire().end()), client.frameBytes(code::kWriteDatasets, data));
    EXPECT_EQ(simulator->memory().datasets, (std::array<uint16_t, 4> {}));
}

TEST_F(FaultInjection, CorruptedReplyFailsItsChecksumOnly)
{
    // Only the reply to the second request is damaged; the third exchange shows the fault does not
    // carry over.
    startWith(plan([&](sim::FaultPlan& p) { p.corruptReplies = {2}; }));
    const auto good = client.exchange(code::kReadDatasets);
    const auto bad = client.exchange(code::kReadDatasets);
    const auto again = client.exchange(code::kReadDatasets);
    ASSERT_TRUE(good && bad && again);
    EXPECT_TRUE(frameChecksumOk(*good));
    EXPECT_FALSE(frameChecksumOk(*bad));
    // The data arrives intact; only the checksum no longer matches.
    EXPECT_EQ(dataOf(*bad), dataOf(*good));
    EXPECT_TRUE(frameChecksumOk(*again));
}

TEST_F(FaultInjection, RefusedCodeLeavesTheMemory)
{
    // Every kClearMemory request is refused with error 6 instead of being carried out.
    startWith(plan([&](sim::FaultPlan& p) { p.refusals = {{code::kClearMemory, 6}}; }));
    ASSERT_TRUE(client.exchange(code::kStoreMessage, {0, 9, 2, 0x41}));
    const auto refused = client.exchange(code::kClearMemory);
    ASSERT_TRUE(refused);
    // A refusal comes back with code 0 and refusal(code, error) as its data, and the message
    // stored first is still there.
    EXPECT_EQ(refused->code(), 0);
    EXPECT_EQ(dataOf(*refused), refusal(code::kClearMemory, 6));
    EXPECT_EQ(simulator->memory().messages.size(), 1u);
}

TEST_F(FaultInjection, DelayHoldsEachReplyBack)
{
    startWith(plan([&](sim::FaultPlan& p) { p.delayMs = 120; }));
    const auto before = std::chrono::steady_clock::now();
    const auto reply = client.exchange(code::kStatusId);
    ASSERT_TRUE(reply);
    // The delay is measured around a whole exchange, so at least 120 ms must pass.
    EXPECT_GE(std::chrono::steady_clock::now() - before, milliseconds(120));
}

TEST_F(FaultInjection, FaultsChangeWhileServing)
{
    startWith(sim::FaultPlan {});
    ASSERT_TRUE(client.exchange(code::kStatusId));
    // The new plan applies to the running simulator, and the request count carries on, so request
    // 2 is the next one sent.
    simulator->setFaults(plan([&](sim::FaultPlan& p) { p.dropRequests = {2}; }));
    ASSERT_TRUE(client.send(code::kStatusId));
    EXPECT_TRUE(silentAfter(2));
}

// A "read next message" whose reply is damaged is retried with the same bytes. Without
// de-duplication the panel moves on and the retry skips a message; with it the retry gets the
// same message again.
struct RetryCase {
    const char* name;
    bool dedupe;
    // The message numbers the loop collects, in order, before the end marker.
    std::vector<uint16_t> numbersSeen;
};

class ReadNextRetry : public FaultInjection, public testing::WithParamInterface<RetryCase> { };

TEST_P(ReadNextRetry, AfterADamagedReply)
{
    startWith(plan([&](sim::FaultPlan& p) {
        // Request 1 reads the system attributes record, so damaged reply 2 is the first read-next.
        p.corruptReplies = {2};
        p.dedupe = GetParam().dedupe;
    }));
    sim::PanelMemory memory;
    // Three messages numbered 1 to 3, each with a two-byte image.
    for (uint16_t n : {1, 2, 3})
        memory.messages[n] = messageImage(2);
    simulator->setMemory(memory);

    ASSERT_TRUE(client.exchange(code::kReadRecord, {0x00}));
    std::vector<uint16_t> seen;
    for (;;) {
        const auto reply = client.exchange(code::kReadRecord, {0x01});
        ASSERT_TRUE(reply);
        if (!frameChecksumOk(*reply))
            continue; // the retry, as the link does it
        const Bytes data = dataOf(*reply);
        // A lone 0xFF marks the end of the messages.
        if (data.at(0) == 0xFF)
            break;
        // Bytes 1 and 2 of a message record hold its number, high byte first.
        seen.push_back(static_cast<uint16_t>(data.at(1) << 8 | data.at(2)));
    }
    EXPECT_EQ(seen, GetParam().numbersSeen);
}

// Without dedupe, message 1 is lost to the damaged reply; with it, the retry is answered with
// message 1 again.
INSTANTIATE_TEST_SUITE_P(Sim, ReadNextRetry,
    testing::Values(RetryCase {"WithoutDedupeSkips", false, {2, 3}},
        RetryCase {"WithDedupeSkipsNothing", true, {1, 2, 3}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FaultInjection, DedupeAnswersARetryAfterALostReplyWithoutProcessingIt)
{
    // The first reply is still being held back when the PC gives up and closes.
    startWith(plan([&](sim::FaultPlan& p) {
        // The 300 ms delay keeps the reply pending long enough for the close below to lose it.
        p.delayMs = 300;
        p.dedupe = true;
    }));
    const Bytes store {0, 5, 2, 0x41};
    ASSERT_TRUE(client.send(code::kStoreMessage, store));
    ASSERT_TRUE(eventually([&] { return simulator->requestsReceived() == 1; }));
    client.close();
    ASSERT_TRUE(eventually([&] {
        const auto events = simulator->events();
        // "lost" is logged for a reply held back while its connection went away.
        return !events.empty() && events.back().event == "lost";
    }));
    ASSERT_TRUE(client.connectTcp(port));
    const auto retry = client.exchange(code::kStoreMessage, store);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->code(), code::kStoreMessage);
    EXPECT_EQ(simulator->memory().deletedMessages, 0u); // stored once, not replaced by the retry
    // The event log shows the retry was answered by the dedupe.
    EXPECT_TRUE(eventually([&] { return simulator->events().back().event == "dedupe"; }));
}

} // namespace
