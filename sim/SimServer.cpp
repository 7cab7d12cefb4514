/*
 * Runs one background thread that polls a wake pipe, listening sockets and per-client channels,
 * and passes connections, bytes read, purges and write outcomes to an IChannelHandler. Sources are
 * handed over from any thread through adopt, which starts the thread and pipe on first use and
 * queues the descriptor for the loop. Each pass adopts new sources, polls, dispatches readiness,
 * looks for pty clients, writes due replies and removes closed TCP channels. Each queued write
 * ends in onWritten or, when its channel is dropped, in onLost.
 */
#include "sim/SimServer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvr::sim {

namespace {

// While no client holds the pty open its master reports a hang-up at once; it is then
// looked at again at this interval instead of being polled.
constexpr int kPtyPeerCheckMs = 20;

} // namespace

void Channel::send(std::vector<uint8_t> bytes, uint32_t delayMs, uint64_t replyId, FrameEvent event)
{
    // A write is never due before the one queued ahead of it, which keeps the queue in due order:
    // behind an entry due in 50 ms, a reply with no delay is also due in 50 ms.
    auto due = SteadyClock::now() + std::chrono::milliseconds(delayMs);
    if (!queue.empty())
        due = std::max(due, queue.back().due);
    queue.push_back({due, std::move(bytes), 0, replyId, std::move(event)});
}

void Channel::sendPaced(std::vector<uint8_t> bytes, SteadyClock::time_point due,
    std::chrono::microseconds byteInterval, uint64_t replyId, FrameEvent event)
{
    if (!queue.empty())
        due = std::max(due, queue.back().due);
    // Each byte becomes its own write: three bytes at a 1000 µs interval go out at due plus 1, 2
    // and 3 ms. Only the last byte carries the reply number and event, so onWritten reports the
    // reply once, after its final byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool last = i + 1 == bytes.size();
        const auto at = due + byteInterval * static_cast<long>(i + 1);
        queue.push_back({at, {bytes[i]}, 0, last ? replyId : 0, last ? std::move(event) : FrameEvent {}});
    }
}

SimServer::SimServer(IChannelHandler& handler)
    : m_handler(handler)
{
}

SimServer::~SimServer()
{
    stop();
}

bool SimServer::addListener(int fd)
{
    return adopt({fd, true});
}

bool SimServer::addPty(int fd)
{
    return adopt({fd, false});
}

bool SimServer::adopt(Source source)
{
    std::lock_guard lifecycle(m_lifecycle);
    // The first source starts the loop. If the pipe cannot be made, the source's descriptor is
    // closed, since adopt either queues or closes it.
    if (!m_running) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
            ::close(source.fd);
            return false;
        }
        m_wakeRead = pipeFds[0];
        m_wakeWrite = pipeFds[1];
        m_stop = false;
        m_running = true;
        m_thread = std::thread([this] { run(); });
    }
    {
        std::lock_guard lock(m_sourcesMutex);
        m_newSources.push_back(source);
    }
    // The loop may be blocked in poll, and the wake byte makes it pick up the new source.
    writeWake();
    return true;
}

void SimServer::wake()
{
    std::lock_guard lifecycle(m_lifecycle);
    // This holds the lifecycle lock, so stop cannot close the pipe while the byte is being
    // written.
    writeWake();
}

void SimServer::writeWake()
{
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        // The result is ignored because a full non-blocking pipe is already readable, so the loop
        // wakes regardless.
        [[maybe_unused]] const auto n = ::write(m_wakeWrite, &byte, 1);
    }
}

void SimServer::stop()
{
    std::lock_guard lifecycle(m_lifecycle);
    if (!m_running)
        return;
    m_stop = true;
    writeWake();
    m_thread.join();
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_wakeRead = m_wakeWrite = -1;
    // After join, closeAll has closed the loop's listeners and channels; only sources queued after
    // its last pass remain, and they are closed here. Clearing m_running lets a later adopt start
    // everything again.
    std::lock_guard lock(m_sourcesMutex);
    for (const Source& s : m_newSources)
        ::close(s.fd);
    m_newSources.clear();
    m_running = false;
}

