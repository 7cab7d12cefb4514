/*
 * Runs the virtual panel. A SimServer loop thread delivers channel events to Impl, which routes
 * incoming bytes by mode to the RequestPipeline (computer interface) or to the tape-in capture,
 * schedules the tape-out image, and logs frames in FrameLog. Shared state sits behind one mutex,
 * taken by each public accessor and by each callback before it touches that state; the
 * tapeOutRequested flag alone is set by triggerTapeOut without the lock and consumed in onWake.
 * Changes made through the setters apply to the next bytes or frame, and failures are kept as text
 * in lastError.
 */
#include "sim/PanelSimulator.h"

#include "sim/FrameLog.h"
#include "sim/PanelState.h"
#include "sim/RequestPipeline.h"
#include "sim/SimEndpoints.h"
#include "sim/SimServer.h"
#include "sim/StateJson.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace qvr::sim {

// The serving loop's handler: every callback runs on the loop thread and takes the lock that
// the public functions take, so the memory is only ever touched by one thread at a time.
struct PanelSimulator::Impl final : IChannelHandler {
    explicit Impl(PanelSimConfig c);
    ~Impl() override;

    void onConnected(Channel& channel) override;
    void onBytes(Channel& channel, std::span<const uint8_t> bytes) override;
    void onPeerPurged(Channel& channel) override;
    void onWritten(const PendingWrite& write) override;
    void onLost(const PendingWrite& write) override;
    void onWake(const std::vector<Channel*>& channels) override;

    void parseFrames(Channel& channel, std::span<const uint8_t> bytes, uint32_t byteUs);
    // False after answering noise when the pty's client has other line settings than the panel.
    // `byteUs` receives the time one byte of the client's takes on the line.
    bool clientLineMatches(Channel& channel, std::span<const uint8_t> bytes, uint32_t& byteUs);
    void sendOnLine(
        Channel& channel, std::vector<uint8_t> bytes, uint32_t receiveUs, uint64_t replyId, FrameEvent event);
    void captureTapeIn(std::span<const uint8_t> bytes);
    void scheduleTapeOut(Channel& channel, uint32_t delayMs); // replaces one not yet begun
    void setError(std::string text);

    // Mutable so the const accessors can lock it.
    mutable std::mutex mutex;
    PanelSimConfig config;
    PanelState state;
    FrameLog log;
    RequestPipeline pipeline;
    std::string tapeOutImage;
    std::FILE* tapeInFile = nullptr;
    std::string lastError;
    std::atomic<bool> tapeOutRequested {false};
    uint32_t noiseCount = 0; // seeds each burst of noise differently, repeatably
    SimServer server {*this}; // last: stopped and joined before the members above go
};

