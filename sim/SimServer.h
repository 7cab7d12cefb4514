#pragma once
// The serving loop of the virtual panel: one thread that waits with poll() on the listening
// sockets, the accepted connections, the pseudo-terminal and a wake-up pipe, hands received
// bytes to a handler and writes queued bytes when they are due. It knows nothing of frames.
// A TCP connection is served until its peer closes it (replies still queued for it are lost
// then); a pseudo-terminal for as long as the simulator runs, noticing when a client opens and
// closes the other side.
// [any thread] for start/add/wake/stop; the handler and Channel run on the loop thread only.
#include "linkcomm/Frame.h"
#include "sim/PanelSimulator.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <span>
#include <thread>
#include <vector>

namespace qvr::sim {

using SteadyClock = std::chrono::steady_clock;

// Bytes waiting to go out on a channel.
struct PendingWrite {
    SteadyClock::time_point due;
    std::vector<uint8_t> bytes;
    std::size_t written = 0;
    uint64_t replyId = 0; // 0 for bytes that are no reply (tape-out)
    FrameEvent event; // logged once the bytes are written
};

// One peer: an accepted TCP connection or the pseudo-terminal.
struct Channel {
    enum class Kind { Tcp, Pty };

    int fd = -1;
    Kind kind = Kind::Tcp;
    bool peerPresent = true; // pty: a client holds the other side open
    bool closed = false;
    bool blocked = false; // the last write would block: wait for POLLOUT
    FrameParser parser;
    std::deque<PendingWrite> queue;

    // Queues bytes to be written after delayMs, never before bytes queued earlier.
    void send(std::vector<uint8_t> bytes, uint32_t delayMs, uint64_t replyId, FrameEvent event);
    // The same at `due`, one byte every byteInterval as a line of that rate delivers them; only the
    // last byte carries the reply id and the event (the others have an empty event name).
    void sendPaced(std::vector<uint8_t> bytes, SteadyClock::time_point due,
        std::chrono::microseconds byteInterval, uint64_t replyId, FrameEvent event);
};

class IChannelHandler {
public:
    virtual ~IChannelHandler() = default;
    virtual void onConnected(Channel& channel) = 0; // a TCP peer connected, or a pty client opened
    virtual void onBytes(Channel& channel, std::span<const uint8_t> bytes) = 0;
    virtual void onPeerPurged(Channel& channel) = 0; // a pty client discarded its unread input
    virtual void onWritten(const PendingWrite& write) = 0;
    virtual void onLost(const PendingWrite& write) = 0; // its peer went away first
    virtual void onWake(const std::vector<Channel*>& channels) = 0; // after wake()
};

class SimServer {
public:
    explicit SimServer(IChannelHandler& handler);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Takes ownership of a listening socket or a pty master and serves it, starting the loop
    // thread when it is not running. False (descriptor closed) when the thread cannot start.
    bool addListener(int fd);
    bool addPty(int fd);
    // Makes the loop call the handler's onWake soon.
    void wake();
    // Ends the loop thread and closes every descriptor before it returns.
    void stop();
    bool running() const { return m_running; }

private:
    struct Source {
        int fd;
        bool listener;
    };
    bool adopt(Source source);
    void writeWake(); // with m_lifecycle held
    void run();
    void adoptNewSources();
    void buildPollSet(std::vector<pollfd>& fds, std::vector<Channel*>& polled) const;
    void dispatch(const std::vector<pollfd>& fds, const std::vector<Channel*>& polled);
    void closeAll();
    int timeoutMs() const;
    void acceptAll(int listenFd);
    void readChannel(Channel& channel);
    void takeRead(Channel& channel, std::span<const uint8_t> bytes);
    void flush(Channel& channel);
    void checkPtyPeer(Channel& channel);
    void dropQueue(Channel& channel);
    void sweepClosed();
    std::vector<Channel*> liveChannels();

    IChannelHandler& m_handler;
    std::mutex m_lifecycle; // the thread's start and stop
    std::mutex m_sourcesMutex; // m_newSources, shared with the loop thread
    std::vector<Source> m_newSources;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_running {false};
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    // Loop thread only:
    std::vector<int> m_listeners;
    std::vector<std::unique_ptr<Channel>> m_channels;
};

} // namespace qvr::sim