void SimServer::adoptNewSources()
{
    std::lock_guard lock(m_sourcesMutex);
    for (const Source& s : m_newSources) {
        if (s.listener) {
            m_listeners.push_back(s.fd);
            continue;
        }
        auto channel = std::make_unique<Channel>();
        channel->fd = s.fd;
        channel->kind = Channel::Kind::Pty;
        channel->peerPresent = false; // noticed by checkPtyPeer when a client opens it
        m_channels.push_back(std::move(channel));
    }
    m_newSources.clear();
}

void SimServer::run()
{
    while (!m_stop) {
        adoptNewSources();
        std::vector<pollfd> fds;
        std::vector<Channel*> polled;
        buildPollSet(fds, polled);
        // Any poll failure other than an interrupt ends the loop, which then closes everything;
        // after an interrupt every revents is still zero.
        if (::poll(fds.data(), fds.size(), timeoutMs()) < 0 && errno != EINTR)
            break;
        dispatch(fds, polled);
        // Every live channel is flushed on each pass, whether or not poll reported it, because due
        // times are kept by the poll timeout, not by the descriptor.
        for (Channel* ch : liveChannels()) {
            if (ch->kind == Channel::Kind::Pty && !ch->peerPresent)
                checkPtyPeer(*ch);
            flush(*ch);
        }
        // Closed channels are erased only here, so the Channel pointers in polled stay valid
        // throughout dispatch.
        sweepClosed();
    }
    closeAll();
}

// The wake pipe first, then the listeners, then the channels that have a peer (in `polled`).
void SimServer::buildPollSet(std::vector<pollfd>& fds, std::vector<Channel*>& polled) const
{
    // This order fixes the indexes dispatch relies on: the wake pipe is at 0, then the listeners
    // in m_listeners order, then one entry per polled channel.
    fds.push_back({m_wakeRead, POLLIN, 0});
    for (const int fd : m_listeners)
        fds.push_back({fd, POLLIN, 0});
    for (const auto& ch : m_channels) {
        if (ch->closed || !ch->peerPresent)
            continue;
        // POLLOUT is requested only while a write would block; otherwise a writable socket would
        // end every poll at once.
        fds.push_back({ch->fd, static_cast<short>(POLLIN | (ch->blocked ? POLLOUT : 0)), 0});
        polled.push_back(ch.get());
    }
}

void SimServer::dispatch(const std::vector<pollfd>& fds, const std::vector<Channel*>& polled)
{
    if (fds[0].revents) {
        char drain[64];
        // The pipe is drained so that it does not stay readable and spin the loop.
        while (::read(m_wakeRead, drain, sizeof drain) > 0) { }
        m_handler.onWake(liveChannels());
    }
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        if (fds[1 + i].revents & POLLIN)
            acceptAll(m_listeners[i]);
    const std::size_t first = 1 + m_listeners.size();
    for (std::size_t i = 0; i < polled.size(); ++i) {
        const short revents = fds[first + i].revents;
        // An error or hang-up also unblocks the channel, so that the next flush attempts the write
        // and meets the failure.
        if (revents & (POLLOUT | POLLERR | POLLHUP))
            polled[i]->blocked = false;
        // A hang-up or error also triggers a read, where a zero count or an error ends the
        // channel's peer.
        if (revents & (POLLIN | POLLHUP | POLLERR))
            readChannel(*polled[i]);
    }
}

void SimServer::closeAll()
{
    for (const int fd : m_listeners)
        ::close(fd);
    m_listeners.clear();
    for (const auto& ch : m_channels) {
        dropQueue(*ch);
        ::close(ch->fd);
    }
    m_channels.clear();
}

