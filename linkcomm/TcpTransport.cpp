/*
 * Opens a TCP link by resolving the host, then trying each address with a non-blocking connect
 * that waits for writability and reads SO_ERROR, all within one deadline. A failure becomes a
 * ConnectFailure with a reason and a sentence for the user. After that, reads and writes go
 * through the shared descriptor helpers with m_fd and m_lastError, and flush() discards any bytes
 * already queued.
 */
#include "linkcomm/TcpTransport.h"

#include "base/SystemError.h"

#include "linkcomm/FdIo.h"
#include "linkcomm/HostResolver.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvr {

namespace {

// Maps a connect errno to a reason; unlisted errors become Other, whose detail carries the
// system's error text.
ConnectFailure::Reason reasonFor(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return ConnectFailure::Reason::Refused;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
        return ConnectFailure::Reason::NoRoute;
    case ETIMEDOUT:
        return ConnectFailure::Reason::TimedOut;
    case ECANCELED:
        return ConnectFailure::Reason::Aborted;
    default:
        return ConnectFailure::Reason::Other;
    }
}

std::string failureDetail(ConnectFailure::Reason reason, const std::string& host, uint16_t port, int error)
{
    const std::string where = host + " port " + std::to_string(port);
    switch (reason) {
    case ConnectFailure::Reason::NameNotFound:
        return "The host name \"" + host
            + "\" was not found: check its spelling, or give the panel's IP address.";
    case ConnectFailure::Reason::Refused:
        return "The connection to " + where
            + " was refused: nothing accepts connections on that port (check the port number, and that the "
              "panel's Ethernet interface is on).";
    case ConnectFailure::Reason::NoRoute:
        return "There is no route to " + host
            + ": check the network cable and that the computer's address is in the panel's network.";
    case ConnectFailure::Reason::TimedOut:
        return "Connecting to " + where
            + " timed out: no answer from that address (check the address, and that the panel is on and "
              "connected).";
    case ConnectFailure::Reason::InUse:
        return "The panel at " + where + " is in use by another operation on this computer.";
    // An abort, or no failure at all, gets no sentence: the detail stays empty.
    case ConnectFailure::Reason::Aborted:
    case ConnectFailure::Reason::None:
        return {};
    case ConnectFailure::Reason::Other:
        break;
    }
    return "Connecting to " + where + " failed: " + systemErrorText(error) + ".";
}

} // namespace

// Records both the errno and the described failure and returns false, so every failing path of
// connect() can end with return fail(...).
bool TcpTransport::fail(ConnectFailure::Reason reason, const std::string& host, uint16_t port, int error)
{
    m_lastError = error;
    m_failure = {reason, host, port, failureDetail(reason, host, port, error)};
    return false;
}

int TcpTransport::connectTo(
    const sockaddr_storage& address, socklen_t length, Deadline deadline, const AbortSignal* abort)
{
    // Non-blocking from the start, so connect() returns at once with EINPROGRESS and the wait
    // below honours the deadline and the abort.
    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int one = 1;
    // Frames are small and each waits for its reply: send them at once.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 && errno != EINPROGRESS) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    short revents = 0;
    const WaitResult w = waitForFd(fd, POLLOUT, deadline, abort, &revents);
    int error = 0;
    socklen_t errorLength = sizeof error;
    // A ready descriptor only means the attempt finished; SO_ERROR holds whether it succeeded. The
    // descriptor is closed on every failure, so nothing stays open.
    if (w != WaitResult::Ready || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0
        || error != 0) {
        ::close(fd);
        if (w == WaitResult::Aborted)
            return ECANCELED;
        // ECONNABORTED covers a finished wait where no error could be read, such as a failing
        // getsockopt.
        return w == WaitResult::TimedOut ? ETIMEDOUT : (error != 0 ? error : ECONNABORTED);
    }
    m_fd = fd;
    return 0;
}

bool TcpTransport::connect(
    const std::string& host, uint16_t port, std::chrono::milliseconds limit, const AbortSignal* abort)
{
    // Any earlier connection is closed and the last failure cleared, so a failed connect leaves
    // nothing open and a stale reason is never reported.
    close();
    m_failure = {};
    // One deadline is shared by name resolution and every address attempt.
    const Deadline deadline = Clock::now() + limit;
    const ResolveResult resolved = resolveHost(host, port, deadline, abort);
    switch (resolved.outcome) {
    case ResolveResult::Outcome::Ok:
        break;
    case ResolveResult::Outcome::NotFound:
        return fail(ConnectFailure::Reason::NameNotFound, host, port, EINVAL);
    case ResolveResult::Outcome::TimedOut:
        return fail(ConnectFailure::Reason::TimedOut, host, port, ETIMEDOUT);
    case ResolveResult::Outcome::Aborted:
        return fail(ConnectFailure::Reason::Aborted, host, port, ECANCELED);
    case ResolveResult::Outcome::Failed:
        // A lookup failure keeps the resolver's own text instead of a sentence from failureDetail.
        m_lastError = EINVAL;
        m_failure = {ConnectFailure::Reason::Other, host, port,
            "The host name \"" + host + "\" could not be looked up: " + resolved.error + "."};
        return false;
    }
    // Each address in turn, within the one limit; the most telling failure is kept (a refusal
    // or a missing route says more than a time-out of a later address).
    int error = ETIMEDOUT;
    // With no addresses the loop is skipped and the result is a time-out.
    for (const ResolvedAddress& a : resolved.addresses) {
        // A gate refusal ends the whole connect at once; later addresses are not tried.
        if (m_gate && !m_gate(a))
            return fail(ConnectFailure::Reason::InUse, host, port, EBUSY);
        const int e = connectTo(a.address, a.length, deadline, abort);
        if (e == 0)
            return true;
        if (e == ECANCELED)
            return fail(ConnectFailure::Reason::Aborted, host, port, e);
        // ETIMEDOUT is replaced by any error but never replaces another one: addresses failing
        // with ECONNREFUSED then ETIMEDOUT report Refused, while ETIMEDOUT then EHOSTUNREACH
        // reports NoRoute.
        if (error == ETIMEDOUT || e != ETIMEDOUT)
            error = e;
        if (Clock::now() >= deadline)
            break;
    }
    return fail(reasonFor(error), host, port, error);
}

void TcpTransport::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

IoStatus TcpTransport::write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort)
{
    return writeAllToFd(m_fd, bytes, deadline, abort, m_lastError, true);
}

bool TcpTransport::flush()
{
    if (m_fd < 0)
        return false;
    uint8_t drain[512];
    for (;;) {
        // MSG_DONTWAIT reads without blocking, so the loop drains only what is already queued.
        const ssize_t n = ::recv(m_fd, drain, sizeof drain, MSG_DONTWAIT);
        if (n > 0)
            continue;
        // Nothing queued (EAGAIN) is the normal end; a closed peer shows up at the next read.
        return n == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

IoStatus TcpTransport::read(
    std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort)
{
    return readSomeFromFd(m_fd, buffer, got, deadline, abort, m_lastError);
}

} // namespace qvr
