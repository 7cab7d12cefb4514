/*
 * Buffers trace events from the link's worker and hands them to the window's thread in batches.
 * record() copies each event into a mutex-guarded pending queue, capped at the capacity.
 * takeArrivals() moves a batch out under the lock, then passes each frame through keep() without
 * it, since the kept frames and the retry state belong to the window's thread alone. keep()
 * carries state from one frame to the next to mark bad-checksum replies and resent requests, so
 * frames must reach it in recorded order.
 */
#include "panelops/FrameLog.h"

#include "linkcomm/ProtocolCodes.h"
#include "panelops/FrameTrace.h"

#include <algorithm>
#include <iterator>

namespace qvr {

namespace {

// How far back a failed attempt looks for the reply it is about: the reply is the frame just
// before it, possibly after a few discarded bytes.
constexpr std::size_t kReplySearch = 4;

bool failedAttempt(TraceDirection direction)
{
    return direction == TraceDirection::Retry || direction == TraceDirection::GiveUp;
}

} // namespace

// The checks run in priority order, so a frame both bad-checksum and resent shows only "bad
// checksum". Received frames are decoded again so a panel refusal can be named; anything else
// gives "".
std::string LoggedFrame::remark() const
{
    if (badChecksum)
        return "bad checksum";
    if (resent)
        return "retry " + std::to_string(attempt) + " of " + std::to_string(attempts);
    if (direction == TraceDirection::Retry)
        return attemptFailure(status) + ", try " + std::to_string(attempt + 1) + " of "
            + std::to_string(attempts);
    if (direction == TraceDirection::GiveUp)
        return attemptFailure(status) + ", no further try after " + std::to_string(attempt) + " of "
            + std::to_string(attempts);
    if (direction == TraceDirection::Received) {
        const FrameSummary s = summarizeFrame(bytes, direction);
        if (s.refusal)
            return "refusal, panel error " + std::to_string(s.panelError);
    }
    return {};
}

// Raising a capacity of zero to one lets the pop-before-push in record() and keep() always leave
// room for the new frame.
FrameLog::FrameLog(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(capacity, 1))
    , m_start(std::chrono::steady_clock::now())
{
}

void FrameLog::record(const TraceEvent& event, CHECKSUM_TYPE checksum)
{
    LoggedFrame frame;
    frame.time = event.time;
    frame.direction = event.direction;
    frame.bytes.assign(event.bytes.begin(), event.bytes.end());
    frame.code = event.code;
    frame.status = event.status;
    frame.attempt = event.attempt;
    frame.attempts = event.attempts;
    frame.checksum = checksum;
    const std::lock_guard lock(m_mutex);
    // Taken under the same lock as the push, so sequence numbers rise in the order frames sit in
    // the pending queue.
    frame.sequence = m_nextSequence++;
    // Nobody is taking them (a paused window): the oldest waiting ones give way as well.
    if (m_pending.size() >= m_capacity) {
        m_pending.pop_front();
        ++m_pendingDropped;
    }
    m_pending.push_back(std::move(frame));
}

std::size_t FrameLog::pendingCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending.size();
}

std::size_t FrameLog::takeArrivals(std::size_t max)
{
    std::deque<LoggedFrame> arrived;
    {
        const std::lock_guard lock(m_mutex);
        if (m_pending.size() <= max) {
            arrived.swap(m_pending);
        } else {
            const auto end = m_pending.begin() + static_cast<std::ptrdiff_t>(max);
            arrived.assign(std::make_move_iterator(m_pending.begin()), std::make_move_iterator(end));
            m_pending.erase(m_pending.begin(), end);
        }
        // Arrivals lost while waiting join the window's count here, so droppedCount() covers both
        // kinds of loss.
        m_dropped += m_pendingDropped;
        m_pendingDropped = 0;
    }
    // keep() runs outside the lock, so the worker can go on recording while the batch is filed.
    for (LoggedFrame& frame : arrived)
        keep(std::move(frame));
    return arrived.size();
}

std::size_t FrameLog::roomFor(std::size_t arrivals) const
{
    // More arrivals than the capacity would push each other out anyway, so at most a capacity's
    // worth counts. Example: capacity 100, 90 kept, 30 arriving gives 120 wanted and 20 to drop;
    // 500 arriving gives 190 and all 90 go.
    const std::size_t wanted = m_frames.size() + std::min(arrivals, m_capacity);
    return wanted > m_capacity ? wanted - m_capacity : 0;
}

void FrameLog::dropOldest(std::size_t count)
{
    count = std::min(count, m_frames.size());
    m_frames.erase(m_frames.begin(), m_frames.begin() + static_cast<std::ptrdiff_t>(count));
    m_dropped += count;
}

void FrameLog::keep(LoggedFrame frame)
{
    if (failedAttempt(frame.direction)) {
        // The latest received frame among the last kReplySearch kept ones is blamed; if none lies
        // within that depth, nothing is marked.
        if (frame.status == status::kChecksumError) {
            const std::size_t depth = std::min(m_frames.size(), kReplySearch);
            for (auto it = m_frames.rbegin(); it != m_frames.rbegin() + static_cast<std::ptrdiff_t>(depth);
                 ++it)
                if (it->direction == TraceDirection::Received) {
                    it->badChecksum = true;
                    break;
                }
        }
        // Only a Retry announces another request; a GiveUp clears the flag. The stored attempt is
        // one past the failed one: a Retry at attempt 1 of 3 makes the next request "retry 2 of
        // 3".
        m_resendNext = frame.direction == TraceDirection::Retry;
        m_resendAttempt = frame.attempt + 1;
        m_resendAttempts = frame.attempts;
    } else if (frame.direction == TraceDirection::Sent && m_resendNext) {
        frame.resent = true;
        frame.attempt = m_resendAttempt;
        frame.attempts = m_resendAttempts;
        m_resendNext = false;
    } else if (frame.direction == TraceDirection::Sent) {
        m_resendNext = false;
    }
    // Holds the capacity even when the window made no room first; such losses count as dropped.
    if (m_frames.size() >= m_capacity) {
        m_frames.pop_front();
        ++m_dropped;
    }
    m_frames.push_back(std::move(frame));
}

void FrameLog::clear()
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending.clear();
        m_pendingDropped = 0;
    }
    // Cleared after the lock is released, as m_frames is the window thread's; the sequence counter
    // is not reset.
    m_frames.clear();
    m_dropped = 0;
    m_resendNext = false;
}

std::string FrameLog::line(const LoggedFrame& frame) const
{
    TraceEvent event;
    event.direction = frame.direction;
    event.time = frame.time;
    event.bytes = frame.bytes;
    event.code = frame.code;
    event.status = frame.status;
    event.attempt = frame.attempt;
    event.attempts = frame.attempts;
    std::string text = traceLine(event, m_start);
    // traceLine already prints the details of Retry, GiveUp and refusal events, so only the two
    // marks that keep() added are appended.
    if (frame.badChecksum || frame.resent)
        text += "  [" + frame.remark() + "]";
    return text;
}

std::string FrameLog::text() const
{
    std::string text;
    for (const LoggedFrame& frame : m_frames)
        text += line(frame) + "\n";
    return text;
}

} // namespace qvr
