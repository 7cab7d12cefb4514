// CSerialComm: one request frame, its exchange over the chosen transport with attempts and
// reply time-outs, and the dispatch of a request to the transfer layer.
#include "linkcomm/SerialComm.h"

#include "linkcomm/AbortSignal.h"
#include "linkcomm/PacketDriverTransport.h"
#include "linkcomm/ReplyCheck.h"
#include "linkcomm/StatusKind.h"
#include "linkcomm/TcpTransport.h"

#include <algorithm>

using namespace qvr;

namespace {

// Maps a transport result to a protocol status. Failed, and any value not listed, becomes a
// transmission error.
uint32_t statusForIo(IoStatus io, bool closedIsTimeOut)
{
    switch (io) {
    case IoStatus::Ok:
        return status::kSuccess;
    case IoStatus::TimedOut:
        return status::kTimeOut;
    case IoStatus::Aborted:
        return status::kAborted;
    case IoStatus::Closed:
        // A TCP peer that closes before the whole reply arrived sent no reply: a time-out.
        return closedIsTimeOut ? status::kTimeOut : status::kTransmissionError;
    case IoStatus::Failed:
        break;
    }
    return status::kTransmissionError;
}

} // namespace

void CSerialComm::trace(TraceDirection direction, std::span<const uint8_t> bytes, uint32_t statusCode,
    uint32_t attempt, uint32_t attempts) const
{
    // Without a hook, no event is built, so tracing costs nothing when unused.
    if (!m_trace)
        return;
    TraceEvent event;
    event.direction = direction;
    event.time = Clock::now();
    event.bytes = bytes;
    // The event carries the code of the message being exchanged, which SetUpMessage and
    // CallCommunicationFunction keep current.
    event.code = m_messageCode;
    event.status = statusCode;
    event.attempt = attempt;
    event.attempts = attempts;
    m_trace(event);
}

bool CSerialComm::SetUpMessage(uint8_t code, const uint8_t* data, std::size_t length)
{
    m_messageCode = code;
    // The frame is built into m_transmit, addressed to this link's panel and checked with this
    // link's checksum type. A false result means buildFrame refused the data.
    return buildFrame(m_panelAddress, code, data, length, m_checksum, m_transmit);
}

uint32_t CSerialComm::VerifyReply() const
{
    return verifyReply(m_transmit, m_lastReply, m_replyMustCarryData);
}

uint32_t CSerialComm::exchange(uint8_t code, const uint8_t* data, std::size_t length, AttemptPolicy policy,
    bool replyMustCarryData, const Frame*& reply)
{
    // The reply pointer is cleared first, so a failed exchange never leaves a stale pointer
    // behind. On success it points at m_lastReply, which the next exchange overwrites.
    reply = nullptr;
    // A frame's LEN is one byte: data that cannot fit are refused, never sent with a wrapped LEN.
    if (!SetUpMessage(code, data, length))
        return status::kIncorrectLength;
    m_replyMustCarryData = replyMustCarryData;
    const uint32_t result = SendMyMessage(policy.attempts, policy.ticks);
    if (result == status::kSuccess)
        reply = &m_lastReply;
    return result;
}

uint32_t CSerialComm::SendMyMessage(uint8_t attempts, uint32_t ticks)
{
    // Zero attempts is treated as one. The observation is reset so it describes only this
    // exchange.
    const uint32_t allowed = attempts == 0 ? 1 : attempts;
    m_observed = {};
    for (uint32_t attempt = 1;; ++attempt) {
        ++m_observed.attempts;
        uint32_t result = status::kSuccess;
        // Packet-driver mode takes precedence over the DUZOR flag. The serial port is used only
        // when neither applies.
        if (m_mode == kModePacketDriver)
            result = ProcessMessageEthernet(ticks);
        else if (m_duzor == 1)
            result = ProcessMessageEthernet_DUZOR(ticks);
        else
            result = ProcessMessage(ticks);
        // A raised abort overrides the attempt's result, even a success, and stops any further
        // attempts.
        if (m_abort->raised()) {
            trace(TraceDirection::GiveUp, {}, status::kAborted, attempt, allowed);
            return status::kAborted;
        }
        if (result == status::kSuccess)
            return result;
        // Example with 3 attempts that all time out: attempts 1 and 2 are traced as Retry, and
        // attempt 3 is traced as GiveUp and returns the time-out. A status that isRetryableStatus
        // rejects gives up on the first attempt.
        if (!isRetryableStatus(result) || attempt >= allowed) {
            trace(TraceDirection::GiveUp, {}, result, attempt, allowed);
            return result;
        }
        trace(TraceDirection::Retry, {}, result, attempt, allowed);
    }
}

Deadline CSerialComm::replyDeadline(uint32_t ticks) const
{
    // The product is taken in 64 bits so large tick counts cannot wrap. With, say, tickMs 50 and
    // minReplyMs 1000, ticks 10 gives 500 ms, raised to 1000, while ticks 40 gives 2000.
    const uint64_t ms
        = std::max<uint64_t>(static_cast<uint64_t>(ticks) * m_timing.tickMs, m_timing.minReplyMs);
    return Clock::now() + std::chrono::milliseconds(ms);
}

uint32_t CSerialComm::pause(uint32_t milliseconds) const
{
    // A zero pause does not wait but still reports an abort that is already raised.
    if (milliseconds == 0)
        return m_abort->raised() ? status::kAborted : status::kSuccess;
    return m_abort->waitFor(std::chrono::milliseconds(milliseconds)) ? status::kAborted : status::kSuccess;
}

