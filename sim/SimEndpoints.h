#pragma once
// Opening the two ways in to the virtual panel: a listening TCP socket (loopback unless
// remote access is allowed) and a pseudo-terminal in raw mode. Descriptors are non-blocking
// and close-on-exec; the caller owns them.
// [any thread]
#include <cstdint>
#include <optional>
#include <string>

namespace qvr::sim {

struct TcpListener {
    int fd = -1;
    std::string host; // the dotted address it is bound to
    uint16_t port = 0; // the bound port (chosen by the system when 0 was asked)
};

struct PtyMaster {
    int fd = -1;
    std::string slavePath; // the device a client opens, e.g. /dev/pts/3
};

// True for "localhost" and any address of 127.0.0.0/8.
bool isLoopbackHost(const std::string& host);

// Listens on host:port (an IPv4 address or "localhost"). On failure returns nullopt and puts
// the reason into `error`; a non-loopback host is refused unless allowRemote.
std::optional<TcpListener> openTcpListener(
    const std::string& host, uint16_t port, bool allowRemote, std::string& error);

// Opens a pseudo-terminal pair and sets the slave side raw (8 bits, no echo, no line editing).
// The master is in packet mode (TIOCPKT): every read gives a status byte first.
std::optional<PtyMaster> openPtyMaster(std::string& error);

} // namespace qvr::sim
