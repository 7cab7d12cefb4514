#pragma once
// A TCP connection to a panel's Ethernet interface: non-blocking connect with a time limit,
// then bytes through poll() with deadlines.
// [worker] or [UI thread]: one thread at a time.
#include "linkcomm/Transport.h"

#include <cstdint>
#include <string>

namespace qvr {

class TcpTransport final : public ITransport {
public:
    TcpTransport() = default;
    ~TcpTransport() override { close(); }
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    // Connects to a numeric IPv4 or IPv6 address. False (nothing left open) when the address is
    // empty or not numeric, the connection is refused, the limit passes or the abort is raised.
    bool connect(
        const std::string& address, uint16_t port, std::chrono::milliseconds limit, const AbortSignal* abort);

    bool isOpen() const override { return m_fd >= 0; }
    void close() override;
    IoStatus write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort) override;
    // Drops bytes that arrived and were not read (a late reply to an earlier request).
    bool flush() override;
    IoStatus read(
        std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort) override;

private:
    int m_fd = -1;
};

} // namespace qvr
