#pragma once
// The link's abort flag, made pollable: raise() sets an atomic flag and wakes every poll()
// that includes fd(), so a waiting exchange sees the abort at once instead of at its next
// time-out. Pacing pauses wait on it too, so an abort never waits out a pause.
// [any thread]: raise() from the UI thread, wait/raised from the worker; clear() only while no
// request runs.
#include <atomic>
#include <chrono>

namespace qvr {

class AbortSignal {
public:
    AbortSignal();
    ~AbortSignal();
    AbortSignal(const AbortSignal&) = delete;
    AbortSignal& operator=(const AbortSignal&) = delete;

    void raise();
    void clear();
    bool raised() const { return m_raised.load(std::memory_order_acquire); }
    // Readable while raised; -1 when the pipe could not be made (waits then fall back to
    // slices of at most 50 ms).
    int fd() const { return m_pipe[0]; }

    // Waits the given time or until raised; true when raised.
    bool waitFor(std::chrono::milliseconds duration) const;
    bool waitUntil(std::chrono::steady_clock::time_point deadline) const;

    // After poll() reported fd() readable: true when raised; otherwise the byte is a stale one
    // left by a raise() that crossed a clear(), and it is drained.
    bool confirmWake() const;

private:
    std::atomic<bool> m_raised {false};
    int m_pipe[2] = {-1, -1};
};

enum class WaitResult { Ready, TimedOut, Aborted, Failed };

// Waits until `fd` reports any of `events` (POLLHUP and POLLERR always count), the deadline
// passes or `abort` (may be null) is raised. `revents` (may be null) receives what fd reported.
WaitResult waitForFd(int fd, short events, std::chrono::steady_clock::time_point deadline,
    const AbortSignal* abort, short* revents = nullptr);

// Milliseconds left until a deadline, as poll() takes them: 0 once passed, rounded up, and at
// most `cap` (-1 = no cap).
int pollTimeoutUntil(std::chrono::steady_clock::time_point deadline, int cap = -1);

} // namespace qvr
