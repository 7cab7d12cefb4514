// What every qvrctl command pays before it does anything: scripts run qvrctl many times, so its
// start-up (loading the program and its libraries) is part of each command's time. Each run is
// a process of its own, timed from spawn to exit: `qvrctl --version`, `qvrctl check` on a small
// project, and `qvrctl print` (the one command that loads the printing libraries), beside
// /bin/true as the floor that spawning any process costs here. Figures per run: the mean wall
// time (the benchmark's time), best_ms and cpu_ms (user + system, the figure a busy machine
// inflates least).
#include "bench/ChildProcess.h"
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qvr::bench::ChildRun;
using qvr::bench::runChild;

constexpr int kRuns = 60;

struct SmallProject {
    fs::path folder = fs::temp_directory_path() / ("qvr-bench-startup-" + std::to_string(::getpid()));
    fs::path qvrctl = fs::read_symlink("/proc/self/exe").parent_path() / "qvrctl";
    fs::path qvr = folder / "small.qvr";
    bool ready = false;

    SmallProject()
    {
        fs::create_directories(folder);
        CQVRProApp app;
        for (uint16_t n = 1; n <= 20; ++n) {
            CMessage m = app.MakeNewMessage(n);
            m.SetText("LINE " + std::to_string(n) + "\xFFSECOND LINE\xFF");
            app.GetMessages().Add(m);
        }
        app.SetFolder(folder.string() + "/");
        app.SetFileName("small.qvr");
        ready = qvr::SaveProject(app);
    }
    ~SmallProject()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

const SmallProject& smallProject()
{
    static const SmallProject project;
    return project;
}

// Runs the command once per iteration; `before` runs untimed ahead of each run.
template<class Before>
void runEach(benchmark::State& state, const std::vector<std::string>& args, Before&& before)
{
    if (!smallProject().ready) {
        state.SkipWithError("could not make the small project");
        return;
    }
    double best = 1e9;
    double cpu = 0;
    for (auto _ : state) {
        before();
        const ChildRun run = runChild(args, "/dev/null");
        if (!run.ok) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        best = std::min(best, run.seconds);
        cpu += run.cpuSeconds;
    }
    state.counters["best_ms"] = 1000.0 * best;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}

void runEach(benchmark::State& state, const std::vector<std::string>& args)
{
    runEach(state, args, [] {});
}

void BM_SpawnFloor(benchmark::State& state)
{
    runEach(state, {"/bin/true"});
}

void BM_Version(benchmark::State& state)
{
    runEach(state, {smallProject().qvrctl.string(), "--version"});
}

void BM_CheckSmallProject(benchmark::State& state)
{
    const SmallProject& p = smallProject();
    runEach(state, {p.qvrctl.string(), "check", p.qvr.string()});
}

void BM_PrintMessages(benchmark::State& state)
{
    const SmallProject& p = smallProject();
    const fs::path pdf = p.folder / "messages.pdf";
    runEach(state, {p.qvrctl.string(), "print", "messages", p.qvr.string(), "--pdf", pdf.string()}, [&] {
        std::error_code ec;
        fs::remove(pdf, ec);
    });
}

} // namespace

BENCHMARK(BM_SpawnFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_Version)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_CheckSmallProject)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_PrintMessages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