// A file that cannot be opened does not stop construction; its text is recorded in lastError and
// setup carries on.
PanelSimulator::Impl::Impl(PanelSimConfig c)
    : config(std::move(c))
    , state(config.identity)
    , pipeline(state, log)
{
    // The pipeline gets its own checksum, address and faults, and the setters below update both
    // config and pipeline to keep them equal.
    pipeline.setChecksum(config.checksum);
    pipeline.setAddress(config.address);
    pipeline.setFaults(config.faults);
    log.setKeep(config.keepEvents);
    if (!config.logFile.empty() && !log.openFile(config.logFile))
        setError("cannot create the log file " + config.logFile.string());
    if (!config.tapeInFile.empty() && !(tapeInFile = std::fopen(config.tapeInFile.c_str(), "wb")))
        setError("cannot create the tape-in file " + config.tapeInFile.string());
    // A tape-out file, when given, overwrites the inline image.
    tapeOutImage = config.tapeOutImage;
    if (!config.tapeOutFile.empty()) {
        std::ifstream in(config.tapeOutFile, std::ios::binary);
        if (!in)
            setError("cannot read the tape-out file " + config.tapeOutFile.string());
        tapeOutImage.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

PanelSimulator::Impl::~Impl()
{
    // Stopping the server first joins the loop thread, so no callback can run while the tape-in
    // file is closed.
    server.stop();
    if (tapeInFile)
        std::fclose(tapeInFile);
}

// Only the latest error is kept; callers hold the mutex, except the constructor, which runs before
// serving starts.
void PanelSimulator::Impl::setError(std::string text)
{
    lastError = std::move(text);
}

void PanelSimulator::Impl::onConnected(Channel& channel)
{
    std::lock_guard lock(mutex);
    // A new connection starts parsing from scratch with the current checksum kind.
    channel.parser.reset(pipeline.checksum());
    // In tape-out mode the image is queued at once, to go out after tapeOutDelayMs.
    if (config.mode == PanelMode::TapeOut)
        scheduleTapeOut(channel, config.tapeOutDelayMs);
}

void PanelSimulator::Impl::onBytes(Channel& channel, std::span<const uint8_t> bytes)
{
    std::lock_guard lock(mutex);
    // In tape-out mode incoming bytes are dropped.
    if (config.mode == PanelMode::TapeIn)
        captureTapeIn(bytes);
    else if (config.mode == PanelMode::ComputerInterface) {
        uint32_t byteUs = 0;
        if (clientLineMatches(channel, bytes, byteUs))
            parseFrames(channel, bytes, byteUs);
    }
}

bool PanelSimulator::Impl::clientLineMatches(
    Channel& channel, std::span<const uint8_t> bytes, uint32_t& byteUs)
{
    // TCP channels, and a simulator without a configured line, skip the comparison and leave
    // byteUs at 0.
    if (channel.kind != Channel::Kind::Pty || !config.line)
        return true;
    const std::optional<PanelLine> client = observeClientLine(channel.fd);
    // The bytes were on the line for as long as the client's rate takes to send them.
    byteUs = client ? byteTimeUs(*client) : 0;
    // A client setting that cannot be read counts as a mismatch.
    if (client && *client == *config.line)
        return true;
    // Example: 3 bytes at 9600 8N1 give 3 * 1041 = 3123 us.
    const uint32_t receiveUs = byteUs * static_cast<uint32_t>(bytes.size());
    FrameEvent in;
    in.t = log.now();
    in.dir = "rx";
    in.bytes.assign(bytes.begin(), bytes.end());
    in.event = "line-mismatch";
    log.record(in);
    // The panel's UART makes garbage of what it hears, and what the client hears of the panel
    // is garbage too: a few bytes, about as late as a reply would be.
    channel.parser.reset(pipeline.checksum());
    constexpr std::size_t kNoiseBytes = 3;
    FrameEvent out;
    out.dir = "tx";
    out.event = "noise";
    std::vector<uint8_t> noise = lineNoise(kNoiseBytes, noiseCount++);
    out.bytes = noise;
    // Without line timing the noise goes out after the fault delay alone.
    if (config.lineTiming)
        sendOnLine(channel, std::move(noise), receiveUs, 0, std::move(out));
    else
        channel.send(std::move(noise), config.faults.delayMs, 0, std::move(out));
    return false;
}

// A byte at a time at the panel's rate, starting once the request has finished arriving (it took
// `receiveUs` on the line) and the panel's own turnaround (faults.delayMs) has passed.
void PanelSimulator::Impl::sendOnLine(
    Channel& channel, std::vector<uint8_t> bytes, uint32_t receiveUs, uint64_t replyId, FrameEvent event)
{
    // Example: receiveUs 3123 and delayMs 50 start the first byte about 53 ms from now.
    const auto start = SteadyClock::now() + std::chrono::microseconds(receiveUs)
        + std::chrono::milliseconds(config.faults.delayMs);
    // Pacing uses the panel's configured line; the client's rate only sets the receive time.
    const std::chrono::microseconds byteTime(byteTimeUs(*config.line));
    channel.sendPaced(std::move(bytes), start, byteTime, replyId, std::move(event));
}

void PanelSimulator::Impl::onPeerPurged(Channel& channel)
{
    // The client threw away what it had not read (it does so before the tape-out prompt):
    // the operator presses ENTER once more, after the prompt.
    std::lock_guard lock(mutex);
    if (config.mode == PanelMode::TapeOut && channel.peerPresent)
        scheduleTapeOut(channel, config.tapeOutDelayMs);
}

void PanelSimulator::Impl::parseFrames(Channel& channel, std::span<const uint8_t> bytes, uint32_t byteUs)
{
    // With a line, each frame's reply starts after the frame's own last byte has arrived.
    const bool paced = channel.kind == Channel::Kind::Pty && config.line && config.lineTiming;
    // Kept so that whole minus what is left gives how many bytes had arrived when a frame
    // completed.
    const std::size_t whole = bytes.size();
    while (!bytes.empty()) {
        // A change of checksum kind applies from the next frame on.
        if (channel.parser.state() == FrameParser::State::Hunting)
            channel.parser.reset(pipeline.checksum());
        // feed returns how many bytes it consumed, and the rest starts the next frame in the same
        // loop.
        bytes = bytes.subspan(channel.parser.feed(bytes));
        // Nothing is answered until the parser reports a complete frame.
        if (!channel.parser.complete())
            continue;
        auto reply = pipeline.onFrame(channel.parser.frame(), channel.parser.check());
        // Reset right after each frame so the next one starts clean, even within the same chunk.
        channel.parser.reset(pipeline.checksum());
        // Example at 1041 us per byte: a frame ending at byte 8 of a 12-byte chunk gets 8 * 1041 =
        // 8328 us.
        if (reply && paced)
            sendOnLine(channel, std::move(reply->bytes),
                static_cast<uint32_t>(byteUs * (whole - bytes.size())), reply->id, std::move(reply->event));
        else if (reply)
            channel.send(std::move(reply->bytes), reply->delayMs, reply->id, std::move(reply->event));
    }
}

void PanelSimulator::Impl::captureTapeIn(std::span<const uint8_t> bytes)
{
    // Tape-in data is stored, appended to the file and flushed per chunk, and logged as one rx
    // event.
    state.captureTapeIn(bytes);
    if (tapeInFile) {
        std::fwrite(bytes.data(), 1, bytes.size(), tapeInFile);
        std::fflush(tapeInFile);
    }
    FrameEvent e;
    e.t = log.now();
    e.dir = "rx";
    e.bytes.assign(bytes.begin(), bytes.end());
    e.event = "tape-in";
    log.record(e);
}

void PanelSimulator::Impl::scheduleTapeOut(Channel& channel, uint32_t delayMs)
{
    // A tape-out that has begun writing is left alone, so a retrigger never cuts an image mid-way.
    std::erase_if(
        channel.queue, [](const PendingWrite& w) { return w.written == 0 && w.event.event == "tape-out"; });
    FrameEvent e;
    e.dir = "tx";
    e.event = "tape-out";
    // The image bytes are copied out when scheduled; a later setTapeOutImage affects only the next
    // schedule.
    channel.send({tapeOutImage.begin(), tapeOutImage.end()}, delayMs, 0, std::move(e));
}

void PanelSimulator::Impl::onWritten(const PendingWrite& write)
{
    if (write.event.event.empty())
        return; // a byte of a paced reply before its last
    // The lock is taken only once there is something to log.
    std::lock_guard lock(mutex);
    FrameEvent e = write.event;
    e.t = log.now();
    // Events stored without bytes take the bytes actually written.
    if (e.bytes.empty())
        e.bytes = write.bytes;
    log.record(e);
    // Counted on completion, not when scheduled, so a lost image is not counted.
    if (e.event == "tape-out")
        state.countTapeOut();
}

void PanelSimulator::Impl::onLost(const PendingWrite& write)
{
    std::lock_guard lock(mutex);
    // The pipeline hears of a lost reply even when the write carries no event name; replyId 0
    // marks writes that are no reply.
    if (write.replyId != 0)
        pipeline.onReplyLost(write.replyId);
    if (write.event.event.empty())
        return;
    FrameEvent e = write.event;
    e.t = log.now();
    if (e.bytes.empty())
        e.bytes = write.bytes;
    // The event is logged as "lost" in place of its own name.
    e.event = "lost";
    log.record(e);
}

void PanelSimulator::Impl::onWake(const std::vector<Channel*>& channels)
{
    // exchange clears the flag as it reads it, so one trigger schedules tape-out once however many
    // wakes follow, and wakes without a trigger do nothing.
    if (!tapeOutRequested.exchange(false))
        return;
    std::lock_guard lock(mutex);
    for (Channel* channel : channels) {
        // Only channels with a peer present get the image, sent without delay.
        if (channel->peerPresent)
            scheduleTapeOut(*channel, 0);
    }
}

// ---- PanelSimulator ---------------------------------------------------------------------------

PanelSimulator::PanelSimulator(PanelSimConfig config)
    : m_impl(std::make_unique<Impl>(std::move(config)))
{
}

// Defined here, where Impl is complete, as unique_ptr's deleter needs.
PanelSimulator::~PanelSimulator() = default;

std::optional<uint16_t> PanelSimulator::serveTcp(uint16_t port, const std::string& host, bool allowRemote)
{
    std::string error;
    const auto listener = openTcpListener(host, port, allowRemote, error);
    // A listener that opened but could not be handed to the server gets a fixed text; otherwise
    // the open error is kept.
    if (!listener || !m_impl->server.addListener(listener->fd)) {
        std::lock_guard lock(m_impl->mutex);
        m_impl->setError(listener ? "cannot start the serving thread" : error);
        return std::nullopt;
    }
    return listener->port;
}

std::optional<std::string> PanelSimulator::servePty()
{
    std::string error;
    const auto pty = openPtyMaster(error);
    if (!pty || !m_impl->server.addPty(pty->fd)) {
        std::lock_guard lock(m_impl->mutex);
        m_impl->setError(pty ? "cannot start the serving thread" : error);
        return std::nullopt;
    }
    // Clients open this slave path to talk to the panel.
    return pty->slavePath;
}

void PanelSimulator::stop()
{
    m_impl->server.stop();
}

bool PanelSimulator::serving() const
{
    return m_impl->server.running();
}

std::string PanelSimulator::lastError() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->lastError;
}

void PanelSimulator::setFaults(const FaultPlan& faults)
{
    std::lock_guard lock(m_impl->mutex);
    // Both copies are updated so config() reports what the pipeline uses.
    m_impl->config.faults = faults;
    m_impl->pipeline.setFaults(faults);
}

void PanelSimulator::setMode(PanelMode mode)
{
    std::lock_guard lock(m_impl->mutex);
    // The mode only changes the routing of later bytes; writes already queued are not touched.
    m_impl->config.mode = mode;
}

void PanelSimulator::setChecksum(CHECKSUM_TYPE checksum)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->config.checksum = checksum;
    // The parser picks up the new kind when it next starts hunting, that is from the next frame.
    m_impl->pipeline.setChecksum(checksum);
}

