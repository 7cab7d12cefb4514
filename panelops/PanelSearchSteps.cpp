/*
 * Carries out the probes of the panel search over any ITransport. SearchSteps writes into the
 * caller's PanelSearchResult: probe counts each request burst and turns a cancel or a failed link
 * into the result's end, report appends a found combination and sets Found, and finish fills the
 * detail when nothing was found. Replies become a Learned address and checksum kind, which confirm
 * turns into a report, asking again unless the reply already carried an identity for the address
 * asked. TcpSteps adapts a TCP connection to the transport, reconnecting and pausing around each
 * write under compatible pacing.
 */
#include "panelops/PanelSearchSteps.h"

#include "linkcomm/ProtocolCodes.h"

#include <algorithm>
#include <thread>

namespace qvr {

namespace {

using End = PanelSearchResult::End;

// 0:0 reaches every panel; unit 0 of a group every unit of that group.
constexpr uint16_t kEveryPanel = 0x0000;
// Groups take the top four bits of an address, so there are 16 of them.
constexpr uint8_t kGroups = 16;

} // namespace

SerialLineSettings serialLineOf(const LinkLineRecord& line)
{
    SerialLineSettings s;
    s.baudRate = GetBaudRateFromBaudEnum(line.baud);
    s.byteSize = GetDataBitsFromDataEnum(line.dataBits);
    s.parity = GetParityFromParityEnum(line.parity);
    s.stopBits = GetStopBitsFromStopEnum(line.stop);
    return s;
}

std::chrono::microseconds byteTimeOf(const LinkLineRecord& line)
{
    const SerialLineSettings s = serialLineOf(line);
    // The count is a start bit, the data bits, one parity bit if any, and one or two stop bits. At
    // 9600 baud with 8 data bits, no parity and one stop bit, that is 10 bits, and 10 x 1,000,000
    // / 9600 gives 1041 microseconds after integer division.
    const uint32_t bits
        = 1 + s.byteSize + (s.parity != kParityNone ? 1 : 0) + (s.stopBits != kStopBitsOne ? 2 : 1);
    return std::chrono::microseconds(bits * 1'000'000 / s.baudRate);
}

const char* pacingWord(EthernetPacing pacing)
{
    return pacing == EthernetPacing::Fast ? "fast" : "compatible";
}

// ---- TcpSteps --------------------------------------------------------------------------------

TcpSteps::TcpSteps(TcpTransport& connection, const PanelSearchPlan& plan, const PanelSearchTiming& timing,
    IProgressSink& progress, PanelSearchResult& result)
    : m_connection(connection)
    , m_plan(plan)
    , m_timing(timing)
    , m_progress(progress)
    , m_result(result)
{
}

void TcpSteps::setPacing(EthernetPacing pacing)
{
    // Changing pacing drops the open connection, so the next write connects under the new pacing.
    if (pacing != m_pacing)
        m_connection.close();
    m_pacing = pacing;
}

bool TcpSteps::pause(std::chrono::milliseconds pause)
{
    const Deadline end = Clock::now() + pause;
    while (Clock::now() < end) {
        if (m_progress.cancelRequested())
            return false;
        // Sleeps at most one probe slice at a time, so Cancel is noticed within a slice.
        std::this_thread::sleep_for(std::min<Clock::duration>(m_timing.probe.slice, end - Clock::now()));
    }
    return !m_progress.cancelRequested();
}

IoStatus TcpSteps::write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort)
{
    const bool compatible = m_pacing == EthernetPacing::Compatible;
    if (compatible)
        m_connection.close();
    if (!m_connection.isOpen()
        && !m_connection.connect(m_plan.host, m_plan.tcpPort, m_timing.connectLimit, abort)) {
        // The connect failure's reason is kept in the result for the caller to show.
        m_result.detail = m_connection.lastConnectFailure().detail;
        return IoStatus::Failed;
    }
    if (compatible && !pause(m_timing.ethernetPause))
        return IoStatus::Aborted;
    const IoStatus status = m_connection.write(bytes, deadline + m_timing.ethernetPause, abort);
    if (status == IoStatus::Ok && compatible && !pause(m_timing.ethernetPause))
        return IoStatus::Aborted;
    return status;
}

