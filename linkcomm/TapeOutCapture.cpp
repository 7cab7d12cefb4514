/*
 * A reader thread started by start() reads the transport with no deadline until a read returns
 * anything but Ok or a non-null destination is full, publishing the running count and the time of
 * the last byte under m_mutex and notifying m_progress. finish() waits on that condition for a
 * first byte, then for a quiet gap, and calls stop(). stop() raises m_stop, which each read gets
 * as its abort signal, then joins; the destructor calls stop() too, so the reader never outlives
 * the object.
 */
#include "linkcomm/TapeOutCapture.h"

#include <exception>

namespace qvr {

TapeOutCapture::TapeOutCapture(
    ITransport& transport, uint8_t* destination, uint32_t capacity, TraceHook trace)
    : m_transport(transport)
    , m_destination(destination)
    , m_capacity(capacity)
    , m_trace(std::move(trace))
{
}

TapeOutCapture::~TapeOutCapture()
{
    stop();
}

bool TapeOutCapture::start()
{
    try {
        // std::thread reports a failed start by throwing std::system_error, which is caught here
        // and turned into a false result.
        m_reader = std::thread([this] { readLoop(); });
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TapeOutCapture::stop()
{
    m_stop.raise();
    if (m_reader.joinable())
        m_reader.join();
}

void TapeOutCapture::readLoop()
{
    uint8_t scratch[4096];
    for (;;) {
        const uint32_t have = m_received.load();
        const bool full = m_destination != nullptr && have >= m_capacity;
        if (full)
            break;
        std::span<uint8_t> into = m_destination != nullptr
            ? std::span<uint8_t>(m_destination + have, m_capacity - have)
            : std::span<uint8_t>(scratch, sizeof scratch);
        std::size_t got = 0;
        const IoStatus io = m_transport.read(into, got, Clock::time_point::max(), &m_stop);
        if (io != IoStatus::Ok) {
            // Only IoStatus::Failed counts as a read failure; any other non-Ok status ends the
            // capture quietly.
            m_failed.store(io == IoStatus::Failed);
            break;
        }
        if (m_trace) {
            TraceEvent event;
            event.direction = TraceDirection::Received;
            event.time = Clock::now();
            event.bytes = into.first(got);
            m_trace(event);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.store(have + static_cast<uint32_t>(got));
            m_lastByte = Clock::now();
        }
        m_progress.notify_all();
    }
    {
        // m_ended is set under the mutex so that finish() cannot test it and then miss this
        // notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.store(true);
    }
    m_progress.notify_all();
}

void TapeOutCapture::finish(
    std::chrono::milliseconds firstByte, std::chrono::milliseconds quiet, const AbortSignal* abort)
{
    const Clock::time_point firstDeadline = Clock::now() + firstByte;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_ended.load() || (abort != nullptr && abort->raised()))
            break;
        const bool started = m_received.load() > 0;
        const Clock::time_point until = started ? m_lastByte + quiet : firstDeadline;
        if (Clock::now() >= until)
            break;
        // Short slices so that an abort (which has no way to wake this wait) is seen promptly.
        const Clock::time_point slice = std::min(until, Clock::now() + std::chrono::milliseconds(50));
        m_progress.wait_until(lock, slice);
    }
    // The lock is released before stop() joins the reader, which needs m_mutex to publish its last
    // bytes.
    lock.unlock();
    stop();
}

} // namespace qvr
