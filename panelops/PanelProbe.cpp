#include "panelops/PanelProbe.h"

#include "linkcomm/ProtocolCodes.h"
#include "panelops/StatusId.h"

#include <algorithm>

namespace qvr {

namespace {

using std::chrono::milliseconds;

// The kinds the program's settings offer, those with checksum bytes first: a frame without
// checksum bytes "verifies" under none whatever it holds, so none is only taken when its length
// says so.
constexpr CHECKSUM_TYPE kReplyKinds[] = {CHECKSUM_CRC, CHECKSUM_XOR, CHECKSUM_NONE};

bool plausibleReply(const Frame& frame)
{
    if (frame.code() == code::kStatusId)
        return frame.dataLength() == kStatusIdBytes;
    return frame.code() == frame::kRefusalCode && frame.dataLength() == 2;
}

// Reads what arrives until `deadline`, frames into `replies`; false once a byte fell outside a
// frame (noise). `deadline` moves to the quiet gap after each arrival.
class ReplyReader {
public:
    ReplyReader(ITransport& transport, const ProbeTiming& timing, std::chrono::microseconds byteTime,
        IProgressSink& progress, WireObservation& seen)
        : m_transport(transport)
        , m_timing(timing)
        , m_quietGap(timing.quiet + 3 * byteTime)
        , m_progress(progress)
        , m_seen(seen)
        , m_parser(CHECKSUM_NONE)
    {
    }

    ProbeOutcome read(Deadline firstByteBy, uint16_t requestAddress)
    {
        ProbeOutcome out;
        Deadline deadline = firstByteBy;
        bool noise = false;
        for (;;) {
            uint8_t buffer[256];
            std::size_t got = 0;
            const Deadline slice = std::min(deadline, Clock::now() + m_timing.slice);
            const IoStatus status = m_transport.read(buffer, got, slice, nullptr);
            if (m_progress.cancelRequested()) {
                out.kind = ProbeOutcome::Kind::Cancelled;
                return out;
            }
            if (status == IoStatus::TimedOut && Clock::now() < deadline)
                continue;
            if (status == IoStatus::TimedOut)
                break;
            if (status != IoStatus::Ok) {
                out.kind = ProbeOutcome::Kind::LinkFailed;
                return out;
            }
            m_seen.bytesReceived += static_cast<uint32_t>(got);
            noise = take({buffer, got}, requestAddress, out) || noise;
            deadline = Clock::now() + m_quietGap;
        }
        // Bytes that began a frame and never finished it are noise too.
        if (!out.replies.empty())
            out.kind = ProbeOutcome::Kind::Replies;
        else if (noise || m_parser.state() != FrameParser::State::Hunting)
            out.kind = ProbeOutcome::Kind::Noise;
        return out;
    }

private:
    // True when a byte was skipped or a frame made no sense.
    bool take(std::span<const uint8_t> bytes, uint16_t requestAddress, ProbeOutcome& out)
    {
        bool noise = false;
        while (!bytes.empty()) {
            bytes = bytes.subspan(m_parser.feed(bytes));
            noise = noise || m_parser.skipped() > 0;
            if (!m_parser.complete())
                continue;
            Frame frame = m_parser.frame();
            m_parser.reset(CHECKSUM_NONE);
            const auto kind = replyChecksumKind(frame);
            if (!kind) {
                ++m_seen.frames;
                ++m_seen.badChecksumFrames;
                noise = true;
                continue;
            }
            frame.checksumType = *kind;
            m_seen.noteFrame(frame, requestAddress);
            out.replies.push_back({frame, *kind});
        }
        return noise;
    }

    ITransport& m_transport;
    const ProbeTiming& m_timing;
    std::chrono::microseconds m_quietGap;
    IProgressSink& m_progress;
    WireObservation& m_seen;
    FrameParser m_parser;
};

} // namespace

std::optional<CHECKSUM_TYPE> replyChecksumKind(const Frame& frame)
{
    for (const CHECKSUM_TYPE kind : kReplyKinds) {
        Frame as = frame;
        as.checksumType = kind;
        if (frameChecksumOk(as) && plausibleReply(as))
            return kind;
    }
    return std::nullopt;
}

Frame statusIdRequest(uint16_t address, CHECKSUM_TYPE kind)
{
    Frame frame;
    buildFrame(address, code::kStatusId, nullptr, 0, kind, frame);
    return frame;
}

ProbeOutcome probeWire(ITransport& transport, std::span<const Frame> requests,
    std::chrono::microseconds byteTime, const ProbeTiming& timing, IProgressSink& progress,
    WireObservation& seen)
{
    std::vector<uint8_t> bytes;
    for (const Frame& request : requests)
        bytes.insert(bytes.end(), request.wire().begin(), request.wire().end());
    ProbeOutcome out;
    if (bytes.empty())
        return out;
    // Whatever is still on its way from an earlier probe is not a reply to this one.
    transport.flush();
    ++seen.attempts;
    const auto onLine = byteTime * static_cast<long>(bytes.size());
    if (transport.write(bytes, Clock::now() + onLine + milliseconds(1000), nullptr) != IoStatus::Ok) {
        out.kind = ProbeOutcome::Kind::LinkFailed;
        return out;
    }
    const Deadline firstByteBy = Clock::now() + onLine + timing.firstByte + 2 * byteTime;
    ReplyReader reader(transport, timing, byteTime, progress, seen);
    return reader.read(firstByteBy, requests.front().address());
}

} // namespace qvr
