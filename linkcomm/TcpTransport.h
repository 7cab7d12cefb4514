#pragma once
// A TCP connection to a panel's Ethernet interface: non-blocking connect with a time limit,
// then bytes through poll() with deadlines.
// [worker] or [UI thread]: one thread at a time.
#include "linkcomm/HostResolver.h"
#include "linkcomm/LinkcommApi.h"
#include "linkcomm/Transport.h"

#include <cstdint>
#include <string>
#include <sys/socket.h>

namespace qvr {

// Why the last connect failed, in terms a user can act on.
struct ConnectFailure {
    enum class Reason {
        None,
        NameNotFound, // the host name is not known to the resolver
        Refused, // the host answered: nothing listens on that port
        NoRoute, // the network cannot reach the host
        TimedOut, // no answer within the connect time-out
        Aborted,
        InUse, // the peer gate refused the address: another operation holds that panel
        Other,
    };
    Reason reason = Reason::None;
    std::string host;
    uint16_t port = 0;
    std::string detail; // one sentence naming the host, the cause and what to check; "" for None
};

class LINKCOMM_API TcpTransport final : public ITransport {
public:
    TcpTransport() = default;
    ~TcpTransport() override { close(); }
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    // Connects to a host: a numeric IPv4 or IPv6 address ("[::1]" too) or a host name, whose
    // addresses are tried in turn within the one time limit. False (nothing left open) when the
    // name is unknown, every address refuses or cannot be reached, the limit passes or the
    // abort is raised; lastConnectFailure() says which.
    bool connect(
        const std::string& host, uint16_t port, std::chrono::milliseconds limit, const AbortSignal* abort);
    const ConnectFailure& lastConnectFailure() const { return m_failure; }
    // Asked before each address is tried (on the connecting thread); a refusal ends the connect
    // with Reason::InUse before anything is sent to that address.
    void setPeerGate(PeerGate gate) { m_gate = std::move(gate); }

    bool isOpen() const override { return m_fd >= 0; }
    void close() override;
    IoStatus write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort) override;
    // Drops bytes that arrived and were not read (a late reply to an earlier request).
    bool flush() override;
    IoStatus read(
        std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort) override;

private:
    // One address; 0 or the errno of the failure (ETIMEDOUT when the deadline passed).
    int connectTo(
        const sockaddr_storage& address, socklen_t length, Deadline deadline, const AbortSignal* abort);
    bool fail(ConnectFailure::Reason reason, const std::string& host, uint16_t port, int error);

    int m_fd = -1;
    ConnectFailure m_failure;
    PeerGate m_gate;
};

} // namespace qvr
