/*
 * Screens each complete frame, then answers it through PanelState or a fault from the FaultPlan,
 * and shapes the reply that goes back for writing. onFrame numbers every frame and lets screen
 * decide whether it is processed at all. Echo and dedupe faults answer without reaching the panel,
 * and answer frames the panel's reply, falling back to a length refusal. send applies the
 * per-reply faults and records whether the latest reply went out intact; onReplyLost clears that
 * record, which is what allows a repeated identical request to be answered from the stored reply.
 */
#include "sim/RequestPipeline.h"

#include "linkcomm/ProtocolCodes.h"
#include "sim/SimConstants.h"

#include <algorithm>

namespace qvr::sim {

namespace {

bool isSlaveMessage(uint8_t c)
{
    return c == code::kSendToSlave || c == code::kRawFrame02;
}

// Slave messages are sent with the slaves' fixed line settings (XOR checksum), whatever
// kind the master's computer interface uses.
bool validSlaveFrame(const Frame& frame)
{
    // The frame is checked again as if it carried an XOR checksum; only slave-message codes
    // qualify, so any other code with a bad checksum is still rejected.
    Frame asXor = frame;
    asXor.checksumType = CHECKSUM_XOR;
    return isSlaveMessage(frame.code()) && frameChecksumOk(asXor);
}

std::vector<uint8_t> wireOf(const Frame& frame)
{
    return {frame.wire().begin(), frame.wire().end()};
}

} // namespace

RequestPipeline::RequestPipeline(PanelState& state, FrameLog& log)
    : m_state(state)
    , m_log(log)
{
}

std::optional<OutgoingReply> RequestPipeline::onFrame(const Frame& frame, FrameParser::Check check)
{
    // Every frame counts, rejected ones included, so drop and echo fault numbers follow arrival
    // order: with drop "2", the second frame received is discarded whatever it holds.
    const uint64_t number = ++m_requests;
    const std::string rejected = screen(frame, check, number);
    if (!rejected.empty()) {
        logReceived(frame, rejected);
        return std::nullopt;
    }
    if (m_faults.echoRequests.contains(number)) {
        logReceived(frame, "request");
        // Clearing the stored request keeps a repeat of an echoed frame from being taken as a
        // retry.
        m_lastRequest.clear();
        return send(wireOf(frame), "echo", frame.code());
    }
    const std::vector<uint8_t> request = wireOf(frame);
    // A retry is replayed only when it is byte-for-byte the previous processed request and that
    // request's reply was corrupted, echoed or lost; PanelState is not asked again. After an
    // intact reply, the same bytes count as a fresh request.
    if (m_faults.dedupe && m_lastReply && !m_lastReplyIntact && request == m_lastRequest) {
        logReceived(frame, "retry");
        return send(*m_lastReply, "dedupe", frame.code());
    }
    logReceived(frame, isSlaveMessage(frame.code()) ? "slave-message" : "request");
    m_lastRequest = request;
    return answer(frame);
}

std::string RequestPipeline::screen(const Frame& frame, FrameParser::Check check, uint64_t number) const
{
    if (check == FrameParser::Check::BadLength)
        return "bad-length";
    if (check == FrameParser::Check::BadChecksum && !validSlaveFrame(frame))
        return "bad-checksum";
    if (m_faults.dropRequests.contains(number))
        return "dropped";
    // Unit 0 stands for every unit of its group, the master among them; 0:0 (the address the
    // Communication Setup's defaults give) reaches every panel.
    const uint16_t to = frame.address();
    // With m_address 0x1001, a frame to 0x1000 (group 1, unit 0) reaches it, but one to 0x2000
    // does not; slave messages pass whatever their address.
    const bool toAll = to == 0 || ((to & 0x0FFF) == 0 && (to >> 12) == (m_address >> 12));
    if (to != m_address && !toAll && !isSlaveMessage(frame.code()))
        return "not-addressed";
    return "";
}

std::optional<OutgoingReply> RequestPipeline::answer(const Frame& frame)
{
    const uint8_t c = frame.code();
    std::optional<PanelReply> reply;
    // A configured refusal for this code replaces the panel's answer, so the panel state is not
    // touched.
    if (const auto refusal = m_faults.refusals.find(c); refusal != m_faults.refusals.end())
        reply = PanelReply::refuse(c, refusal->second);
    else
        reply = m_state.handle(frame.address(), c, frame.dataSpan());
    if (!reply) {
        // No reply goes out, and forgetting the previous one keeps a later retry from replaying an
        // answer to a different request.
        m_lastReply.reset();
        return std::nullopt;
    }
    Frame out;
    // When the reply cannot be framed, the peer gets a length refusal for the request's code
    // instead.
    if (!buildFrame(m_address, reply->code, reply->data.data(), reply->data.size(), m_checksum, out)) {
        const uint8_t refusal[] = {c, panelerr::kLength};
        buildFrame(m_address, 0, refusal, sizeof refusal, m_checksum, out);
    }
    m_lastReply = wireOf(out);
    return send(*m_lastReply, out.code() == 0 ? "refusal" : "reply", out.code());
}

OutgoingReply RequestPipeline::send(std::vector<uint8_t> bytes, const std::string& event, int c)
{
    OutgoingReply out;
    out.id = ++m_replies;
    out.delayMs = m_faults.delayMs;
    out.event.dir = "tx";
    out.event.code = c;
    out.event.address = m_address;
    out.event.event = event;
    // Corruption is chosen by reply number, which is counted separately from requests.
    const bool corrupt = m_faults.corruptReplies.contains(out.id);
    if (corrupt && bytes.size() >= 2) {
        // The low checksum byte (or, without a checksum, the last data byte) is damaged.
        const std::size_t at = m_checksum == CHECKSUM_NONE ? bytes.size() - 1 : bytes.size() - 2;
        bytes[at] ^= 0xFF;
        out.event.event = "corrupt";
    }
    m_lastReplyId = out.id;
    // An echo is not a real reply, so, like a corrupted one, it leaves the next identical request
    // open to de-duplication.
    m_lastReplyIntact = !corrupt && event != "echo";
    out.bytes = std::move(bytes);
    out.event.bytes = out.bytes;
    return out;
}

void RequestPipeline::onReplyLost(uint64_t id)
{
    // Only the most recent reply matters for de-duplication; losing an older one changes nothing.
    if (id == m_lastReplyId)
        m_lastReplyIntact = false;
}

void RequestPipeline::logReceived(const Frame& frame, const std::string& event)
{
    FrameEvent e;
    e.t = m_log.now();
    e.dir = "rx";
    e.bytes = wireOf(frame);
    // A bad-length frame may be too short to hold a code or address; -1 marks a field the frame
    // does not reach.
    e.code = frame.size > frame::kOffsetCode ? frame.code() : -1;
    e.address = frame.size > frame::kOffsetAddressLow ? frame.address() : -1;
    e.event = event;
    m_log.record(e);
}

} // namespace qvr::sim
