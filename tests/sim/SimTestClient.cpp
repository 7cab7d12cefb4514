#include "tests/sim/SimTestClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace qvr::test {

SimTestClient::SimTestClient(CHECKSUM_TYPE checksum, uint16_t address)
    : m_checksum(checksum)
    , m_address(address)
{
}

SimTestClient::~SimTestClient()
{
    close();
}

// Any failure closes the socket, so isOpen() is false after a false return.
bool SimTestClient::connectTcp(uint16_t port)
{
    close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        close();
        return false;
    }
    return true;
}

// cfmakeraw turns off echo, line buffering and character translation, so frame bytes pass through
// the pty unchanged.
bool SimTestClient::openPty(const std::string& path)
{
    close();
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t {};
    if (m_fd < 0 || ::tcgetattr(m_fd, &t) != 0) {
        close();
        return false;
    }
    ::cfmakeraw(&t);
    ::tcsetattr(m_fd, TCSANOW, &t);
    return true;
}

// Clearing m_pending keeps bytes from an old connection out of the next frame.
void SimTestClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

// TCIOFLUSH drops both queues, and m_pending goes too, so only bytes sent after this call are
// read.
void SimTestClient::purge()
{
    ::tcflush(m_fd, TCIOFLUSH);
    m_pending.clear();
}

// Returns an empty vector when buildFrame refuses the request; sendRaw then writes nothing.
Bytes SimTestClient::frameBytes(uint8_t code, const Bytes& data) const
{
    Frame f;
    if (!buildFrame(m_address, code, data.data(), data.size(), m_checksum, f))
        return {};
    return {f.wire().begin(), f.wire().end()};
}

// Loops over partial writes and retries after EINTR. A write error, a zero-byte write or a closed
// descriptor gives false.
bool SimTestClient::sendRaw(const Bytes& bytes)
{
    std::size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return m_fd >= 0;
}

// A new parser starts on m_pending, so a frame already buffered is returned without reading.
// feed() reports how many bytes it used; the rest stay pending. A timeout, end of file or closed
// descriptor gives nullopt.
std::optional<Frame> SimTestClient::receive(std::chrono::milliseconds wait)
{
    FrameParser parser(m_checksum);
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const std::size_t used = parser.feed(m_pending);
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
        if (parser.complete())
            return parser.frame();
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p {m_fd, POLLIN, 0};
        if (m_fd < 0 || left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        uint8_t buffer[512];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        m_pending.insert(m_pending.end(), buffer, buffer + n);
    }
}

std::optional<Frame> SimTestClient::exchange(uint8_t code, const Bytes& data, std::chrono::milliseconds wait)
{
    if (!send(code, data))
        return std::nullopt;
    return receive(wait);
}

Bytes SimTestClient::readFor(std::chrono::milliseconds wait, std::size_t enough)
{
    // Buffered bytes come first. With the default enough of SIZE_MAX, it reads until the deadline.
    Bytes out = std::move(m_pending);
    m_pending.clear();
    const auto end = std::chrono::steady_clock::now() + wait;
    while (out.size() < enough) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p {m_fd, POLLIN, 0};
        if (m_fd < 0 || left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        uint8_t buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

// The client closes its connection when it goes out of scope at return.
std::optional<Frame> exchangeOnce(
    uint16_t port, uint8_t code, const Bytes& data, CHECKSUM_TYPE checksum, uint16_t address)
{
    SimTestClient client(checksum, address);
    if (!client.connectTcp(port))
        return std::nullopt;
    return client.exchange(code, data);
}

Bytes dataOf(const Frame& frame)
{
    return {frame.dataSpan().begin(), frame.dataSpan().end()};
}

} // namespace qvr::test
