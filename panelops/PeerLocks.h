#pragma once
// The lock of a panel on TCP, keyed on the addresses its host resolved to and that were tried,
// not on how the host is spelled: "localhost", "localhost.", "127.0.0.1" and "::1" reach the
// same panel, and two operations through two spellings would interleave their requests. The
// link's peer gate asks admit() before each address is tried; every lock taken stays held until
// the operation ends (disable()).
//
// All loopback addresses (127.0.0.0/8 and ::1) count as one peer: a panel listening on both
// families is reached through either. An IPv4 address mapped into IPv6 is its IPv4 address.
// [any thread]: admit() runs on the link's worker, the rest on the operation's thread.
#include "linkcomm/HostResolver.h"
#include "panelops/TargetLock.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qvr {

// An IPv6 address in brackets, so that its port stands apart: "[::1]:10000".
std::string hostForDisplay(const std::string& host);

// "tcp 192.0.2.7:10000", "tcp 2001:db8::7:10000", "tcp loopback:10000".
std::string peerTarget(const ResolvedAddress& peer);

class PeerLocks {
public:
    // From now on admit() locks; `shownAs` names the panel in the refusal ("localhost:10000").
    void enable(const std::string& shownAs);
    // Every lock given back; admit() lets everything through again.
    void disable();
    bool enabled() const;
    // The gate: true when the peer's lock is held by us (taken now or before), false when
    // another operation holds it.
    bool admit(const ResolvedAddress& peer);
    // The refusal of the last admit() that failed; "" when none did since enable().
    std::string failure() const;

private:
    mutable std::mutex m_mutex;
    bool m_enabled = false;
    std::string m_shownAs;
    std::map<std::string, std::unique_ptr<TargetLock>> m_held;
    std::string m_failure;
};

} // namespace qvr
