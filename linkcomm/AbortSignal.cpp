/*
 * Lets one thread raise an abort that other threads' waits notice at once. raise sets an atomic
 * flag and writes a byte to a self-pipe, whose read end the waits poll next to their own
 * descriptor. clear resets the flag and drains the pipe so later polls do not wake early. Without
 * a pipe, waits poll in 50 ms slices and check the flag each time. pollTimeoutUntil turns a
 * steady-clock deadline into a poll timeout, rounded up to whole milliseconds.
 */
#include "linkcomm/AbortSignal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace qvr {

namespace {
// Without a wake-up descriptor a wait still notices the abort within this time.
constexpr int kFallbackSliceMs = 50;
} // namespace

AbortSignal::AbortSignal()
{
    if (::pipe(m_pipe) != 0) {
        // Both ends at -1 is what every method takes as "no wake-up descriptor".
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    // Non-blocking, so raise never blocks on a full pipe and the drain loops stop once it is
    // empty; close-on-exec keeps child processes from inheriting the pipe.
    for (int fd : m_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

AbortSignal::~AbortSignal()
{
    for (int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

void AbortSignal::raise()
{
    m_raised.store(true, std::memory_order_release);
    if (m_pipe[1] >= 0) {
        const char byte = 1;
        // A full pipe already wakes every poll: the result does not matter.
        [[maybe_unused]] ssize_t n = ::write(m_pipe[1], &byte, 1);
    }
}

void AbortSignal::clear()
{
    m_raised.store(false, std::memory_order_release);
    if (m_pipe[0] < 0)
        return;
    char drain[64];
    while (::read(m_pipe[0], drain, sizeof drain) > 0) { }
}

bool AbortSignal::confirmWake() const
{
    // Drains the pipe before checking the flag again. A byte left over with the flag clear returns
    // false, and the wait goes on.
    if (raised())
        return true;
    char drain[64];
    while (m_pipe[0] >= 0 && ::read(m_pipe[0], drain, sizeof drain) > 0) { }
    return raised();
}

bool AbortSignal::waitFor(std::chrono::milliseconds duration) const
{
    return waitUntil(std::chrono::steady_clock::now() + duration);
}

bool AbortSignal::waitUntil(std::chrono::steady_clock::time_point deadline) const
{
    while (!raised()) {
        const int timeout = pollTimeoutUntil(deadline, m_pipe[0] < 0 ? kFallbackSliceMs : -1);
        if (timeout == 0)
            return false;
        pollfd p {m_pipe[0], POLLIN, 0};
        // With no pipe, poll gets no descriptors and just sleeps for at most one 50 ms slice.
        const int n = ::poll(&p, m_pipe[0] < 0 ? 0 : 1, timeout);
        // EINTR goes round the loop again; any other error ends the wait with the current flag.
        if (n < 0 && errno != EINTR)
            return raised();
        if (n > 0 && confirmWake())
            return true;
    }
    return true;
}

WaitResult waitForFd(int fd, short events, std::chrono::steady_clock::time_point deadline,
    const AbortSignal* abort, short* revents)
{
    const bool withAbort = abort != nullptr && abort->fd() >= 0;
    for (;;) {
        if (abort != nullptr && abort->raised())
            return WaitResult::Aborted;
        pollfd p[2] = {{fd, events, 0}, {withAbort ? abort->fd() : -1, POLLIN, 0}};
        const int cap = (abort != nullptr && !withAbort) ? kFallbackSliceMs : -1;
        const int timeout = pollTimeoutUntil(deadline, cap);
        const int n = ::poll(p, withAbort ? 2 : 1, timeout);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return WaitResult::Failed;
        }
        // The abort is checked before the descriptor, so an abort wins when both are ready at
        // once.
        if (withAbort && (p[1].revents & POLLIN) && abort->confirmWake())
            return WaitResult::Aborted;
        if (p[0].revents != 0) {
            if (revents != nullptr)
                *revents = p[0].revents;
            // POLLERR or POLLHUP still count as Ready, with the bits handed back in revents.
            return (p[0].revents & POLLNVAL) ? WaitResult::Failed : WaitResult::Ready;
        }
        if (n == 0 && timeout == 0)
            return WaitResult::TimedOut;
        // A capped slice can run out before the deadline, so the deadline is checked again.
        if (n == 0 && pollTimeoutUntil(deadline) == 0)
            return WaitResult::TimedOut;
    }
}

int pollTimeoutUntil(std::chrono::steady_clock::time_point deadline, int cap)
{
    using namespace std::chrono;
    const auto left = deadline - steady_clock::now();
    if (left <= steady_clock::duration::zero())
        return 0;
    // More than a day left gives the cap, or one day; the callers' loops work out the rest later.
    if (left > hours(24))
        return cap >= 0 ? cap : 24 * 3600 * 1000;
    // Adding 1 ms less 1 ns rounds up, so poll never wakes early: 2.3 ms left gives 3, exactly 2
    // ms gives 2.
    const auto ms = duration_cast<milliseconds>(left + milliseconds(1) - nanoseconds(1)).count();
    const long long bounded = ms > 0x7FFFFFFF ? 0x7FFFFFFF : ms;
    if (cap >= 0 && bounded > cap)
        return cap;
    return static_cast<int>(bounded);
}

} // namespace qvr
