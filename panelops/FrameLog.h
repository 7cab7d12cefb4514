#pragma once
// The frames a link has sent and received, kept for a frame monitor: the link's trace hook
// records each event as it happens (on the worker), and the window takes what arrived since its
// last look in one batch, so a busy transfer costs one lock per frame and one repaint per batch.
// At most `capacity` frames are kept: the oldest go first, so a long session does not grow.
// Retries and bad checksums are marked on the frames they concern: a reply whose attempt failed
// with a bad checksum, and each request sent again after a failed attempt.
// [any thread]: record() from the thread that moves the bytes, the rest from the window's.
#include "linkcomm/Checksum.h"
#include "linkcomm/LinkTrace.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace qvr {

struct LoggedFrame {
    uint64_t sequence = 0; // 1 for the first event recorded, never reused (not even by clear())
    std::chrono::steady_clock::time_point time;
    TraceDirection direction = TraceDirection::Sent;
    std::vector<uint8_t> bytes;
    uint8_t code = 0; // code of the exchange
    uint32_t status = 0; // Retry / GiveUp: the failed attempt's status
    uint32_t attempt = 0; // Retry / GiveUp: attempts made so far; a resent request: its attempt
    uint32_t attempts = 0;
    CHECKSUM_TYPE checksum = CHECKSUM_NONE; // the link's kind when the frame was logged
    bool badChecksum = false; // a received frame whose checksum did not match
    bool resent = false; // a request sent again after a failed attempt

    // "bad checksum", "retry 2 of 3", "no reply, try 2 of 3", "" ...
    std::string remark() const;
};

class FrameLog {
public:
    explicit FrameLog(std::size_t capacity = kDefaultCapacity);

    static constexpr std::size_t kDefaultCapacity = 20000;

    // [worker] The trace hook's work: copies the event's bytes. The checksum kind is the link's
    // at the time (the caller knows it; the event does not say).
    void record(const TraceEvent& event, CHECKSUM_TYPE checksum);

    // Moves at most `max` of the frames that arrived since the last call, oldest first, into
    // the kept frames and returns how many it moved. A window makes room first with
    // dropOldest(roomFor(n)) so that its rows follow; without that the oldest give way here.
    std::size_t takeArrivals(std::size_t max = std::numeric_limits<std::size_t>::max());
    // How many kept frames must go so that `arrivals` more fit.
    std::size_t roomFor(std::size_t arrivals) const;
    void dropOldest(std::size_t count);
    // Arrivals not yet taken (a paused window shows this count).
    std::size_t pendingCount() const;

    // The kept frames, oldest first.
    const std::deque<LoggedFrame>& frames() const { return m_frames; }
    std::size_t capacity() const { return m_capacity; }
    // Frames pushed out by newer ones (and arrivals dropped while nobody took them) since the
    // last clear().
    uint64_t droppedCount() const { return m_dropped; }
    void clear();

    // Times are counted from here: the log's creation.
    std::chrono::steady_clock::time_point start() const { return m_start; }
    // One kept frame as a line of text (the command line's --trace form) with its remark.
    std::string line(const LoggedFrame& frame) const;
    // Every kept frame, one line each.
    std::string text() const;

private:
    void keep(LoggedFrame frame);

    const std::size_t m_capacity;
    const std::chrono::steady_clock::time_point m_start;
    mutable std::mutex m_mutex; // guards the three below
    std::deque<LoggedFrame> m_pending;
    uint64_t m_nextSequence = 1;
    uint64_t m_pendingDropped = 0;
    // The window's thread only:
    std::deque<LoggedFrame> m_frames;
    uint64_t m_dropped = 0;
    bool m_resendNext = false; // the next request sent is a retry
    uint32_t m_resendAttempt = 0, m_resendAttempts = 0;
};

} // namespace qvr
