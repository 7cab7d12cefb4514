// Saving and loading a project of 65,534 messages: each should stay under 150 ms with a peak
// memory under 64 MiB. The peak resident size of the process is reported with each result.
#include "document/ProjectFileReader.h"
#include "document/ProjectFileWriter.h"
#include "document/ProjectFlows.h"
#include "project/UserPrompt.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr uint16_t kMessageCount = 65534;

class SilentPrompt final : public qvr::IUserPrompt {
public:
    void Info(const std::string&) override { }
    void Warn(const std::string&) override { }
    void Error(const std::string&) override { }
    bool AskYesNo(const std::string&) override { return false; }
    qvr::PromptAnswer AskYesNoCancel(const std::string&) override { return qvr::PromptAnswer::Cancel; }
    bool AskOkCancel(const std::string&) override { return false; }
};

// The text of message n: two short lines, or (full) four lines of twenty characters.
std::string messageText(uint16_t n, bool full)
{
    if (!full)
        return "MESSAGE " + std::to_string(n)
            + "\xFF"
              "LINE TWO\xFF";
    std::string number = std::to_string(n);
    number.insert(0, 20 - number.size(), '#');
    return number + "\xFF" + std::string(20, 'B') + "\xFF" + std::string(20, 'C') + "\xFF"
        + std::string(20, 'D') + "\xFF";
}

// A full project: every eighth message scrolling and every sixteenth for slaves.
void fillProject(CQVRProApp& app, bool full)
{
    for (uint16_t n = 0; n < kMessageCount; ++n) {
        CMessage m = app.MakeNewMessage(n);
        m.SetText(messageText(n, full));
        if (n % 8 == 0) {
            m.GetAttributes().SetScrollingEnabled(true);
            m.GetAttributes().SetScrollRate(5);
        }
        if (n % 16 == 1) {
            m.GetAttributes().SetDisplayOnSlaves(true);
            m.GetAttributes().SetTargetGroup(0);
            m.GetAttributes().SetTargetUnit(0);
        }
        app.GetMessages().Add(m);
    }
}

// A scratch folder removed when the program ends.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder()
        : path(std::filesystem::temp_directory_path() / ("qvr-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~BenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::filesystem::path benchFolder()
{
    static const BenchFolder folder;
    return folder.path;
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<CQVRProApp> fullProject(const std::filesystem::path& folder, bool fullTexts)
{
    auto app = std::make_unique<CQVRProApp>();
    fillProject(*app, fullTexts);
    app->SetFolder(folder.string());
    app->SetFileName("bench.qvr");
    return app;
}

void BM_SaveProject(benchmark::State& state)
{
    const auto folder = benchFolder();
    const auto app = fullProject(folder, state.range(0) != 0);
    for (auto _ : state) {
        if (!qvr::SaveProject(*app))
            state.SkipWithError("save failed");
    }
    state.counters["file_KiB"]
        = static_cast<double>(std::filesystem::file_size(folder / "bench.qvr")) / 1024.0;
    reportPeakMemory(state);
}

void BM_LoadProject(benchmark::State& state)
{
    // Only the loaded project is in memory while loading.
    const auto folder = benchFolder();
    if (!qvr::SaveProject(*fullProject(folder, state.range(0) != 0))) {
        state.SkipWithError("save failed");
        return;
    }
    SilentPrompt prompt;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<CQVRProApp>();
        app->SetFolder(folder.string());
        app->SetFileName("bench.qvr");
        state.ResumeTiming();
        if (!qvr::LoadProject(*app, false, prompt) || app->GetMessages().GetCount() != kMessageCount)
            state.SkipWithError("load failed");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

void BM_EncodeProject(benchmark::State& state)
{
    const auto app = fullProject(benchFolder(), state.range(0) != 0);
    qvr::ProjectFileWriter writer;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        writer.encode(qvr::projectView(*app), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    reportPeakMemory(state);
}

} // namespace

// Argument 0: two short lines per message; 1: four full lines of twenty characters.
BENCHMARK(BM_SaveProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