void PanelSimulator::setAddress(uint16_t address)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->config.address = address;
    m_impl->pipeline.setAddress(address);
}

void PanelSimulator::setLine(std::optional<PanelLine> line)
{
    std::lock_guard lock(m_impl->mutex);
    // Read on each incoming chunk, so the next bytes are compared against the new line; nullopt
    // turns the check off.
    m_impl->config.line = line;
}

void PanelSimulator::setTapeOutImage(const std::string& image)
{
    std::lock_guard lock(m_impl->mutex);
    // Used by the next scheduled tape-out.
    m_impl->tapeOutImage = image;
}

void PanelSimulator::triggerTapeOut()
{
    // Set before wake so the loop thread sees it in onWake; no lock is taken here.
    m_impl->tapeOutRequested = true;
    m_impl->server.wake();
}

PanelMemory PanelSimulator::memory() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->state.snapshot();
}

void PanelSimulator::setMemory(const PanelMemory& memory)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->state.restore(memory);
}

void PanelSimulator::clearMemory()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->state.clear();
}

PanelClock PanelSimulator::clock() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->state.clock();
}

std::vector<FrameEvent> PanelSimulator::recentRequests() const
{
    std::lock_guard lock(m_impl->mutex);
    const auto& recent = m_impl->log.recentRequests();
    // Copied into a vector so the caller holds no reference into the locked log.
    return {recent.begin(), recent.end()};
}

