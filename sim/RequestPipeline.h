#pragma once
// What happens to each complete frame the panel receives, before and after the panel memory
// answers it: counting, address and checksum checks, fault injection (drop, echo, refusal,
// corrupted reply, delay), de-duplication of retries, and the frame log.
// [any thread]: one thread at a time (the simulator guards it with its lock).
#include "linkcomm/Frame.h"
#include "sim/FrameLog.h"
#include "sim/PanelSimulator.h"
#include "sim/PanelState.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qvr::sim {

// A reply ready to go out, with the log entry to record when it has been written.
struct OutgoingReply {
    std::vector<uint8_t> bytes;
    uint32_t delayMs = 0;
    uint64_t id = 0; // the reply's number, counted from 1
    FrameEvent event;
};

class RequestPipeline {
public:
    RequestPipeline(PanelState& state, FrameLog& log);

    void setChecksum(CHECKSUM_TYPE checksum) { m_checksum = checksum; }
    void setAddress(uint16_t address) { m_address = address; }
    void setFaults(const FaultPlan& faults) { m_faults = faults; }
    CHECKSUM_TYPE checksum() const { return m_checksum; }

    // One complete frame from the parser (its check result included); the reply to send, if any.
    std::optional<OutgoingReply> onFrame(const Frame& frame, FrameParser::Check check);
    // A reply that never reached its peer (connection gone before it was written).
    void onReplyLost(uint64_t id);

    uint64_t requests() const { return m_requests; }
    uint64_t replies() const { return m_replies; }

private:
    // The event name of a frame that is not processed, or "" when it goes on to the panel.
    std::string screen(const Frame& frame, FrameParser::Check check, uint64_t number) const;
    std::optional<OutgoingReply> answer(const Frame& frame);
    OutgoingReply send(std::vector<uint8_t> bytes, const std::string& event, int code);
    void logReceived(const Frame& frame, const std::string& event);

    PanelState& m_state;
    FrameLog& m_log;
    CHECKSUM_TYPE m_checksum = CHECKSUM_CRC;
    uint16_t m_address = 0x1001;
    FaultPlan m_faults;
    uint64_t m_requests = 0;
    uint64_t m_replies = 0;
    // For de-duplication: the last processed request, its reply and whether that reply arrived.
    std::vector<uint8_t> m_lastRequest;
    std::optional<std::vector<uint8_t>> m_lastReply;
    uint64_t m_lastReplyId = 0;
    bool m_lastReplyIntact = true;
};

} // namespace qvr::sim
