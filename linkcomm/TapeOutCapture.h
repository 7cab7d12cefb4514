#pragma once
// Captures a panel's tape-out stream. A reader thread collects the bytes from the moment the
// operator is asked to start the panel's tape-out, so nothing is lost while the question is
// open (a serial driver's intake is far smaller than a project); after the operator's OK the
// caller waits for the end of the stream.
// [UI thread]: start/finish from the thread that runs the tape-out; the reader is internal.
#include "linkcomm/AbortSignal.h"
#include "linkcomm/LinkTrace.h"
#include "linkcomm/Transport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qvr {

class TapeOutCapture {
public:
    // Bytes go to destination[0 .. capacity); destination may be null (bytes are only counted).
    TapeOutCapture(ITransport& transport, uint8_t* destination, uint32_t capacity, TraceHook trace);
    ~TapeOutCapture(); // stops and joins the reader
    TapeOutCapture(const TapeOutCapture&) = delete;
    TapeOutCapture& operator=(const TapeOutCapture&) = delete;

    // Starts the reader; false when no thread could be made.
    bool start();
    // Waits until the stream has ended: nothing within `firstByte` -> empty capture; otherwise
    // until the line stays quiet for `quiet`, the peer closes, the capacity is full, a read fails
    // or `abort` is raised. Then stops the reader.
    void finish(
        std::chrono::milliseconds firstByte, std::chrono::milliseconds quiet, const AbortSignal* abort);
    // Stops the reader at once.
    void stop();

    uint32_t received() const { return m_received.load(); }
    bool readFailed() const { return m_failed.load(); }

private:
    void readLoop();

    ITransport& m_transport;
    uint8_t* m_destination;
    uint32_t m_capacity;
    TraceHook m_trace;
    AbortSignal m_stop;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_progress;
    Clock::time_point m_lastByte {};
    std::atomic<uint32_t> m_received {0};
    std::atomic<bool> m_ended {false};
    std::atomic<bool> m_failed {false};
};

} // namespace qvr