int SimServer::timeoutMs() const
{
    int timeout = -1;
    const auto now = SteadyClock::now();
    for (const auto& ch : m_channels) {
        if (ch->closed)
            continue;
        if (ch->kind == Channel::Kind::Pty && !ch->peerPresent) {
            // Waiting at most kPtyPeerCheckMs lets checkPtyPeer notice a client soon after it
            // opens the slave side.
            timeout = timeout < 0 ? kPtyPeerCheckMs : std::min(timeout, kPtyPeerCheckMs);
            continue;
        }
        // A blocked channel waits for POLLOUT instead of a timeout.
        if (ch->queue.empty() || ch->blocked)
            continue;
        // The wait is rounded up so poll does not return just before the entry is due (2.3 ms left
        // gives 3); entries already due give 0, and the clamp keeps the value within an int.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(ch->queue.front().due - now).count();
        const int ms = static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    return timeout;
}

void SimServer::acceptAll(int listenFd)
{
    for (;;) {
        // Connections are accepted until the non-blocking listener has none pending, and each
        // accepted socket gets its own Channel.
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto channel = std::make_unique<Channel>();
        channel->fd = fd;
        m_channels.push_back(std::move(channel));
        // Channels are held through unique_ptr, so the reference given to the handler stays valid
        // as m_channels grows.
        m_handler.onConnected(*m_channels.back());
    }
}

void SimServer::readChannel(Channel& ch)
{
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(ch.fd, buffer, sizeof buffer);
        if (n > 0) {
            takeRead(ch, {buffer, static_cast<std::size_t>(n)});
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // A zero count means end of file; it and any error other than EAGAIN or EINTR end the
        // peer. A TCP channel is only marked closed here and is swept at the end of the pass.
        if (ch.kind == Channel::Kind::Pty) {
            // EIO: the client closed its side; the pty waits for the next one.
            ch.peerPresent = false;
            dropQueue(ch);
        } else {
            ch.closed = true;
            dropQueue(ch);
        }
        return;
    }
}

void SimServer::takeRead(Channel& ch, std::span<const uint8_t> bytes)
{
    if (ch.kind == Channel::Kind::Tcp) {
        m_handler.onBytes(ch, bytes);
        return;
    }
    // Packet mode: a data packet is a zero byte and the data; anything else is a status byte.
    if (bytes[0] == TIOCPKT_DATA) {
        if (bytes.size() > 1)
            m_handler.onBytes(ch, bytes.subspan(1));
    } else if (bytes[0] & TIOCPKT_FLUSHREAD) {
        m_handler.onPeerPurged(ch);
    }
}

void SimServer::flush(Channel& ch)
{
    const auto now = SteadyClock::now();
    // The loop stops at the first entry not yet due; because the queue is in due order, nothing
    // behind it is due either.
    while (!ch.closed && ch.peerPresent && !ch.blocked && !ch.queue.empty() && ch.queue.front().due <= now) {
        PendingWrite& w = ch.queue.front();
        const uint8_t* data = w.bytes.data() + w.written;
        const std::size_t left = w.bytes.size() - w.written;
        // MSG_NOSIGNAL keeps a vanished TCP peer from raising SIGPIPE, so the failure comes back
        // as a return value instead.
        const ssize_t n = ch.kind == Channel::Kind::Tcp ? ::send(ch.fd, data, left, MSG_NOSIGNAL)
                                                        : ::write(ch.fd, data, left);
        if (n > 0) {
            // A partial write is remembered in written and continued on the next attempt.
            w.written += static_cast<std::size_t>(n);
            if (w.written == w.bytes.size()) {
                m_handler.onWritten(w);
                ch.queue.pop_front();
            }
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The entry stays at the front, with its progress kept, until poll reports POLLOUT.
            ch.blocked = true;
        } else {
            if (ch.kind == Channel::Kind::Pty)
                ch.peerPresent = false;
            else
                ch.closed = true;
            dropQueue(ch);
        }
    }
}

void SimServer::checkPtyPeer(Channel& ch)
{
    pollfd p {ch.fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return;
    // No hang-up means a client has opened the slave side.
    if (!(p.revents & POLLHUP)) {
        ch.peerPresent = true;
        ch.blocked = false;
        m_handler.onConnected(ch);
        return;
    }
    // A client that opened, wrote and closed between two looks left its bytes behind.
    if (p.revents & POLLIN)
        readChannel(ch);
}

void SimServer::dropQueue(Channel& ch)
{
    for (const PendingWrite& w : ch.queue)
        m_handler.onLost(w);
    ch.queue.clear();
    ch.blocked = false;
}

void SimServer::sweepClosed()
{
    for (auto& ch : m_channels)
        if (ch->closed) {
            dropQueue(*ch);
            ::close(ch->fd);
        }
    // Erasing destroys the Channel objects, so pointers from liveChannels are valid only until
    // this point.
    std::erase_if(m_channels, [](const auto& ch) { return ch->closed; });
}

std::vector<Channel*> SimServer::liveChannels()
{
    // This is a snapshot of the channels not yet closed; its pointers stay valid until sweepClosed
    // erases the closed ones.
    std::vector<Channel*> out;
    for (const auto& ch : m_channels)
        if (!ch->closed)
            out.push_back(ch.get());
    return out;
}

} // namespace qvr::sim
