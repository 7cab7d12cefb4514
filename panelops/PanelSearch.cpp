/*
 * Runs the panel search on one locked target, serial or TCP, and returns what it found. Both paths
 * share one PanelSearchResult through SearchSteps, whose probes move its end to Found, Cancelled
 * or Failed, and every loop here checks that end to stop early. Serial opens the port once and
 * walks a list of line settings, changing the line in place, then asks every group on lines that
 * stayed silent. TCP learns the checksum kind and address under each pacing, falls back to every
 * group, then confirms the learned address under both pacings.
 */
#include "panelops/PanelSearch.h"

#include "linkcomm/SerialTransport.h"
#include "linkcomm/TcpTransport.h"
#include "panelops/PanelSearchSteps.h"
#include "panelops/TargetLock.h"

#include <algorithm>

namespace qvr {

namespace {

using End = PanelSearchResult::End;

// The line settings in the order tried: the configured one, then from the fastest rate down.
std::vector<LinkLineRecord> serialLines(const LinkLineRecord& configured)
{
    // The configured line comes first, and the check below drops the one generated setting equal
    // to it. With a configured baud among the six, the list holds 36 entries: 6 rates x 3 parities
    // x 2 stop settings. Stop is compared as zero versus nonzero, the same split lineWords uses
    // for one or two stop bits.
    std::vector<LinkLineRecord> lines {configured};
    for (const int32_t baud : kSearchBaudIndexes)
        for (const int32_t parity : {PARITY_ENUM_NONE, PARITY_ENUM_EVEN, PARITY_ENUM_ODD})
            for (const int32_t stop : {STOP_ENUM_ONE, STOP_ENUM_TWO}) {
                LinkLineRecord line = configured;
                line.baud = baud;
                line.parity = parity;
                line.stop = stop;
                if (!(line.baud == configured.baud && line.parity == configured.parity
                        && (line.stop != 0) == (configured.stop != 0)))
                    lines.push_back(line);
            }
    return lines;
}

std::string lineWords(const LinkLineRecord& line)
{
    return std::to_string(GetBaudRateFromBaudEnum(line.baud)) + " baud, parity " + parityWord(line.parity)
        + ", " + (line.stop != 0 ? "2 stop bits" : "1 stop bit");
}

PanelSearchResult runSerial(const PanelSearchPlan& plan, IProgressSink& progress,
    const std::function<void(const FoundPanel&)>& onFound, const PanelSearchTiming& timing)
{
    PanelSearchResult result;
    SerialTransport port;
    const std::vector<LinkLineRecord> lines = serialLines(plan.line);
    PortOpenFailure failure;
    // The port opens once, at the first line; later lines are set in place with setLine.
    if (port.open(plan.device, serialLineOf(lines.front()), failure) != 0) {
        result.end = End::Failed;
        result.detail = failure.detail;
        return result;
    }
    FoundPanel base;
    base.device = plan.device;
    SearchSteps steps(port, plan, timing, progress, result);
    progress.setRange(0, static_cast<int>(lines.size()));
    std::vector<LinkLineRecord> silent;
    bool anyNoise = false;
    // The loop stops once a probe or a report has moved the end away from NotFound.
    for (std::size_t i = 0; i < lines.size() && result.end == End::NotFound; ++i) {
        progress.setValue(static_cast<int>(i));
        progress.setText("Trying " + lineWords(lines[i]) + "...");
        if (!port.setLine(serialLineOf(lines[i])))
            continue; // a rate this port cannot take
        base.line = lines[i];
        // A zero byte time leaves out the bytes' time on the line.
        steps.setByteTime(timing.countLineTime ? byteTimeOf(lines[i]) : std::chrono::microseconds(0));
        const LineVerdict verdict = steps.tryLine(base, onFound);
        anyNoise = anyNoise || verdict == LineVerdict::Noise;
        // Only silent lines are kept for the group sweep; a noisy line is not asked again.
        if (verdict == LineVerdict::Silent)
            silent.push_back(lines[i]);
    }
    // A line that stayed silent to every kind and to 0:0 may still carry a panel that answers
    // only its own group. Only worth asking when the wire is alive (another line gave noise);
    // a dead wire is silent everywhere, and then only the configured line is asked.
    if (!anyNoise && !silent.empty())
        silent.resize(1);
    // A given address means only that address is asked, so no group sweep runs.
    for (const LinkLineRecord& line : silent) {
        if (result.end != End::NotFound || plan.address)
            break;
        progress.setText("Asking every group at " + lineWords(line) + "...");
        if (!port.setLine(serialLineOf(line)))
            continue;
        base.line = line;
        steps.setByteTime(timing.countLineTime ? byteTimeOf(line) : std::chrono::microseconds(0));
        steps.sweepGroups(base, onFound);
    }
    steps.finish();
    progress.setValue(static_cast<int>(lines.size()));
    return result;
}

PanelSearchResult runTcp(const PanelSearchPlan& plan, IProgressSink& progress,
    const std::function<void(const FoundPanel&)>& onFound, const PanelSearchTiming& timing)
{
    PanelSearchResult result;
    TcpTransport connection;
    TcpSteps tcp(connection, plan, timing, progress, result);
    SearchSteps steps(tcp, plan, timing, progress, result);
    const EthernetPacing other
        = plan.pacing == EthernetPacing::Fast ? EthernetPacing::Compatible : EthernetPacing::Fast;
    const EthernetPacing pacings[] = {plan.pacing, other};
    progress.setRange(0, 3);
    FoundPanel base;
    base.tcp = true;
    base.host = plan.host;
    base.tcpPort = plan.tcpPort;
    base.line = plan.line;
    std::optional<Learned> learned;
    for (const EthernetPacing pacing : pacings) {
        progress.setText(std::string("Trying ") + pacingWord(pacing) + " pacing...");
        tcp.setPacing(pacing);
        learned = steps.learn(false);
        if (learned || result.end != End::NotFound)
            break;
    }
    progress.setValue(1);
    // The group sweep runs only when neither pacing taught anything, nothing stopped the search
    // and no address was given.
    if (!learned && result.end == End::NotFound && !plan.address) {
        progress.setText("Asking every group...");
        learned = steps.learn(true);
    }
    progress.setValue(2);
    // Each pacing under which the panel answers is a working combination.
    for (const EthernetPacing pacing : pacings) {
        // confirm sends a fresh request under each pacing, since reuse is false. A Found end keeps
        // the loop going so both pacings are tried, while Cancelled or Failed ends it.
        if (!learned || (result.end != End::NotFound && result.end != End::Found))
            break;
        progress.setText(std::string("Confirming with ") + pacingWord(pacing) + " pacing...");
        tcp.setPacing(pacing);
        base.pacing = pacing;
        steps.confirm(base, *learned, onFound, false);
    }
    tcp.close();
    steps.finish();
    progress.setValue(3);
    return result;
}

} // namespace

PanelSearchResult findPanel(const PanelSearchPlan& plan, IProgressSink& progress,
    const std::function<void(const FoundPanel&)>& onFound, const PanelSearchTiming& timing)
{
    // The lock is held in this scope for the whole search; a busy target fails at once with the
    // lock's reason.
    TargetLock lock;
    if (!lock.acquire(plan.tcp ? tcpTarget(plan.host, plan.tcpPort) : serialTarget(plan.device))) {
        PanelSearchResult busy;
        busy.end = End::Failed;
        busy.detail = lock.failure();
        return busy;
    }
    PanelSearchResult result
        = plan.tcp ? runTcp(plan, progress, onFound, timing) : runSerial(plan, progress, onFound, timing);
    if (result.end == End::NotFound && !result.found.empty())
        result.end = End::Found;
    return result;
}

} // namespace qvr