bool TcpSteps::flush()
{
    // With no open connection there is nothing to flush, which counts as success.
    return !m_connection.isOpen() || m_connection.flush();
}

IoStatus TcpSteps::read(
    std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort)
{
    return m_connection.read(buffer, got, deadline, abort);
}

// ---- SearchSteps -----------------------------------------------------------------------------

SearchSteps::SearchSteps(ITransport& wire, const PanelSearchPlan& plan, const PanelSearchTiming& timing,
    IProgressSink& progress, PanelSearchResult& result)
    : m_wire(wire)
    , m_plan(plan)
    , m_timing(timing)
    , m_progress(progress)
    , m_result(result)
{
}

uint16_t SearchSteps::address() const
{
    return m_plan.address.value_or(m_plan.configuredAddress);
}

std::vector<CHECKSUM_TYPE> SearchSteps::kinds() const
{
    // The configured kind comes first, then the rest in the order CRC, XOR, none, without
    // repeating it: a configured XOR gives XOR, CRC, none.
    std::vector<CHECKSUM_TYPE> out {static_cast<CHECKSUM_TYPE>(m_plan.line.checksum)};
    for (const CHECKSUM_TYPE kind : {CHECKSUM_CRC, CHECKSUM_XOR, CHECKSUM_NONE})
        if (kind != out.front())
            out.push_back(kind);
    return out;
}

bool SearchSteps::stopped() const
{
    return m_result.end == End::Cancelled || m_result.end == End::Failed;
}

ProbeOutcome SearchSteps::probe(const std::vector<Frame>& requests)
{
    ++m_result.probes;
    ProbeOutcome outcome = probeWire(m_wire, requests, m_byteTime, m_timing.probe, m_progress, m_seen);
    // A Cancel asked after the probe itself finished still ends the search as Cancelled.
    if (outcome.kind == ProbeOutcome::Kind::Cancelled || m_progress.cancelRequested()) {
        m_result.end = End::Cancelled;
        outcome.kind = ProbeOutcome::Kind::Cancelled;
    } else if (outcome.kind == ProbeOutcome::Kind::LinkFailed) {
        m_result.end = End::Failed;
        // An earlier reason, such as a TCP connect failure, is kept.
        if (m_result.detail.empty())
            m_result.detail = "The link failed during the search; check the port or the connection.";
    }
    return outcome;
}

std::optional<Learned> SearchSteps::learnedFrom(const ProbeOutcome& outcome, uint16_t asked) const
{
    std::optional<Learned> best;
    for (const ProbeReply& reply : outcome.replies) {
        if (reply.frame.code() != code::kStatusId)
            continue; // a refusal: the link works, but it tells no identity
        Learned learned {reply.frame.address(), reply.kind, std::nullopt};
        // A reply from the very address asked wins at once and carries the decoded identity.
        // Otherwise the first status ID reply is kept, without an identity, for confirm to ask
        // again.
        if (learned.address == asked) {
            learned.identity = StatusId::decode(reply.frame.dataSpan().first<kStatusIdBytes>());
            return learned;
        }
        if (!best)
            best = learned;
    }
    return best;
}

void SearchSteps::report(
    const FoundPanel& base, const Learned& learned, const StatusId& identity, const FoundFn& onFound)
{
    FoundPanel found = base;
    found.line.checksum = learned.kind;
    found.address = learned.address;
    found.identity = identity;
    m_result.found.push_back(found);
    m_result.end = End::Found;
    if (onFound)
        onFound(found);
}

