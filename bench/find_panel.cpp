// How long the panel search takes against a virtual panel on a pseudo-terminal at the panel's
// real timing: every reply starts once the request has arrived at the client's rate plus the
// panel's turnaround, and comes a byte at a time at the panel's rate; the search waits as the
// program does. The user starts from 9600 baud, parity none, 1 stop bit, XOR, address 0:1.
// Targets: at most 20 s in the worst case (the last line setting tried, the last checksum kind,
// an unknown address), at most 3 s when only the checksum kind is wrong.
#include "panelops/PanelSearch.h"
#include "sim/PanelSimulator.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace qvr;

// The panel's own time between the end of a request and the start of its reply.
constexpr uint32_t kTurnaroundMs = 50;

struct Panel {
    int32_t baud, parity, stop;
    CHECKSUM_TYPE checksum;
    uint16_t address;
};

void runSearch(benchmark::State& state, const Panel& p, int32_t configuredBaud = BAUD_9600)
{
    const sim::LineParity parities[] = {sim::LineParity::None, sim::LineParity::Odd, sim::LineParity::Even};
    sim::PanelSimConfig config;
    config.keepEvents = false;
    config.checksum = p.checksum;
    config.address = p.address;
    config.faults.delayMs = kTurnaroundMs;
    config.line = sim::PanelLine {
        GetBaudRateFromBaudEnum(p.baud), parities[p.parity], static_cast<uint8_t>(p.stop ? 2 : 1)};
    sim::PanelSimulator panel(config);
    const auto path = panel.servePty();
    if (!path) {
        state.SkipWithError(panel.lastError().c_str());
        return;
    }
    PanelSearchPlan plan;
    plan.device = *path;
    plan.line.baud = configuredBaud;
    plan.line.checksum = CHECKSUM_XOR;
    plan.configuredAddress = 0x0001;
    NullProgressSink progress;
    bool found = true;
    uint32_t probes = 0;
    for (auto _ : state) {
        const PanelSearchResult result = findPanel(plan, progress);
        found = found && result.end == PanelSearchResult::End::Found
            && result.found.front().address == p.address
            && result.found.front().line.checksum == static_cast<int32_t>(p.checksum);
        probes = result.probes;
    }
    if (!found)
        state.SkipWithError("the panel was not found with its own settings");
    state.counters["probes"] = probes;
}

// Draws from a fixed seed, so that every run measures the same panels.
Panel drawnPanel(int index)
{
    std::mt19937 draw(7001);
    const CHECKSUM_TYPE kinds[] = {CHECKSUM_NONE, CHECKSUM_CRC, CHECKSUM_XOR};
    Panel p {};
    for (int i = 0; i <= index; ++i) {
        p.baud = kSearchBaudIndexes[draw() % 6];
        p.parity = static_cast<int32_t>(draw() % 3);
        p.stop = draw() % 2 == 0 ? STOP_ENUM_ONE : STOP_ENUM_TWO;
        p.checksum = kinds[draw() % 3];
        p.address = panelAddress(static_cast<uint8_t>(draw() % 16), static_cast<uint16_t>(1 + draw() % 4095));
    }
    return p;
}

void BM_DrawnPanel(benchmark::State& state)
{
    runSearch(state, drawnPanel(static_cast<int>(state.range(0))));
}

// The last line setting of the order (300 baud, odd parity, 2 stop bits), the last checksum kind
// tried (none) and an address other than the configured one.
void BM_WorstCase(benchmark::State& state)
{
    runSearch(state, {BAUD_300, PARITY_ENUM_ODD, STOP_ENUM_TWO, CHECKSUM_NONE, panelAddress(15, 4095)});
}

// Everything as configured but the checksum kind (argument: 1 CRC, 0 none).
void BM_OnlyChecksumWrong(benchmark::State& state)
{
    runSearch(state,
        {BAUD_9600, PARITY_ENUM_NONE, STOP_ENUM_ONE, static_cast<CHECKSUM_TYPE>(state.range(0)), 0x0001});
}

// The same with 300 baud configured and set on the panel, where the bytes' time on the line
// counts most.
void BM_OnlyChecksumWrongAt300(benchmark::State& state)
{
    runSearch(state,
        {BAUD_300, PARITY_ENUM_NONE, STOP_ENUM_ONE, static_cast<CHECKSUM_TYPE>(state.range(0)), 0x0001},
        BAUD_300);
}

} // namespace

BENCHMARK(BM_DrawnPanel)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_WorstCase)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_OnlyChecksumWrong)
    ->Arg(CHECKSUM_CRC)
    ->Arg(CHECKSUM_NONE)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_OnlyChecksumWrongAt300)
    ->Arg(CHECKSUM_CRC)
    ->Arg(CHECKSUM_NONE)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
