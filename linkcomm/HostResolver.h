#pragma once
// Host names of panels to socket addresses: numeric IPv4 and IPv6 addresses at once, names
// through the system's resolver (getaddrinfo) on a thread of its own, so that the wait keeps
// the caller's deadline and abort even when a name server does not answer.
// [any thread]
#include "linkcomm/AbortSignal.h"
#include "linkcomm/LinkcommApi.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace qvr {

struct ResolvedAddress {
    sockaddr_storage address {};
    socklen_t length = 0;
};

struct ResolveResult {
    enum class Outcome { Ok, NotFound, TimedOut, Aborted, Failed };
    Outcome outcome = Outcome::Failed;
    std::vector<ResolvedAddress> addresses; // Ok: every address of the name, in the resolver's order
    std::string error; // otherwise: the resolver's words
};

// Asked before a connection to one address of a host is tried: false refuses that address. The
// program uses it to lock the panel on what a name resolves to, whatever its spelling.
using PeerGate = std::function<bool(const ResolvedAddress& peer)>;

// "[::1]" and "::1" are the same host; brackets are dropped.
LINKCOMM_API std::string unbracketedHost(const std::string& host);

// The addresses of `host` for a TCP connection to `port`, IPv4 and IPv6.
LINKCOMM_API ResolveResult resolveHost(const std::string& host, uint16_t port,
    std::chrono::steady_clock::time_point deadline, const AbortSignal* abort);

} // namespace qvr