bool SearchSteps::confirm(const FoundPanel& base, const Learned& learned, const FoundFn& onFound, bool reuse)
{
    if (reuse && learned.identity) {
        report(base, learned, *learned.identity, onFound);
        return true;
    }
    const ProbeOutcome outcome = probe({statusIdRequest(learned.address, learned.kind)});
    const auto answer = learnedFrom(outcome, learned.address);
    // The reply must come from the learned address and carry an identity, or nothing is reported.
    if (!answer || !answer->identity || answer->address != learned.address)
        return false;
    report(base, *answer, *answer->identity, onFound);
    return true;
}

LineVerdict SearchSteps::tryLine(const FoundPanel& base, const FoundFn& onFound)
{
    const std::vector<CHECKSUM_TYPE> k = kinds();
    const uint16_t asked = address();
    // The first probe asks only under the configured kind, so a panel on its configured settings
    // answers within one wait.
    const ProbeOutcome first = probe({statusIdRequest(asked, k[0])});
    if (stopped())
        return LineVerdict::Stopped;
    // Bytes that make no frame mean this line setting is wrong, so the other kinds are not tried
    // on it.
    if (first.kind == ProbeOutcome::Kind::Noise)
        return LineVerdict::Noise;
    if (const auto learned = learnedFrom(first, asked); learned && confirm(base, *learned, onFound, true))
        return LineVerdict::Found;
    // The other kinds, and every panel under every kind, in one wait.
    std::vector<Frame> burst {statusIdRequest(asked, k[1]), statusIdRequest(asked, k[2])};
    // 0:0 is added only when no address was given, making up to five requests in the second probe.
    if (!m_plan.address)
        for (const CHECKSUM_TYPE kind : k)
            burst.push_back(statusIdRequest(kEveryPanel, kind));
    const ProbeOutcome second = probe(burst);
    if (stopped())
        return LineVerdict::Stopped;
    if (const auto learned = learnedFrom(second, asked); learned && confirm(base, *learned, onFound, true))
        return LineVerdict::Found;
    if (stopped())
        return LineVerdict::Stopped;
    // Once nothing was found, the line counts as Silent whenever the second probe was not Noise.
    return second.kind == ProbeOutcome::Kind::Noise ? LineVerdict::Noise : LineVerdict::Silent;
}

void SearchSteps::sweepGroups(const FoundPanel& base, const FoundFn& onFound)
{
    if (const auto learned = learn(true))
        confirm(base, *learned, onFound, false);
}

std::optional<Learned> SearchSteps::learn(bool groups)
{
    std::vector<Frame> burst;
    // In group mode, replies are matched against 0:0, so a reply from a panel's own address
    // carries no identity and is confirmed with a fresh request.
    const uint16_t asked = groups ? kEveryPanel : address();
    for (const CHECKSUM_TYPE kind : kinds()) {
        if (groups) {
            // This makes sixteen group requests per kind, 48 in one probe with three kinds.
            for (uint8_t group = 0; group < kGroups; ++group)
                burst.push_back(statusIdRequest(panelAddress(group, 0), kind));
            continue;
        }
        burst.push_back(statusIdRequest(asked, kind));
        if (!m_plan.address)
            burst.push_back(statusIdRequest(kEveryPanel, kind));
    }
    const ProbeOutcome outcome = probe(burst);
    if (stopped())
        return std::nullopt;
    return learnedFrom(outcome, asked);
}

void SearchSteps::finish()
{
    if (m_result.end != End::NotFound)
        return;
    // A refusal diagnosis takes precedence; otherwise the detail tells silence apart from bytes
    // that made no frame.
    if (const std::string refusal = refusalDiagnosis(m_seen); !refusal.empty())
        m_result.detail = refusal;
    else if (m_seen.bytesReceived == 0)
        m_result.detail = "Nothing came back under any setting: check the cable, the port and that the panel "
                          "is on.";
    else
        m_result.detail = "Only bytes that make no frame came back: the panel may use a baud rate the "
                          "Communication Setup does not offer, or the line damages bytes; check the cable.";
}

} // namespace qvr
