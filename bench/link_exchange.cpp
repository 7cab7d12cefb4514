// Exchanges of project records (code 0x08, 60-byte records) with a virtual panel that answers
// at once over a pseudo-terminal. The panel runs in a child process, so the CPU time measured
// is the link's own. Targets: median exchange under 2 ms, CPU under 10% of the wall time.
// The argument is the panel's reply delay in ms: 0 is the zero-delay panel of the targets; 1
// shows how the CPU share falls once the line takes any time at all (the link never spins, so
// its CPU per exchange stays the same while the wall time grows).
#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/SerialComm.h"
#include "sim/PanelSimulator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Starts the panel in a child process; returns its pty path and pid (path empty on failure).
std::string startPanelProcess(pid_t& child, uint32_t delayMs)
{
    int toParent[2];
    if (::pipe(toParent) != 0)
        return {};
    child = ::fork();
    if (child == 0) {
        ::close(toParent[0]);
        qvr::sim::PanelSimConfig config;
        config.keepEvents = false;
        config.faults.delayMs = delayMs;
        qvr::sim::PanelSimulator panel(config);
        const auto path = panel.servePty();
        const std::string line = path ? *path + "\n" : "\n";
        [[maybe_unused]] ssize_t n = ::write(toParent[1], line.data(), line.size());
        ::pause(); // until the parent's SIGTERM
        ::_exit(0);
    }
    ::close(toParent[1]);
    std::string path;
    char c = 0;
    while (::read(toParent[0], &c, 1) == 1 && c != '\n')
        path += c;
    ::close(toParent[0]);
    return path;
}

long contextSwitches()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

double cpuSeconds(int who)
{
    rusage usage {};
    ::getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_ProjectRecordExchangeOverPty(benchmark::State& state)
{
    pid_t child = -1;
    const std::string path = startPanelProcess(child, static_cast<uint32_t>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the virtual panel did not start");
        return;
    }
    CSerialComm link;
    link.setComPortDevice(1, path);
    link.SetBaudRate(38400);
    if (link.InitializeCommMode() != 0) {
        state.SkipWithError("the pty did not open");
        return;
    }
    // Message record: type 1, number, then a 57-byte message image (its length byte first).
    std::vector<uint8_t> record(60, 0x41);
    record[0] = 0x01;
    record[1] = 0x00;
    record[3] = 57;
    std::vector<double> samples;
    samples.reserve(1000);
    uint16_t number = 0;
    uint32_t failures = 0;
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    const long switchesBefore = contextSwitches();
    const auto wallBefore = Clock::now();
    for (auto _ : state) {
        record[2] = static_cast<uint8_t>(++number);
        const auto start = Clock::now();
        uint32_t status
            = link.ProccessMsgCode(qvr::code::kWriteRecord, false, record.data(), 60, nullptr, 0, nullptr);
        if (status == 0)
            status = link.waitForStatus(std::chrono::seconds(30));
        link.SetCommErrorCode(qvr::status::kIdle);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        failures += status != 0;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    const long switches = contextSwitches() - switchesBefore;
    link.CloseComPort();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p90_ms"] = samples[samples.size() * 90 / 100];
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100];
    state.counters["cpu_pct_of_wall"] = 100.0 * cpu / wall;
    state.counters["panel_cpu_pct_of_wall"] = 100.0 * cpuSeconds(RUSAGE_CHILDREN) / wall;
    state.counters["failures"] = failures;
    state.counters["switches_per_exchange"]
        = static_cast<double>(switches) / static_cast<double>(samples.size());
    state.counters["link_cpu_us_per_exchange"] = 1e6 * cpu / static_cast<double>(samples.size());
}

BENCHMARK(BM_ProjectRecordExchangeOverPty)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
