#include "linkcomm/TcpTransport.h"

#include "linkcomm/FdIo.h"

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

// Fills `storage` from a numeric address; returns the address length, 0 when not numeric.
socklen_t numericAddress(const std::string& text, uint16_t port, sockaddr_storage& storage)
{
    std::memset(&storage, 0, sizeof storage);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    if (::inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        return sizeof(sockaddr_in);
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        return sizeof(sockaddr_in6);
    }
    return 0;
}

} // namespace

bool TcpTransport::connect(
    const std::string& address, uint16_t port, std::chrono::milliseconds limit, const AbortSignal* abort)
{
    close();
    sockaddr_storage storage {};
    const socklen_t length = address.empty() ? 0 : numericAddress(address, port, storage);
    if (length == 0) {
        m_lastError = EINVAL;
        return false;
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_lastError = errno;
        return false;
    }
    const int one = 1;
    // Frames are small and each waits for its reply: send them at once.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&storage), length) != 0 && errno != EINPROGRESS) {
        m_lastError = errno;
        ::close(fd);
        return false;
    }
    short revents = 0;
    const WaitResult w = waitForFd(fd, POLLOUT, Clock::now() + limit, abort, &revents);
    int error = 0;
    socklen_t errorLength = sizeof error;
    if (w != WaitResult::Ready || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0
        || error != 0) {
        m_lastError = w == WaitResult::TimedOut ? ETIMEDOUT : (error != 0 ? error : ECONNABORTED);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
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