PanelSimConfig PanelSimulator::config() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->config;
}

uint64_t PanelSimulator::requestsReceived() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->pipeline.requests();
}

uint64_t PanelSimulator::repliesSent() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->pipeline.replies();
}

std::vector<FrameEvent> PanelSimulator::events() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->log.events();
}

std::string PanelSimulator::stateJson() const
{
    std::lock_guard lock(m_impl->mutex);
    // Counters and snapshot come from the same locked moment.
    const StateCounters counters {m_impl->config.checksum, m_impl->config.address, m_impl->config.mode,
        m_impl->pipeline.requests(), m_impl->pipeline.replies()};
    return stateToJson(m_impl->state.snapshot(), counters);
}

bool PanelSimulator::writeState(const std::filesystem::path& file) const
{
    // stateJson takes the lock itself, so it runs before any lock is taken here.
    const std::string json = stateJson();
    // Written to file.tmp and then renamed, so a reader never sees a half-written state file.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // errno is cleared so a failure without a system error shows no stale reason.
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json;
        out.flush();
        if (!out) {
            const int error = errno;
            std::lock_guard lock(m_impl->mutex);
            m_impl->setError("cannot write " + temporary.string()
                + (error != 0 ? ": " + std::string(std::strerror(error)) : ""));
            return false;
        }
    }
    std::error_code ec;
    // rename replaces an existing target file.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::lock_guard lock(m_impl->mutex);
        m_impl->setError("cannot replace " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

} // namespace qvr::sim
