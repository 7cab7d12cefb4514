/*
 * run() sends the alarm, tag, line-graph and FIFO codes to their own receive loops and every other
 * protocol code, by its transfer class, to SendAndReceiveData. That loop cuts the data into
 * chunks, lays each packet out in m_requestData through buildPacket, passes it to the exchanger
 * and hands the reply to takeReply, which appends the chosen bytes at m_cursor through takeBytes.
 * startTaking must run before any bytes are taken; continuation state and amountSent live in the
 * shared TransferContext, so they outlast a call.
 */
#include "linkcomm/TransferEngine.h"

#include <algorithm>
#include <cstring>

namespace qvr {

namespace {

bool isOneOf(uint8_t c, std::initializer_list<uint8_t> codes)
{
    return std::find(codes.begin(), codes.end(), c) != codes.end();
}

// Transfers that continue over several calls: their sequence and flags live in the link.
bool readsContinuation(uint8_t c)
{
    return isOneOf(
        c, {code::kContinuedReceive35, code::kUploadDriver, code::kUploadPlcDriver, code::kContinuedSend5D});
}
bool storesContinuation(uint8_t c)
{
    return isOneOf(c, {code::kUploadDriver, code::kUploadPlcDriver, code::kContinuedSend5D});
}
// These callers set the last-packet flag themselves.
bool callerSetsLastFlag(uint8_t c)
{
    return storesContinuation(c);
}
bool carriesPlcNumber(uint8_t c)
{
    // Relies on the numeric order of the codes: every code from kUploadPlcDriver through
    // kPlcReceive5C carries a PLC number.
    return c >= code::kUploadPlcDriver && c <= code::kPlcReceive5C;
}
bool carriesScreenId(uint8_t c)
{
    return c == code::kScreenId;
}

bool sendsData(TransferClass k)
{
    return k == TransferClass::SendAcknowledged || k == TransferClass::SendWholeReply;
}

uint8_t nextSequence(uint8_t sequence, uint8_t flags)
{
    // A packet still marked first restarts the count at 1: sequence 7 with kFirst gives 1, without
    // it gives 8.
    return (flags & packet::kFirst) ? 1 : static_cast<uint8_t>(sequence + 1); // 255 is followed by 0
}

// Bytes before the data in each packet's data area.
std::size_t headerSize(uint8_t c, TransferClass k, bool multi)
{
    // Example: a multi-packet SendAcknowledged code other than 5D, with neither a screen id nor a
    // PLC number, has 2 + 1 = 3 header bytes, so its data start at d[3].
    std::size_t h = multi ? 2 : 0;
    if (k == TransferClass::SendAcknowledged && multi && c != code::kContinuedSend5D)
        h += 1; // the chunk length
    if (carriesScreenId(c))
        h += 2;
    if (carriesPlcNumber(c))
        h += 1;
    return h;
}

// Where the count of a receive reply sits, and where its bytes start.
std::size_t replyCountIndex(uint8_t c, bool multi)
{
    // Sequence and flags add 2, a screen id or kReceive31 adds 2, kPlcReceive5C adds 1; in the
    // multi-packet case the bytes start one past the count.
    return (multi ? 2 : 0) + (c == code::kScreenId || c == code::kReceive31 ? 2 : 0)
        + (c == code::kPlcReceive5C ? 1 : 0);
}

std::size_t replyDataOffset(uint8_t c, bool multi)
{
    return (multi ? 3 : 0) + (c == code::kScreenId || c == code::kReceive31 ? 2 : 0)
        + (c == code::kPlcReceive5C ? 1 : 0);
}

} // namespace

uint32_t TransferEngine::run(const LinkRequest& request)
{
    switch (request.code) {
    case code::kAlarmHistory20:
    case code::kAlarmHistory4:
        return ReceiveAlarmHistoryAndCount(request);
    case code::kTagData34:
    case code::kTagData5E:
        return receiveTagData(request);
    case code::kLineGraph:
        return receiveLineGraph(request);
    case code::kFifoTable:
        return receiveFifoTable(request);
    default:
        break;
    }
    const std::optional<TransferClass> transferClass = transferClassOf(request.code);
    if (!transferClass)
        return status::kInvalidCode;
    return SendAndReceiveData(request, *transferClass);
}

uint32_t TransferEngine::takeBytes(
    const LinkRequest& request, const uint8_t* from, std::size_t count, bool capacityZeroIsLimit)
{
    // The sum is taken in 64 bits so a huge count cannot wrap past the check. Example: capacity
    // 100, 90 received, 20 more gives 110, so kIncorrectLength, and neither the count nor the
    // destination changes.
    const uint64_t total = static_cast<uint64_t>(m_received) + count;
    // With capacityZeroIsLimit a capacity of 0 is a real limit, so any nonzero count is refused.
    const bool limited = request.capacity != 0 || capacityZeroIsLimit;
    // The capacity is checked before any byte of the reply is copied.
    if (limited && total > request.capacity)
        return status::kIncorrectLength;
    m_received = static_cast<uint32_t>(total);
    if (request.received != nullptr)
        *request.received = m_received;
    if (m_cursor != nullptr && count > 0) {
        std::memcpy(m_cursor, from, count);
        m_cursor += count;
    }
    return status::kSuccess;
}

std::size_t TransferEngine::buildPacket(
    const LinkRequest& r, TransferClass k, uint8_t sequence, uint8_t flags, uint32_t sent, std::size_t chunk)
{
    const bool multi = r.multiPacket;
    uint8_t* d = m_requestData;
    // The whole area is cleared, so no byte of the previous packet survives in the header or
    // padding.
    std::memset(d, 0, sizeof m_requestData);
    if (multi) {
        d[0] = sequence;
        d[1] = flags;
    }
    if (carriesScreenId(r.code)) {
        const std::size_t h0 = multi ? 2 : 0;
        d[h0] = static_cast<uint8_t>(m_context.screenId >> 8);
        d[h0 + 1] = static_cast<uint8_t>(m_context.screenId & 0xFF);
    }
    if (carriesPlcNumber(r.code))
        d[2] = static_cast<uint8_t>(m_context.plcNumber & 0xFF);
    if (sendsData(k)) {
        const std::size_t i
            = (multi ? 2 : 0) + (carriesScreenId(r.code) ? 2 : 0) + (carriesPlcNumber(r.code) ? 1 : 0);
        // The length byte sits right after the header fields; headerSize counts it only for
        // multi-packet SendAcknowledged codes other than 5D, so in every other case the data
        // copied below overwrite it.
        d[i] = static_cast<uint8_t>(chunk);
    }
    const std::size_t h = headerSize(r.code, k, multi);
    // Without multi-packet the data overwrite the length byte just written: the frame's LEN
    // already tells the panel how many there are.
    if (chunk > 0 && r.data != nullptr)
        std::memcpy(d + h, r.data + sent, chunk);
    return h + chunk;
}

uint32_t TransferEngine::SendAndReceiveData(const LinkRequest& r, TransferClass k)
{
    uint32_t sent = 0;
    uint8_t sequence = 0;
    uint8_t flags = packet::kFirst;
    if (readsContinuation(r.code)) {
        sequence = m_context.continuationSequence;
        flags = m_context.continuationFlags;
    }
    startTaking(r);
    // SendAcknowledged replies need carry no data; a NoDataWholeReply reply must carry data only
    // when there is a destination for it; other classes always require data.
    const bool replyMustCarryData = k != TransferClass::SendAcknowledged
        && (k != TransferClass::NoDataWholeReply || r.destination != nullptr);
    bool last = false;
    for (;;) {
        if (r.multiPacket)
            sequence = nextSequence(sequence, flags);
        std::size_t chunk = 0;
        if (k != TransferClass::NoDataWholeReply) {
            // left is clamped at zero; with length 0 the first pass sends an empty chunk and is
            // already final.
            const uint32_t left = r.length - std::min(sent, r.length);
            chunk = std::min<std::size_t>(left, frame::kPacketChunk);
            const bool final = left <= frame::kPacketChunk;
            last = last || (final && sendsData(k));
            if (final && k == TransferClass::SendAcknowledged && r.multiPacket && !callerSetsLastFlag(r.code))
                flags |= packet::kLast;
        }
        const std::size_t length = buildPacket(r, k, sequence, flags, sent, chunk);
        if (sendsData(k))
            sent += static_cast<uint32_t>(chunk);
        const Frame* reply = nullptr;
        uint32_t status = m_exchanger.exchange(
            r.code, m_requestData, length, attemptPolicyFor(r.code), replyMustCarryData, reply);
        // kFirst is dropped after the first exchange whatever its status, so later packets and any
        // stored continuation carry no first flag.
        flags &= static_cast<uint8_t>(~packet::kFirst);
        if (k == TransferClass::SendAcknowledged)
            m_context.amountSent.fetch_add(static_cast<int32_t>(chunk));
        if (k != TransferClass::SendAcknowledged && status == status::kSuccess && reply != nullptr)
            status = takeReply(r, k, *reply, last);
        if (!r.multiPacket)
            return status;
        // These codes send one packet per call and keep the sequence and flags for the next call
        // to continue from.
        if (storesContinuation(r.code)) {
            m_context.continuationSequence = sequence;
            m_context.continuationFlags = flags;
            return status;
        }
        if (last || status != status::kSuccess)
            return status;
    }
}

void TransferEngine::startTaking(const LinkRequest& r)
{
    m_context.amountSent.store(0);
    m_received = 0;
    m_cursor = r.destination;
    if (r.received != nullptr)
        *r.received = 0;
}

uint32_t TransferEngine::takeReply(const LinkRequest& r, TransferClass k, const Frame& reply, bool& last)
{
    const uint8_t* p = reply.data();
    const std::size_t n = reply.dataLength();
    if (n > 1 && (p[1] & packet::kLast))
        last = true;
    if (k == TransferClass::SendWholeReply)
        last = true;
    std::size_t count = 0;
    std::size_t offset = 0;
    if (k != TransferClass::Receive) {
        count = n;
    } else if (r.code == code::kContinuedReceive35) {
        if (n < 3)
            return status::kIncorrectLength;
        offset = replyDataOffset(r.code, r.multiPacket);
        // For code 35 the count is not read from the reply: everything after the three leading
        // bytes is taken.
        count = n - 3;
    } else {
        const std::size_t j = replyCountIndex(r.code, r.multiPacket);
        offset = replyDataOffset(r.code, r.multiPacket);
        if (j >= n)
            return status::kIncorrectLength;
        count = p[j];
    }
    // A count that points past the reply is a damaged reply: never read beyond it.
    if (offset + count > n)
        return status::kIncorrectLength;
    // Example: kReceive31 multi-packet with 10 reply bytes and a count of 5 at p[4]: offset 5 + 5
    // = 10 fits, while a count of 6 would have been refused above.
    return takeBytes(r, p + offset, count, false);
}

} // namespace qvr
