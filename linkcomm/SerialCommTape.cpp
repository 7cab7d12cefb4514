// CSerialComm: the tape transfers - a raw, paced stream into the panel (tape-in, also used for
// the frames of codes 0x02/0x11) and the capture of the panel's tape-out stream.
#include "linkcomm/SerialComm.h"

#include "linkcomm/LinkPrompt.h"
#include "linkcomm/TapeOutCapture.h"
#include "linkcomm/TcpTransport.h"

#include <algorithm>

using namespace qvr;

namespace {

constexpr const char* kTapeOutPrompt
    = "Place the QVR in Tape-Out Mode and press ENTER key on the QVR. \nYou will see messages being sent "
      "out.  "
      "\n\nOnce all messages are sent out, press OK on this dialog.  \nIf you do not want to download the "
      "messages, press Cancel.";
constexpr const char* kTcpWriteFailed = "Unable to write to Ethernet Socket";
constexpr const char* kTcpOpenFailed = "Unable to create the socket for communication";
constexpr const char* kNothingCaptured = "Could not read any buffer from the COM port";

} // namespace

void CSerialComm::closeTransferTransport()
{
    if (m_duzor == 1)
        m_tcp->close();
    else
        m_serial.closePort();
}

uint32_t CSerialComm::SendDataMarqueeTapeIn(const uint8_t* data, uint32_t length)
{
    if (!claimLink())
        return status::kPortConflict;
    m_abort->clear();
    const uint32_t result = tapeIn(data, length);
    releaseLink();
    return result;
}

uint32_t CSerialComm::tapeIn(const uint8_t* data, uint32_t length)
{
    uint32_t result = status::kSuccess;
    if (data == nullptr && length > 0) {
        result = status::kTransmissionError;
    } else if (m_duzor == 1) {
        result = CreateQVRSocket() ? tapeInOver(*m_tcp, data, length) : connectFailureStatus();
    } else if (!m_serial.isOpen() || !m_serial.flush()) {
        result = status::kTransmissionError;
    } else {
        result = pause(m_timing.tapeInStartMs);
        if (result == status::kSuccess)
            result = tapeInOver(m_serial, data, length);
    }
    // The panel leaves tape-in mode on its own; the port is closed whatever the outcome.
    closeTransferTransport();
    return result;
}

uint32_t CSerialComm::tapeInOver(ITransport& transport, const uint8_t* data, uint32_t length)
{
    for (uint32_t offset = 0; offset < length; offset += static_cast<uint32_t>(frame::kPacketChunk)) {
        // The panel takes a chunk at a time: pause before each so that it keeps up.
        uint32_t result = pause(m_timing.tapeInBeforeChunkMs);
        if (result == status::kSuccess) {
            const std::size_t size = std::min<std::size_t>(frame::kPacketChunk, length - offset);
            result = writeTapeChunk(transport, {data + offset, size});
        }
        if (result != status::kSuccess)
            return result;
    }
    return status::kSuccess;
}

uint32_t CSerialComm::writeTapeChunk(ITransport& transport, std::span<const uint8_t> chunk)
{
    const bool tcp = m_duzor == 1;
    const uint64_t writeMs
        = static_cast<uint64_t>(chunk.size()) * m_timing.writePerByteMs + m_timing.writeConstantMs;
    const Deadline writeDeadline = Clock::now() + std::chrono::milliseconds(writeMs);
    trace(TraceDirection::Sent, chunk);
    const IoStatus io = transport.write(chunk, writeDeadline, m_abort.get());
    if (io != IoStatus::Ok) {
        if (tcp && io != IoStatus::Aborted)
            notice(kTcpWriteFailed);
        return io == IoStatus::Aborted ? status::kAborted : status::kTransmissionError;
    }
    if (tcp)
        return status::kSuccess;
    // A serial chunk is on its way: give the line time, and while the driver still holds some
    // of it, wait in short steps until it has gone out.
    const bool pendingAtOnce = transport.outputPending() > 0;
    uint32_t result = pause(m_timing.tapeInAfterWriteMs);
    if (!pendingAtOnce || result != status::kSuccess)
        return result;
    while (transport.outputPending() > 0) {
        if (Clock::now() >= writeDeadline)
            return status::kTransmissionError;
        if ((result = pause(m_timing.tapeInDrainPollMs)) != status::kSuccess)
            return result;
    }
    return pause(m_timing.tapeInAfterDrainMs);
}

uint32_t CSerialComm::ReceiveDataMarqueeTapeOut(uint8_t* destination, uint32_t capacity, uint32_t* received)
{
    if (!claimLink())
        return status::kPortConflict;
    m_abort->clear();
    m_tapeDestination = destination;
    m_tapeCapacity = capacity == 0 ? kTapeOutIntake : capacity;
    m_tapeReceived = 0;
    if (received != nullptr)
        *received = 0;
    uint32_t result = status::kSuccess;
    if (m_duzor == 1 && !CreateQVRSocket()) {
        notice(kTcpOpenFailed);
        result = connectFailureStatus();
    } else {
        result = ProcessMessageMarqueeTapeOut(
            m_duzor == 1 ? static_cast<ITransport&>(*m_tcp) : m_serial, m_timing.tapeOutTicks);
        // Only an empty capture is a failure; a stream that stopped early is what the panel sent.
        if (result != status::kAborted && m_tapeReceived == 0) {
            notice(kNothingCaptured);
            result = status::kTransmissionError;
        } else if (result != status::kAborted) {
            result = status::kSuccess;
        }
    }
    if (received != nullptr)
        *received = m_tapeReceived;
    closeTransferTransport();
    releaseLink();
    return result;
}

uint32_t CSerialComm::ProcessMessageMarqueeTapeOut(ITransport& transport, uint32_t ticks)
{
    if (m_duzor != 1 && (!m_serial.isOpen() || !m_serial.flush()))
        return status::kTransmissionError;
    TapeOutCapture capture(transport, m_tapeDestination, m_tapeCapacity, m_trace);
    if (!capture.start())
        return status::kThreadFailed;
    // Without a prompt nobody can start the panel's tape-out: that is a Cancel.
    const bool ok = m_prompt != nullptr && m_prompt->linkAskOkCancel(kTapeOutPrompt);
    if (!ok) {
        capture.stop();
        return status::kAborted;
    }
    capture.finish(std::chrono::milliseconds(static_cast<uint64_t>(ticks) * m_timing.tickMs),
        std::chrono::milliseconds(m_timing.tapeOutQuietMs), m_abort.get());
    m_tapeReceived = capture.received();
    if (m_abort->raised())
        return status::kAborted;
    return capture.readFailed() && m_tapeReceived == 0 ? status::kTransmissionError : status::kSuccess;
}