uint32_t CSerialComm::sendFrame(ITransport& transport)
{
    const auto wire = m_transmit.wire();
    // The write deadline grows with the frame size. With, say, writePerByteMs 2 and
    // writeConstantMs 100, a 20-byte frame gets 140 ms.
    const uint64_t writeMs
        = static_cast<uint64_t>(wire.size()) * m_timing.writePerByteMs + m_timing.writeConstantMs;
    // The frame is traced before the write, so the trace shows it even when the write fails.
    trace(TraceDirection::Sent, wire);
    const IoStatus io
        = transport.write(wire, Clock::now() + std::chrono::milliseconds(writeMs), m_abort.get());
    return io == IoStatus::Aborted ? status::kAborted : (io == IoStatus::Ok ? 0 : status::kTransmissionError);
}

uint32_t CSerialComm::ProcessReply(ITransport& transport, Deadline deadline, bool closedIsTimeOut)
{
    // The parser is reset with the current checksum type for every reply, so nothing from an
    // earlier reply carries over.
    m_receiver.reset(m_checksum);
    uint8_t buffer[frame::kMaxFrameBytes];
    while (!m_receiver.complete()) {
        // Once LEN is known, read exactly the rest of the frame.
        const std::size_t want
            = m_receiver.state() == FrameParser::State::Body ? m_receiver.bytesNeeded() : sizeof buffer;
        std::size_t got = 0;
        const IoStatus io = transport.read({buffer, want}, got, deadline, m_abort.get());
        if (io != IoStatus::Ok)
            return statusForIo(io, closedIsTimeOut);
        m_observed.bytesReceived += static_cast<uint32_t>(got);
        const std::size_t skippedBefore = m_receiver.skipped();
        const std::size_t used = m_receiver.feed(buffer, got);
        // Noise before the start byte comes first in a read; bytes after the frame come last.
        const std::size_t noise = m_receiver.skipped() - skippedBefore;
        if (noise > 0)
            trace(TraceDirection::Discarded, {buffer, noise});
        // Bytes after the end of the frame are traced and dropped. They are not kept for the next
        // reply.
        if (used < got)
            trace(TraceDirection::Discarded, {buffer + used, got - used});
    }
    // The reply is kept in m_lastReply and counted in the observation against the address it was
    // sent to. It is then checked against the sent frame by VerifyReply.
    m_lastReply = m_receiver.frame();
    m_observed.noteFrame(m_lastReply, m_transmit.address());
    trace(TraceDirection::Received, m_lastReply.wire());
    return VerifyReply();
}

uint32_t CSerialComm::ProcessMessage(uint32_t ticks)
{
    // Stale input is flushed before the send, so bytes left over from an earlier exchange cannot
    // be parsed as this reply. A closed port or a failed flush is a transmission error.
    if (!m_serial.isOpen() || !m_serial.flush())
        return status::kTransmissionError;
    const uint32_t sent = sendFrame(m_serial);
    if (sent != status::kSuccess)
        return sent;
    return ProcessReply(m_serial, replyDeadline(ticks), false);
}

uint32_t CSerialComm::ProcessMessageEthernet(uint32_t ticks)
{
    // The send function is looked up in the library on every attempt. With no library or no
    // function, the result is the packet-driver-not-set status.
    const SendPacketWithResp function = findPacketDriverFunction(m_packetDriverLibrary);
    if (function == nullptr)
        return status::kPacketDriverNotSet;
    PacketDriverTransport driver(function);
    const uint32_t sent = sendFrame(driver);
    if (sent != status::kSuccess)
        return sent;
    return ProcessReply(driver, replyDeadline(ticks), true);
}

uint32_t CSerialComm::ProcessMessageEthernet_DUZOR(uint32_t ticks)
{
    const bool compatible = m_pacing == EthernetPacing::Compatible;
    // Compatible pacing connects anew for each attempt. Fast pacing reuses an open connection
    // after flushing its pending input.
    if (compatible || !m_tcp->isOpen()) {
        if (!CreateQVRSocket())
            return m_abort->raised() ? status::kAborted : connectFailureStatus();
    } else {
        m_tcp->flush();
    }
    // The panel's Ethernet interface needs a pause after a connection opens and after a send.
    uint32_t result = compatible ? pause(m_timing.ethernetBeforeSendMs) : status::kSuccess;
    if (result == status::kSuccess)
        result = sendFrame(*m_tcp);
    if (result == status::kSuccess && compatible)
        result = pause(m_timing.ethernetAfterSendMs);
    if (result == status::kSuccess)
        result = ProcessReply(*m_tcp, replyDeadline(ticks), true);
    // Fast pacing keeps a healthy connection; anything that went wrong starts afresh.
    if (compatible || result != status::kSuccess)
        m_tcp->close();
    return result;
}

uint32_t CSerialComm::CallCommunicationFunction()
{
    m_messageCode = m_request.code;
    // The raw-frame and send-to-slave codes bypass the transfer engine. Every other code goes
    // through TransferEngine, which sends its frames back through exchange.
    if (m_request.code == code::kRawFrame02 || m_request.code == code::kSendToSlave)
        return SlaveQVRCommunicationMsgOutFromPC();
    TransferEngine engine(*this, m_context);
    return engine.run(m_request);
}

uint32_t CSerialComm::SlaveQVRCommunicationMsgOutFromPC()
{
    // The frame is written raw, with no reply to wait for; data that cannot fit one frame are
    // refused rather than sent with a wrapped length.
    if (!SetUpMessage(m_request.code, m_request.data, m_request.length))
        return status::kIncorrectLength;
    const Frame frame = m_transmit;
    return tapeIn(frame.bytes.data(), static_cast<uint32_t>(frame.size));
}
