#pragma once
// A lock per panel target - a serial device, or a host and TCP port - in the user's runtime
// folder, held for the whole of a panel operation. Two operations on the same panel from this
// computer (two qvrctl runs, or qvrctl beside the window) would otherwise interleave their
// requests, and both would report success while the panel holds a mix or only the second
// project. The lock is an advisory flock() on a file named after the target: the system drops
// it when the holder exits, however it exits, so a crash never leaves a panel locked.
// [UI thread]: one lock per link.
#include <filesystem>
#include <string>

namespace qvr {

// $XDG_RUNTIME_DIR, or a folder of this user's own under the temporary folder.
std::filesystem::path runtimeFolder();

class TargetLock {
public:
    TargetLock() = default;
    ~TargetLock() { release(); }
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;

    // Takes the lock of `target` ("tcp 127.0.0.1:10000", "serial /dev/ttyUSB0"). False when
    // another operation holds it - in another process or in this one (failure() then says so,
    // naming the panel as `shownAs`, by default the target without its kind, and the holder's
    // process); a lock file that cannot be made at all does not stop the operation.
    bool acquire(const std::string& target, const std::string& shownAs = {});
    void release();
    // The target whose lock is held; empty when none is.
    const std::string& target() const { return m_target; }
    const std::string& failure() const { return m_failure; }

private:
    int m_fd = -1;
    std::string m_target;
    std::string m_failure;
};

// The target of a serial device, named by its real path so that every alias of one port (a
// /dev/serial/by-id link) shares its lock.
std::string serialTarget(const std::string& device);
// A TCP target as set (host as spelled); the lock itself is taken on what the host resolves to
// (PeerLocks).
std::string tcpTarget(const std::string& host, uint16_t port);

} // namespace qvr
