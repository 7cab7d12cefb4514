/*
 * Adapts a driver function that makes one blocking request-and-reply call into the byte-stream
 * transport interface. write only copies the frame into m_request and marks it pending. The next
 * read makes the driver call with the time left until its deadline and stores the reply. That read
 * and the later ones hand out the reply's frame bytes until they are used up. A new write or a
 * flush drops whatever part of the previous reply was not yet served.
 */
#include "linkcomm/PacketDriverTransport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>

namespace qvr {

// Returns null for a null handle without calling dlsym. Otherwise it returns whatever dlsym finds
// for kPacketDriverSymbol, which is null when the library lacks that export.
SendPacketWithResp findPacketDriverFunction(void* library)
{
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<SendPacketWithResp>(::dlsym(library, kPacketDriverSymbol));
}

IoStatus PacketDriverTransport::write(std::span<const uint8_t> bytes, Deadline, const AbortSignal*)
{
    // A frame larger than the 256-byte request buffer fails, and so does a transport without a
    // driver function; m_lastError keeps the reason.
    if (m_function == nullptr || bytes.size() > m_request.size()) {
        m_lastError = m_function == nullptr ? EBADF : EMSGSIZE;
        return IoStatus::Failed;
    }
    std::memcpy(m_request.data(), bytes.data(), bytes.size());
    m_requestPending = true;
    m_pending = 0;
    m_served = 0;
    return IoStatus::Ok;
}

bool PacketDriverTransport::flush()
{
    m_pending = 0;
    m_served = 0;
    return true;
}

IoStatus PacketDriverTransport::read(
    std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort)
{
    got = 0;
    // Only the first read after a write calls the driver. The pending mark is cleared before the
    // call, so a time-out does not repeat the call on the next read.
    if (m_requestPending) {
        m_requestPending = false;
        // Checked before the call because the blocking driver call cannot notice the signal.
        if (abort != nullptr && abort->raised())
            return IoStatus::Aborted;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A deadline already passed gives a time-out of 0 ms instead of a negative value.
        const uint32_t timeoutMs = left > 0 ? static_cast<uint32_t>(left) : 0;
        m_reply.fill(0);
        if (m_function(m_request.data(), m_reply.data(), timeoutMs, m_scratch.data()) == 0)
            return IoStatus::TimedOut;
        // The reply is a frame: start byte, LEN, then LEN more bytes.
        m_pending = std::min<std::size_t>(static_cast<std::size_t>(m_reply[1]) + 1, m_reply.size());
        m_served = 0;
    }
    // The reply is used up, or there was no write. With an abort signal, the result depends on its
    // waitUntil(deadline); without one, the read is an immediate time-out.
    if (m_served >= m_pending)
        return abort != nullptr && abort->waitUntil(deadline) ? IoStatus::Aborted : IoStatus::TimedOut;
    // A short buffer takes only part of the reply, and later reads continue from m_served.
    got = std::min(buffer.size(), m_pending - m_served);
    std::memcpy(buffer.data(), m_reply.data() + m_served, got);
    m_served += got;
    return IoStatus::Ok;
}

} // namespace qvr
