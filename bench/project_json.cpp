// The JSON commands as a user runs them on a project at the format's limit (65,534 messages of
// two short lines: a 3.5 MB project file, 63 MB of JSON): `qvrctl to-json BIG.qvr >/dev/null` (and to a named
// file), `qvrctl
// from-json BIG.json OUT.qvr` and `qvrctl check BIG.qvr --json >/dev/null`, each a process of its own so that
// its peak resident size is its own. Goals: to-json <= 0.13 s, from-json <= 0.3 s and at least twice as fast
// as Python's C json module parsing the same file (measured beside it), check --json <= 0.3 s, each with a
// peak resident size <= 64 MiB; to-json's goal is also a rate, >= 500 MB/s of JSON (best_MB_per_s). The time
// of a run is its wall time; cpu_ms (user + system) is the figure a busy machine inflates least.
#include "bench/ChildProcess.h"
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qvr::bench::ChildRun;
using qvr::bench::runChild;

constexpr uint16_t kMessageCount = 65534;
// Debian's own interpreter, whose json module is the C one.
constexpr const char* kPython = "/usr/bin/python3";

// Two short lines; every eighth message scrolls, every sixteenth is for slaves.
void fillProject(CQVRProApp& app)
{
    for (uint16_t n = 0; n < kMessageCount; ++n) {
        CMessage m = app.MakeNewMessage(n);
        m.SetText("MESSAGE " + std::to_string(n) + "\xFFLINE TWO\xFF");
        if (n % 8 == 0) {
            m.GetAttributes().SetScrollingEnabled(true);
            m.GetAttributes().SetScrollRate(5);
        }
        if (n % 16 == 1)
            m.GetAttributes().SetDisplayOnSlaves(true);
        app.GetMessages().Add(m);
    }
}

struct BigFiles {
    fs::path folder = fs::temp_directory_path() / ("qvr-bench-json-" + std::to_string(::getpid()));
    fs::path qvrctl = fs::read_symlink("/proc/self/exe").parent_path() / "qvrctl";
    fs::path qvr = folder / "big.qvr";
    fs::path json = folder / "big.json";
    bool ready = false;

    BigFiles()
    {
        fs::create_directories(folder);
        CQVRProApp app;
        fillProject(app);
        app.SetFolder(folder.string() + "/");
        app.SetFileName("big.qvr");
        ready
            = qvr::SaveProject(app) && runChild({qvrctl.string(), "to-json", qvr.string()}, json.string()).ok;
    }
    ~BigFiles()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

const BigFiles& bigFiles()
{
    static const BigFiles files;
    return files;
}

void runCommand(benchmark::State& state, const std::vector<std::string>& args, const std::string& output)
{
    const BigFiles& files = bigFiles();
    if (!files.ready) {
        state.SkipWithError("could not make the big project");
        return;
    }
    double peak = 0;
    double cpu = 0;
    double best = 1e9;
    for (auto _ : state) {
        const ChildRun run = runChild(args, output);
        if (!run.ok) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMiB);
        cpu += run.cpuSeconds;
        best = std::min(best, run.seconds);
    }
    const double jsonMB = static_cast<double>(fs::file_size(files.json)) / 1e6;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
    state.counters["best_ms"] = 1000.0 * best;
    state.counters["json_MB"] = jsonMB;
    // The project's JSON (what to-json prints) in MB per second of the best run.
    state.counters["best_MB_per_s"] = jsonMB / best;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(files.json)));
}

void BM_ToJson(benchmark::State& state)
{
    const BigFiles& f = bigFiles();
    runCommand(state, {f.qvrctl.string(), "to-json", f.qvr.string()}, "/dev/null");
}

// The same document to a named file: written as it is produced, into a temporary that takes the
// file's place at the end (goal: the time and memory of the run to stdout).
void BM_ToJsonFile(benchmark::State& state)
{
    const BigFiles& f = bigFiles();
    const fs::path out = f.folder / "named.json";
    runCommand(state, {f.qvrctl.string(), "--yes", "to-json", f.qvr.string(), out.string()}, "/dev/null");
}

// Python's C json module merely parsing the same file, run beside each from-json so that both
// meet the same load on a shared machine: the counters give the best of each and their ratio
// (goal: python_over_from_json >= 2). Without /usr/bin/python3 only from-json is measured.
void BM_FromJson(benchmark::State& state)
{
    const BigFiles& f = bigFiles();
    if (!f.ready) {
        state.SkipWithError("could not make the big project");
        return;
    }
    const std::vector<std::string> fromJson {
        f.qvrctl.string(), "from-json", f.json.string(), (f.folder / "out.qvr").string()};
    const std::vector<std::string> pythonParse {
        kPython, "-c", "import json,sys; json.load(open(sys.argv[1], 'rb'))", f.json.string()};
    const bool withPython = ::access(kPython, X_OK) == 0;
    ChildRun best {true, 1e9, 1e9, 0};
    ChildRun bestPython {true, 1e9, 1e9, 0};
    for (auto _ : state) {
        fs::remove(f.folder / "out.qvr");
        const ChildRun run = runChild(fromJson, "/dev/null");
        const ChildRun python = withPython ? runChild(pythonParse, "/dev/null") : ChildRun {true};
        if (!run.ok || !python.ok) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        best = {true, std::min(best.seconds, run.seconds), std::min(best.cpuSeconds, run.cpuSeconds),
            std::max(best.peakMiB, run.peakMiB)};
        bestPython = {true, std::min(bestPython.seconds, python.seconds),
            std::min(bestPython.cpuSeconds, python.cpuSeconds), 0};
    }
    state.counters["best_ms"] = 1000.0 * best.seconds;
    state.counters["best_cpu_ms"] = 1000.0 * best.cpuSeconds;
    state.counters["peak_rss_MiB"] = best.peakMiB;
    state.counters["json_MB"] = static_cast<double>(fs::file_size(f.json)) / 1e6;
    if (withPython) {
        state.counters["python_parse_ms"] = 1000.0 * bestPython.seconds;
        state.counters["python_parse_cpu_ms"] = 1000.0 * bestPython.cpuSeconds;
        state.counters["python_over_from_json"] = bestPython.seconds / best.seconds;
    }
}

void BM_CheckJson(benchmark::State& state)
{
    const BigFiles& f = bigFiles();
    runCommand(state, {f.qvrctl.string(), "check", f.qvr.string(), "--json"}, "/dev/null");
}

} // namespace

BENCHMARK(BM_ToJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToJsonFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FromJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
