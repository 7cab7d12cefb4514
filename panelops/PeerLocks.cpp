/*
 * Turns the addresses a TCP host resolved to into lock keys, and holds one TargetLock per key for
 * as long as an operation runs. peerTarget folds every 127.x.x.x address and ::1 into "loopback",
 * and an IPv4-mapped IPv6 address into its IPv4 text, so different spellings of one panel give one
 * key. PeerLocks keeps its flag, the shown name, the held locks and the last refusal under one
 * mutex. enable() must come before admit() locks anything; admit() takes or reuses a lock per key,
 * and disable() drops every held TargetLock.
 */
#include "panelops/PeerLocks.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace qvr {

namespace {

std::string ipv4Text(const in_addr& address)
{
    if ((ntohl(address.s_addr) >> 24) == 127)
        return "loopback";
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

std::string ipv6Text(const in6_addr& address)
{
    if (IN6_IS_ADDR_LOOPBACK(&address))
        return "loopback";
    if (IN6_IS_ADDR_V4MAPPED(&address)) {
        in_addr v4 {};
        std::memcpy(&v4, &address.s6_addr[12], sizeof v4);
        return ipv4Text(v4);
    }
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET6, &address, text, sizeof text);
    return text;
}

} // namespace

std::string hostForDisplay(const std::string& host)
{
    // Brackets only a host that has a colon and is not bracketed already: "::1" gives "[::1]",
    // while "[::1]" and "localhost" stay as they are. An empty host has no colon, so front() is
    // never reached for it.
    return host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
}

std::string peerTarget(const ResolvedAddress& peer)
{
    if (peer.address.ss_family == AF_INET) {
        sockaddr_in a {};
        // The sockaddr_storage is copied into the struct of its family before its fields are read.
        std::memcpy(&a, &peer.address, sizeof a);
        return "tcp " + ipv4Text(a.sin_addr) + ":" + std::to_string(ntohs(a.sin_port));
    }
    if (peer.address.ss_family == AF_INET6) {
        sockaddr_in6 a {};
        std::memcpy(&a, &peer.address, sizeof a);
        return "tcp " + ipv6Text(a.sin6_addr) + ":" + std::to_string(ntohs(a.sin6_port));
    }
    // Any other family still gets its own key, built from the family number.
    return "tcp family-" + std::to_string(peer.address.ss_family);
}

void PeerLocks::enable(const std::string& shownAs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = true;
    m_shownAs = shownAs;
    // Clearing the refusal here makes failure() report only refusals since this enable().
    m_failure.clear();
}

void PeerLocks::disable()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = false;
    // m_failure is left as it is, so the last refusal can still be read after the operation ends.
    m_held.clear();
}

bool PeerLocks::enabled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_enabled;
}

bool PeerLocks::admit(const ResolvedAddress& peer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // While disabled, every peer passes and no lock is taken.
    if (!m_enabled)
        return true;
    const std::string target = peerTarget(peer);
    if (m_held.count(target) != 0)
        return true;
    auto held = std::make_unique<TargetLock>();
    // On refusal the new lock is dropped and the map stays unchanged, so a later admit() of the
    // same peer tries again.
    if (!held->acquire(target, m_shownAs)) {
        m_failure = held->failure();
        return false;
    }
    m_held.emplace(target, std::move(held));
    return true;
}

std::string PeerLocks::failure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

} // namespace qvr
