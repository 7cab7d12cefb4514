#include "linkcomm/FdIo.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvr {

IoStatus writeAllToFd(int fd, std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort,
    int& error, bool socket)
{
    if (fd < 0) {
        error = EBADF;
        return IoStatus::Failed;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send() on a socket so that a closed peer gives EPIPE instead of SIGPIPE.
        const ssize_t m = socket ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                                 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (m > 0) {
            done += static_cast<std::size_t>(m);
            continue;
        }
        if (m < 0 && errno == EINTR)
            continue;
        if (m < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            error = errno;
            return (errno == EPIPE || errno == ECONNRESET || errno == EIO) ? IoStatus::Closed
                                                                           : IoStatus::Failed;
        }
        short revents = 0;
        const WaitResult w = waitForFd(fd, POLLOUT, deadline, abort, &revents);
        if (w == WaitResult::TimedOut)
            return IoStatus::TimedOut;
        if (w == WaitResult::Aborted)
            return IoStatus::Aborted;
        if (w == WaitResult::Failed || (revents & (POLLERR | POLLHUP)))
            return (revents & POLLHUP) ? IoStatus::Closed : IoStatus::Failed;
    }
    return IoStatus::Ok;
}

IoStatus readSomeFromFd(int fd, std::span<uint8_t> buffer, std::size_t& got, Deadline deadline,
    const AbortSignal* abort, int& error)
{
    got = 0;
    if (fd < 0) {
        error = EBADF;
        return IoStatus::Failed;
    }
    for (;;) {
        // Wait first: a reply is rarely there the moment it is looked for, and poll() reports
        // bytes already queued at once.
        const WaitResult w = waitForFd(fd, POLLIN, deadline, abort);
        if (w == WaitResult::TimedOut)
            return IoStatus::TimedOut;
        if (w == WaitResult::Aborted)
            return IoStatus::Aborted;
        if (w == WaitResult::Failed)
            return IoStatus::Failed;
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            got = static_cast<std::size_t>(n);
            return IoStatus::Ok;
        }
        if (n == 0 && buffer.size() > 0)
            return IoStatus::Closed; // end of stream: the peer closed the connection
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n < 0) {
            error = errno;
            // A pty whose other end is gone and an unplugged adapter both report EIO.
            return (errno == EIO || errno == ECONNRESET) ? IoStatus::Closed : IoStatus::Failed;
        }
        return IoStatus::Ok; // an empty buffer reads nothing
    }
}

} // namespace qvr
