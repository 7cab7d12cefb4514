#pragma once
// The steps of the panel search (PanelSearch.h) on one wire: asking at one line setting, asking
// every group, learning the checksum kind and the address from a reply, and confirming them
// with a request of their own. A TCP link is wrapped so that the same steps run over either
// pacing: one connection per probe with the interface's pauses, or one connection kept open.
// [UI thread]
#include "linkcomm/SerialTransport.h"
#include "linkcomm/TcpTransport.h"
#include "linkcomm/WireDiagnosis.h"
#include "panelops/PanelSearch.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace qvr {

// The line as the serial port takes it, and how long one byte takes on it.
SerialLineSettings serialLineOf(const LinkLineRecord& line);
std::chrono::microseconds byteTimeOf(const LinkLineRecord& line);
const char* pacingWord(EthernetPacing pacing); // "compatible", "fast"

enum class LineVerdict { Found, Noise, Silent, Stopped };

// What one reply taught: where it came from and under which checksum kind.
struct Learned {
    uint16_t address = 0;
    CHECKSUM_TYPE kind = CHECKSUM_NONE;
    std::optional<StatusId> identity; // when the reply answered a request to that very address
};

// A TCP link as a transport for the probes: compatible pacing connects for each probe (the
// previous connection is closed when the next probe begins) and pauses before and after the
// send; fast pacing keeps one connection. A connection that cannot be made fails the write and
// leaves its reason in the search result.
class TcpSteps final : public ITransport {
public:
    TcpSteps(TcpTransport& connection, const PanelSearchPlan& plan, const PanelSearchTiming& timing,
        IProgressSink& progress, PanelSearchResult& result);
    void setPacing(EthernetPacing pacing);

    bool isOpen() const override { return m_connection.isOpen(); }
    void close() override { m_connection.close(); }
    IoStatus write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort) override;
    bool flush() override;
    IoStatus read(
        std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort) override;

private:
    // Waits `pause`, asking about Cancel; false when cancelled.
    bool pause(std::chrono::milliseconds pause);

    TcpTransport& m_connection;
    const PanelSearchPlan& m_plan;
    const PanelSearchTiming& m_timing;
    IProgressSink& m_progress;
    PanelSearchResult& m_result;
    EthernetPacing m_pacing = EthernetPacing::Compatible;
};

class SearchSteps {
public:
    using FoundFn = std::function<void(const FoundPanel&)>;

    SearchSteps(ITransport& wire, const PanelSearchPlan& plan, const PanelSearchTiming& timing,
        IProgressSink& progress, PanelSearchResult& result);
    // Ends a search that found nothing with a sentence of what the wire showed.
    void finish();

    void setByteTime(std::chrono::microseconds byteTime) { m_byteTime = byteTime; }

    // Serial, at the line now set: the address under the configured kind; unless the line gave
    // noise, the other kinds together with 0:0 under every kind. Found ones are reported.
    LineVerdict tryLine(const FoundPanel& base, const FoundFn& onFound);
    // Unit 0 of every group under every kind, in one go; a reply is confirmed and reported.
    void sweepGroups(const FoundPanel& base, const FoundFn& onFound);
    // TCP: every kind to the address (and 0:0), or to unit 0 of every group; what the first
    // status ID reply taught.
    std::optional<Learned> learn(bool groups);
    // Asks the learned address under the learned kind (unless the reply already answered it and
    // `reuse`); reports a working combination. True when the panel answered.
    bool confirm(const FoundPanel& base, const Learned& learned, const FoundFn& onFound, bool reuse);

private:
    uint16_t address() const;
    std::vector<CHECKSUM_TYPE> kinds() const;
    ProbeOutcome probe(const std::vector<Frame>& requests);
    std::optional<Learned> learnedFrom(const ProbeOutcome& outcome, uint16_t asked) const;
    void report(
        const FoundPanel& base, const Learned& learned, const StatusId& identity, const FoundFn& onFound);
    bool stopped() const;

    ITransport& m_wire;
    const PanelSearchPlan& m_plan;
    const PanelSearchTiming& m_timing;
    IProgressSink& m_progress;
    PanelSearchResult& m_result;
    std::chrono::microseconds m_byteTime {0};
    WireObservation m_seen;
};

} // namespace qvr
