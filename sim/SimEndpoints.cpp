/*
 * Turns a host text and port into a bound, listening, non-blocking TCP socket, and opens a
 * pseudo-terminal whose slave side is raw and whose master is in packet mode. parseHost accepts
 * dotted IPv4, IPv6 with or without brackets, and "localhost", and both the loopback check and the
 * listener go through it. Each opener reports failure by returning nullopt with an errno-based
 * message, after closing any descriptor it had opened. On success the descriptor passes to the
 * caller.
 */
#include "sim/SimEndpoints.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace qvr::sim {

namespace {

std::string systemError(const std::string& what)
{
    // This reads errno, so it must be called right after the failing system call, before anything
    // else can change it.
    return what + ": " + std::strerror(errno);
}

// "127.0.0.1", "localhost", "::1" or "[::1]" as a socket address (port not set yet).
std::optional<sockaddr_storage> parseHost(const std::string& host)
{
    sockaddr_storage storage {};
    // IPv4 is tried first; brackets are stripped only for the IPv6 attempt, so "[::1]" parses as
    // well as "::1".
    const std::string text = host == "localhost" ? "127.0.0.1" : host;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        return storage;
    }
    const bool bracketed = text.size() > 2 && text.front() == '[' && text.back() == ']';
    const std::string v6text = bracketed ? text.substr(1, text.size() - 2) : text;
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET6, v6text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        return storage;
    }
    return std::nullopt;
}

} // namespace

bool isLoopbackHost(const std::string& host)
{
    const auto addr = parseHost(host);
    if (!addr)
        return false;
    if (addr->ss_family == AF_INET6)
        return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(&*addr)->sin6_addr);
    return (ntohl(reinterpret_cast<const sockaddr_in*>(&*addr)->sin_addr.s_addr) >> 24) == 127;
}

std::optional<TcpListener> openTcpListener(
    const std::string& host, uint16_t port, bool allowRemote, std::string& error)
{
    auto addr = parseHost(host);
    if (!addr) {
        error = "not an IPv4 or IPv6 address: " + host;
        return std::nullopt;
    }
    // The host is checked as text before any socket exists, so a refusal leaves nothing to close.
    if (!allowRemote && !isLoopbackHost(host)) {
        error = "refusing the non-loopback address " + host + " (use --allow-remote)";
        return std::nullopt;
    }
    const bool v6 = addr->ss_family == AF_INET6;
    const int fd = ::socket(addr->ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = systemError("socket");
        return std::nullopt;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port is filled in only now, in network byte order, into the address that parseHost left
    // with port zero.
    if (v6)
        reinterpret_cast<sockaddr_in6*>(&*addr)->sin6_port = htons(port);
    else
        reinterpret_cast<sockaddr_in*>(&*addr)->sin_port = htons(port);
    socklen_t length = v6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    // getsockname writes the address actually bound back into addr, so a requested port 0 comes
    // back as the port the system chose, and "localhost" is reported as 127.0.0.1.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&*addr), length) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&*addr), &length) != 0) {
        error = systemError("cannot listen on " + host + ":" + std::to_string(port));
        ::close(fd);
        return std::nullopt;
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (v6) {
        const auto* sa = reinterpret_cast<const sockaddr_in6*>(&*addr);
        inet_ntop(AF_INET6, &sa->sin6_addr, text, sizeof text);
        return TcpListener {fd, text, ntohs(sa->sin6_port)};
    }
    const auto* sa = reinterpret_cast<const sockaddr_in*>(&*addr);
    inet_ntop(AF_INET, &sa->sin_addr, text, sizeof text);
    return TcpListener {fd, text, ntohs(sa->sin_port)};
}

std::optional<PtyMaster> openPtyMaster(std::string& error)
{
    // The master is non-blocking and close-on-exec from the start; O_NOCTTY keeps the
    // pseudo-terminal from becoming this process's controlling terminal.
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
        error = systemError("cannot open a pseudo-terminal");
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    // The slave keeps its settings while the master stays open: set them raw once, so that
    // no byte is echoed or held back before the client sets its own.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t {};
    if (slave < 0 || ::tcgetattr(slave, &t) != 0) {
        error = systemError(std::string("cannot set up ") + name);
        if (slave >= 0)
            ::close(slave);
        ::close(fd);
        return std::nullopt;
    }
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    ::close(slave);
    // Packet mode: each read starts with a status byte, which tells when the client purges
    // its input (the tape-out capture does that before it waits for the stream).
    const int on = 1;
    // If packet mode cannot be set, the pty is closed rather than returned, because
    // SimServer::takeRead treats the first byte of every pty read as a status byte.
    if (::ioctl(fd, TIOCPKT, &on) != 0) {
        error = systemError("cannot set packet mode on the pseudo-terminal");
        ::close(fd);
        return std::nullopt;
    }
    return PtyMaster {fd, name};
}

} // namespace qvr::sim
