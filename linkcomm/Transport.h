#pragma once
// The byte transport under the protocol: serial port, TCP connection or packet driver. A
// transport only closes, writes, flushes and waits for bytes with a deadline; framing,
// checksums, retries and time-outs live above it, once. Opening is specific to each kind.
// [worker] or [UI thread]: a transport is used by one thread at a time.
#include "linkcomm/AbortSignal.h"
#include "linkcomm/LinkcommApi.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qvr {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

enum class IoStatus {
    Ok,
    TimedOut, // the deadline passed first
    Aborted, // the abort signal was raised first
    Closed, // the peer hung up or closed the connection
    Failed, // the system refused the operation (errno kept in lastError())
};

class LINKCOMM_API ITransport {
public:
    virtual ~ITransport() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Writes all bytes, waiting for room until the deadline.
    virtual IoStatus write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort) = 0;
    // Discards whatever was received and not read yet (a serial port also drops unsent output).
    virtual bool flush() = 0;
    // Reads at least one and at most buffer.size() bytes, waiting until the deadline for the
    // first; `got` receives the count.
    virtual IoStatus read(
        std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort)
        = 0;
    // Bytes written but not yet on the line (a serial port's output queue); 0 when none or unknown.
    virtual std::size_t outputPending() const { return 0; }

    // errno of the last failure.
    int lastError() const { return m_lastError; }

protected:
    int m_lastError = 0;
};

} // namespace qvr
