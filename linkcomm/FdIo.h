#pragma once
// Moving bytes through a non-blocking descriptor with poll(), a deadline and the abort signal;
// shared by the serial and TCP transports.
// [any thread]
#include "linkcomm/Transport.h"

namespace qvr {

// Writes all bytes; `socket` selects send() without SIGPIPE. errno of a failure goes to `error`.
IoStatus writeAllToFd(int fd, std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort,
    int& error, bool socket);
// Reads at least one byte (waiting for the first until the deadline) and at most buffer.size().
IoStatus readSomeFromFd(int fd, std::span<uint8_t> buffer, std::size_t& got, Deadline deadline,
    const AbortSignal* abort, int& error);

} // namespace qvr
