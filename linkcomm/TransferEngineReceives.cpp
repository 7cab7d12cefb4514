// The multi-packet receive transfers: alarm history, tag data, line graph and FIFO table.
// Each asks with [sequence, flags, ...] and reads replies until one carries the last-packet
// flag; the reply heads differ.
#include "linkcomm/TransferEngine.h"

#include <algorithm>
#include <cstring>

namespace qvr {

namespace {

constexpr uint8_t kReplyHasHead = 0x01; // reply data byte 1: this packet starts with a head
// Head lengths of the reply kinds; a head starts at reply byte 2, after sequence and flags, and
// one byte after it is skipped before the data.
constexpr std::size_t kTagHead34 = 7;
constexpr std::size_t kTagHead5E = 10;
constexpr std::size_t kLineGraphHead = 5;
constexpr std::size_t kLineGraphDataOffset = 8;
constexpr std::size_t kFifoHeadLong = 13;
constexpr std::size_t kFifoHeadShort = 12;
// The FIFO request carries exactly three bytes after sequence and flags.
constexpr std::size_t kFifoRequestBytes = 3;
constexpr std::size_t kAlarmReplyHead = 5;

uint8_t nextPacketSequence(uint8_t sequence, bool first)
{
    // Example: 1 for the first packet, then 2, 3 and so on; after 255 comes 0.
    return first ? 1 : static_cast<uint8_t>(sequence + 1);
}

} // namespace

uint32_t TransferEngine::ReceiveAlarmHistoryAndCount(const LinkRequest& r)
{
    const std::size_t recordSize
        = r.code == code::kAlarmHistory4 ? 4 : (r.code == code::kAlarmHistory20 ? 20 : 0);
    // Reached only when called directly with another code; run() passes only the two alarm codes.
    if (recordSize == 0)
        return status::kWrongCode;
    startTaking(r);
    uint8_t sequence = 0;
    bool first = true;
    std::size_t recordIndex = 1;
    for (;;) {
        sequence = nextPacketSequence(sequence, first);
        m_requestData[0] = sequence;
        m_requestData[1] = first ? packet::kFirst : 0;
        first = false;
        const Frame* reply = nullptr;
        const uint32_t status
            = m_exchanger.exchange(r.code, m_requestData, 2, kDefaultAttemptPolicy, true, reply);
        if (status != status::kSuccess)
            return status;
        const uint8_t* p = reply->data();
        const std::size_t n = reply->dataLength();
        if (n < kAlarmReplyHead)
            return status::kIncorrectLength;
        // The count's byte order depends on the code: bytes 0x01, 0x02 give 513 for kAlarmHistory4
        // and 258 for kAlarmHistory20.
        m_context.alarmHistCount = r.code == code::kAlarmHistory4 ? static_cast<uint16_t>(p[2] | p[3] << 8)
                                                                  : static_cast<uint16_t>(p[2] << 8 | p[3]);
        const std::size_t bytes = n - kAlarmReplyHead;
        // Example: for kAlarmHistory20, a first reply with byte 4 equal to 3 moves recordIndex to
        // 4, so the next reply's records land at offset 60.
        const uint64_t at = static_cast<uint64_t>(recordIndex - 1) * recordSize;
        // The records go to their place by index, which must lie inside the destination too.
        if (r.capacity != 0 && (m_received + bytes > r.capacity || at + bytes > r.capacity))
            return status::kIncorrectLength;
        m_received += static_cast<uint32_t>(bytes);
        if (r.received != nullptr)
            *r.received = m_received;
        // Records are copied straight to their indexed place rather than through m_cursor and
        // takeBytes, and capacity 0 means unlimited here.
        if (r.destination != nullptr && bytes > 0)
            std::memcpy(r.destination + at, p + kAlarmReplyHead, bytes);
        recordIndex += p[4];
        if (p[1] & packet::kLast)
            return status::kSuccess;
    }
}

template<typename Handler>
uint32_t TransferEngine::packetReceiveLoop(const LinkRequest& r, std::size_t dataLength, Handler handle)
{
    // startTaking does not touch m_requestData, so bytes the caller placed after byte 1 are sent
    // unchanged in every packet.
    startTaking(r);
    uint8_t sequence = 0;
    bool first = true;
    for (;;) {
        sequence = nextPacketSequence(sequence, first);
        m_requestData[0] = sequence;
        m_requestData[1] = first ? 1 : 0;
        first = false;
        const Frame* reply = nullptr;
        const uint32_t status
            = m_exchanger.exchange(r.code, m_requestData, dataLength, kDefaultAttemptPolicy, true, reply);
        if (status != status::kSuccess)
            return status;
        const uint8_t* p = reply->data();
        const std::size_t n = reply->dataLength();
        // At least the sequence and flags bytes are required, so the handler and the last-flag
        // test can read p[1].
        if (n < 2)
            return status::kIncorrectLength;
        const uint32_t handled = handle(p, n);
        if (handled != status::kSuccess)
            return handled;
        if (p[1] & packet::kLast)
            return status::kSuccess;
    }
}

uint32_t TransferEngine::receiveTagData(const LinkRequest& r)
{
    // Any code other than kTagData34 gets the 10-byte head.
    const std::size_t head = r.code == code::kTagData34 ? kTagHead34 : kTagHead5E;
    return packetReceiveLoop(r, 2, [&](const uint8_t* p, std::size_t n) -> uint32_t {
        if (!(p[1] & kReplyHasHead))
            return n < 3 ? status::kIncorrectLength : takeBytes(r, p + 3, n - 3, true);
        if (n < head + 3)
            return status::kIncorrectLength;
        // Example for kTagData34 with 20 reply bytes: the head is bytes 2 to 8, byte 9 is skipped
        // and bytes 10 to 19 follow, 17 bytes in all; capacity 0 refuses them all.
        const uint32_t s = takeBytes(r, p + 2, head, true);
        return s != status::kSuccess ? s : takeBytes(r, p + head + 3, n - head - 3, true);
    });
}

uint32_t TransferEngine::receiveLineGraph(const LinkRequest& r)
{
    // The request data follow the two header bytes in every packet.
    if (r.length + 2 > maxFrameData(CHECKSUM_CRC))
        return status::kIncorrectLength;
    // The limit is the CRC frame's data size; the request data are copied once, since the loop
    // rewrites only bytes 0 and 1.
    if (r.length > 0 && r.data != nullptr)
        std::memcpy(m_requestData + 2, r.data, r.length);
    return packetReceiveLoop(r, 2 + r.length, [&](const uint8_t* p, std::size_t n) -> uint32_t {
        // Every reply, with a head or not, must reach byte 8, where the data always start, so a
        // headless packet's bytes 2 to 7 are dropped.
        if (n < kLineGraphDataOffset)
            return status::kIncorrectLength;
        if (p[1] & kReplyHasHead) {
            const uint32_t s = takeBytes(r, p + 2, kLineGraphHead, true);
            if (s != status::kSuccess)
                return s;
        }
        return takeBytes(r, p + kLineGraphDataOffset, n - kLineGraphDataOffset, true);
    });
}

uint32_t TransferEngine::receiveFifoTable(const LinkRequest& r)
{
    // Short request data are padded with zeros, and longer ones are cut to three bytes.
    std::memset(m_requestData + 2, 0, kFifoRequestBytes);
    if (r.data != nullptr)
        std::memcpy(m_requestData + 2, r.data, std::min<std::size_t>(r.length, kFifoRequestBytes));
    return packetReceiveLoop(r, 2 + kFifoRequestBytes, [&](const uint8_t* p, std::size_t n) -> uint32_t {
        if (!(p[1] & kReplyHasHead))
            return n < 3 ? status::kIncorrectLength : takeBytes(r, p + 3, n - 3, true);
        // Reply byte 2 picks the head: nonzero gives 13 bytes, zero gives 12.
        const std::size_t head = (n > 2 && p[2] != 0) ? kFifoHeadLong : kFifoHeadShort;
        if (n < head + 3)
            return status::kIncorrectLength;
        const uint32_t s = takeBytes(r, p + 2, head, true);
        return s != status::kSuccess ? s : takeBytes(r, p + head + 3, n - head - 3, true);
    });
}

} // namespace qvr
