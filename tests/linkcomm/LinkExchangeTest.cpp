// Requests against the virtual panel over TCP and over a pseudo-terminal: replies, refusals,
// echoes, corrupted and lost replies with their attempts, abort, checksum kinds.
#include "SimLink.h"

#include "linkcomm/ProtocolCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace qvr;
using namespace qvr::test;

namespace {

// Runs once per wire. start() builds a fresh SimLink from the given panel config and stops the
// test at once if the wire cannot be connected, so each body must call start() before it touches
// sim.
class LinkExchange : public testing::TestWithParam<Wire> {
protected:
    std::unique_ptr<SimLink> sim;

    void start(sim::PanelSimConfig config = {})
    {
        sim = std::make_unique<SimLink>(config);
        ASSERT_TRUE(sim->connect(GetParam()));
    }
};

TEST_P(LinkExchange, StatusIdReplyIsCopiedToTheCaller)
{
    start();
    // A capacity of 16 matches the 16 bytes the status ID reply is expected to deliver, so the
    // copy fits exactly.
    Bytes reply(16, 0);
    uint32_t received = 0;
    EXPECT_EQ(sim->request(code::kStatusId, false, {}, reply.data(), 16, &received), 0u);
    EXPECT_EQ(received, 16u);
    EXPECT_EQ(reply[0], 3); // device type of the virtual panel
    // 29 is the value SimLink::request stores after each run, so this shows the status was reset
    // once the reply was collected.
    EXPECT_EQ(sim->link.GetCommErrorCode(), 29u);
}

TEST_P(LinkExchange, DataLessAcknowledgementIdenticalToTheRequestIsSuccess)
{
    start();
    // Both codes carry no data, so the panel's acknowledgement is a frame identical to the
    // request, and it must count as success rather than as an echo.
    EXPECT_EQ(sim->request(code::kClearMemory, false, {}), 0u);
    EXPECT_EQ(sim->request(code::kWarmBoot, false, {}), 0u);
    // A count of 1 shows the warm boot reached the panel once and was not repeated.
    EXPECT_EQ(sim->panel.memory().warmBoots, 1u);
}

TEST_P(LinkExchange, ProjectRecordsReachThePanel)
{
    start();
    // Byte 0x2A is 42, the message slot checked below, and the last three bytes are what that slot
    // must then hold.
    Bytes record = {0x01, 0x00, 0x2A, 3, 0x41, 0xFF};
    EXPECT_EQ(sim->request(code::kWriteRecord, false, record), 0u);
    EXPECT_EQ(sim->panel.memory().messages.at(42), (Bytes {3, 0x41, 0xFF}));
}

// One row of the fault table: the code to send, the faults the panel injects, the status the
// request must end with, and how many attempts the panel must have seen.
struct FaultCase {
    const char* name;
    uint8_t code;
    sim::FaultPlan faults;
    uint32_t status;
    uint64_t requests; // requests the panel received
};

class LinkFaults : public testing::TestWithParam<std::tuple<Wire, FaultCase>> { };

TEST_P(LinkFaults, EndWithTheirStatusAfterTheirAttempts)
{
    // Each row builds its own SimLink, so the panel's request counter starts fresh for every wire
    // and row.
    const auto& [wire, c] = GetParam();
    sim::PanelSimConfig config;
    config.faults = c.faults;
    SimLink s(config);
    ASSERT_TRUE(s.connect(wire));
    // A 255-byte reply buffer keeps capacity from deciding the outcome of any row.
    Bytes reply(255, 0);
    // Set clock carries seven data bytes; every other code in the table is sent without data.
    const Bytes data = c.code == code::kSetClock ? Bytes {1, 12, 0, 0, 1, 1, 24} : Bytes {};
    EXPECT_EQ(s.request(c.code, false, data, reply.data(), 255), c.status);
    EXPECT_EQ(s.panel.requestsReceived(), c.requests);
}

// Each helper fills one of the four FaultPlan sets with request numbers counted from 1, so
// corrupt({1}) spoils only the first reply and the retry succeeds on request 2.
sim::FaultPlan corrupt(std::set<uint64_t> n)
{
    return sim::FaultPlan {n, {}, {}, {}, 0, false};
}
sim::FaultPlan drop(std::set<uint64_t> n)
{
    return sim::FaultPlan {{}, n, {}, {}, 0, false};
}
sim::FaultPlan echo(std::set<uint64_t> n)
{
    return sim::FaultPlan {{}, {}, n, {}, 0, false};
}
sim::FaultPlan refuse(uint8_t c, uint8_t e)
{
    return sim::FaultPlan {{}, {}, {}, {{c, e}}, 0, false};
}

// Ordinary codes get three attempts and warm boot gets one. A refusal is final after one attempt,
// and a refusal carrying panel error 0 still fails with status::kWrongCode.
const FaultCase kFaultCases[] = {
    {"ChecksumErrorIsRetried", code::kStatusId, corrupt({1}), 0, 2},
    {"ThreeAttemptsForOrdinaryCodes", code::kStatusId, corrupt({1, 2, 3}), status::kChecksumError, 3},
    {"OneAttemptForWarmBoot", code::kWarmBoot, corrupt({1}), status::kChecksumError, 1},
    {"SilenceIsATimeOutAfterThreeAttempts", code::kReadClock, drop({1, 2, 3}), status::kTimeOut, 3},
    {"EchoIsRetried", code::kStatusId, echo({1}), 0, 2},
    {"EchoEveryTimeIs23", code::kStatusId, echo({1, 2, 3}), status::kEchoed, 3},
    {"EchoOfARequestWithDataIs23", code::kSetClock, echo({1, 2, 3}), status::kEchoed, 3},
    {"RefusalGivesThePanelErrorAndIsNotRetried", code::kSetClock, refuse(code::kSetClock, 6), 6, 1},
    {"RefusalWithErrorZeroIsNoSuccess", code::kSetClock, refuse(code::kSetClock, 0), status::kWrongCode, 1},
};

// Every row runs on both wires, and the name joins wire and row, e.g. TcpChecksumErrorIsRetried.
INSTANTIATE_TEST_SUITE_P(Table, LinkFaults,
    testing::Combine(testing::Values(Wire::Tcp, Wire::Pty), testing::ValuesIn(kFaultCases)),
    [](const auto& paramInfo) {
        return wireName(std::get<0>(paramInfo.param)) + std::get<1>(paramInfo.param).name;
    });

TEST_P(LinkExchange, RetriesAreTraced)
{
    sim::PanelSimConfig config;
    // One corrupted first reply must give one Retry trace carrying the checksum status, plus two
    // sent and two received frames in all.
    config.faults = corrupt({1});
    start(config);
    EXPECT_EQ(sim->request(code::kStatusId, false, {}), 0u);
    const auto retries = sim->traceOf(TraceDirection::Retry);
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_EQ(retries[0].status, status::kChecksumError);
    EXPECT_EQ(sim->traceOf(TraceDirection::Sent).size(), 2u);
    EXPECT_EQ(sim->traceOf(TraceDirection::Received).size(), 2u);
}

TEST_P(LinkExchange, ReplyLongerThanTheCapacityIs8)
{
    start();
    Bytes reply(16, 0xEE);
    // Capacity 10 is below the 16-byte reply, so the request ends with status::kIncorrectLength,
    // and reply[0] still holding 0xEE shows nothing was copied.
    EXPECT_EQ(sim->request(code::kStatusId, false, {}, reply.data(), 10), status::kIncorrectLength);
    EXPECT_EQ(reply[0], 0xEE);
}

TEST_P(LinkExchange, UnknownCodeNeverReachesThePanel)
{
    start();
    // 0x2B is rejected before anything is sent: the start call returns the status itself, no Sent
    // trace exists and the panel counts zero requests.
    EXPECT_EQ(sim->request(0x2B, false, {}), status::kInvalidCode);
    EXPECT_EQ(sim->panel.requestsReceived(), 0u);
    EXPECT_TRUE(sim->traceOf(TraceDirection::Sent).empty());
}

TEST_P(LinkExchange, AbortEndsTheRequestAtOnceAndTheNextRunsNormally)
{
    sim::PanelSimConfig config;
    // The panel delays each reply by 400 ms, so the request is still running when the abort
    // arrives.
    config.faults.delayMs = 400;
    start(config);
    sim->link.setTiming(fastLinkTiming(100)); // 5.5 s reply time-out: only the abort ends it early
    Bytes reply(16, 0);
    // ProccessMsgCode only starts the request: 0 means it started, and the outcome is read later
    // through GetCommunicationStatusOfDll.
    ASSERT_EQ(sim->link.ProccessMsgCode(code::kStatusId, false, nullptr, 0, reply.data(), 16, nullptr), 0u);
    EXPECT_EQ(sim->link.GetCommunicationStatusOfDll(), status::kInProgress);
    // The 30 ms pause lets the request get under way before it is aborted.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto abortAt = std::chrono::steady_clock::now();
    sim->link.AbortCommunication();
    // Polls every millisecond; the time from the abort to the end must stay under one second.
    while (sim->link.GetCommunicationStatusOfDll() == status::kInProgress)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto took = std::chrono::steady_clock::now() - abortAt;
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_EQ(sim->link.GetCommunicationStatusOfDll(), status::kAborted);
    EXPECT_EQ(sim->link.GetCommunicationStatusOfDll(), status::kAborted); // kept until reset
    EXPECT_EQ(sim->panel.requestsReceived(), 1u); // no retry after an abort
    // The stored kAborted is replaced by status::kIdle before the next request runs on the link.
    sim->link.SetCommErrorCode(status::kIdle);

    // The panel is still busy with the aborted request: wait long enough for it.
    sim->panel.setFaults({});
    sim->link.setTiming(fastLinkTiming(20));
    EXPECT_EQ(sim->request(code::kStatusId, false, {}, reply.data(), 16), 0u);
}

TEST_P(LinkExchange, SecondRequestOnTheSameLinkWhileOneRunsIsAPortConflict)
{
    sim::PanelSimConfig config;
    config.faults.delayMs = 200;
    start(config);
    // The 200 ms delay keeps the first request running, so a second request and a tape-in on the
    // same link both get status::kPortConflict.
    ASSERT_EQ(sim->link.ProccessMsgCode(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(sim->link.ProccessMsgCode(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr),
        status::kPortConflict);
    const uint8_t tape[] = {1, 2, 3};
    EXPECT_EQ(sim->link.SendDataMarqueeTapeIn(tape, sizeof tape), status::kPortConflict);
    // Abort followed by TerminateThread must leave status::kAborted as the stored result.
    sim->link.AbortCommunication();
    sim->link.TerminateThread();
    EXPECT_EQ(sim->link.GetCommunicationStatusOfDll(), status::kAborted);
}

// Each link has its own panel and wire and runs at the same time as the other; aborting a ends
// only a, while b still finishes with 0.
TEST(SeveralLinks, RequestsOnTwoLinksRunAtOnceAndAbortOnlyTheirOwn)
{
    sim::PanelSimConfig slow;
    slow.faults.delayMs = 200;
    SimLink a(slow);
    SimLink b(slow);
    ASSERT_TRUE(a.connect(Wire::Tcp));
    ASSERT_TRUE(b.connect(Wire::Pty));
    ASSERT_EQ(a.link.ProccessMsgCode(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr), 0u);
    ASSERT_EQ(b.link.ProccessMsgCode(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(a.link.GetCommunicationStatusOfDll(), status::kInProgress);
    EXPECT_EQ(b.link.GetCommunicationStatusOfDll(), status::kInProgress);
    a.link.AbortCommunication();
    EXPECT_EQ(waitForResult(a.link), status::kAborted);
    EXPECT_EQ(waitForResult(b.link), 0u);
}

INSTANTIATE_TEST_SUITE_P(Wires, LinkExchange, testing::Values(Wire::Tcp, Wire::Pty),
    [](const auto& paramInfo) { return wireName(paramInfo.param); });

struct ChecksumWireCase {
    const char* name;
    CHECKSUM_TYPE type;
};

class LinkChecksums : public testing::TestWithParam<ChecksumWireCase> { };

// The checksum kind reaches both the panel and the link, since SimLink copies config.checksum to
// the link, and both a status ID and a set clock request must succeed.
TEST_P(LinkChecksums, EveryKindWorksEndToEnd)
{
    sim::PanelSimConfig config;
    config.checksum = GetParam().type;
    SimLink s(config);
    ASSERT_TRUE(s.connect(Wire::Pty));
    Bytes reply(16, 0);
    EXPECT_EQ(s.request(code::kStatusId, false, {}, reply.data(), 16), 0u);
    EXPECT_EQ(s.request(code::kSetClock, false, {1, 8, 30, 0, 6, 15, 24}), 0u);
    const auto sent = s.traceOf(TraceDirection::Sent);
    ASSERT_FALSE(sent.empty());
    // The data-less status ID frame is 5 bytes without a checksum and 7 with any of the four
    // kinds, so each kind adds 2 bytes.
    EXPECT_EQ(sent[0].bytes.size(), GetParam().type == CHECKSUM_NONE ? 5u : 7u);
}

// Each case is named after its kind, e.g. Crc.
INSTANTIATE_TEST_SUITE_P(Kinds, LinkChecksums,
    testing::Values(ChecksumWireCase {"None", CHECKSUM_NONE}, ChecksumWireCase {"Crc", CHECKSUM_CRC},
        ChecksumWireCase {"Xor", CHECKSUM_XOR}, ChecksumWireCase {"Or", CHECKSUM_OR},
        ChecksumWireCase {"Sum", CHECKSUM_SUM}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// drop({2}) loses the reply to the second request overall, which is the first attempt of the
// second loop pass, so its retry makes 5 requests for 4 successful calls.
TEST(LinkTcp, FastPacingKeepsOneConnectionAndStillRecoversFromALostReply)
{
    sim::PanelSimConfig config;
    config.faults = drop({2});
    SimLink s(config);
    ASSERT_TRUE(s.connect(Wire::Tcp));
    s.link.setEthernetPacing(EthernetPacing::Fast);
    Bytes reply(16, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.request(code::kStatusId, false, {}, reply.data(), 16), 0u);
    EXPECT_EQ(s.panel.requestsReceived(), 5u);
}

TEST(LinkTcp, NoPanelListeningIsATransmissionError)
{
    CSerialComm link;
    // A tick of 1 ms keeps the failing connection attempt short.
    link.setTiming(fastLinkTiming(1));
    // Flag 1 selects the TCP path, as SimLink::connect does.
    link.SetDuzorFlag(1);
    link.SetIPAddress("127.0.0.1");
    link.SetTCPPort(1); // nothing listens on port 1
    // The start call returns 0 even though nothing listens; the failure appears only as the final
    // status::kTransmissionError.
    EXPECT_EQ(link.ProccessMsgCode(code::kStatusId, false, nullptr, 0, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(waitForResult(link), status::kTransmissionError);
}

TEST(LinkTcp, EmptyAddressConnectsNothing)
{
    CSerialComm link;
    // On a fresh link with no address set, neither creating nor closing a socket reports success.
    EXPECT_FALSE(link.CreateQVRSocket());
    EXPECT_FALSE(link.CloseSocketConnection());
}

} // namespace
