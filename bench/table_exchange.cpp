// Export and import of the message table with 65,534 messages: CSV each under 150 ms, .xlsx each
// under 3 s, peak memory under 256 MiB. The peak resident size of the process is reported with
// each result; run one benchmark per process (--benchmark_filter) for its own peak.
#include "document/MessagePaste.h"
#include "document/QVRProApp.h"
#include "interchange/CsvFlows.h"
#include "interchange/WorkbookFlows.h"
#include "message/MessageText.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The import and paste benchmarks report an error unless exactly this many messages are accepted
// or added.
constexpr uint16_t kMessageCount = 65534;

// Answers yes to every question. It keeps the text of the last error so that runExport can pass it
// to SkipWithError.
class SilentPrompt final : public qvr::IUserPrompt {
public:
    void Info(const std::string&) override { }
    void Warn(const std::string&) override { }
    void Error(const std::string& text) override { lastError = text; }
    bool AskYesNo(const std::string&) override { return true; }
    qvr::PromptAnswer AskYesNoCancel(const std::string&) override { return qvr::PromptAnswer::Yes; }
    bool AskOkCancel(const std::string&) override { return true; }
    // Stays empty until Error is called, so a failed export that never calls it reports an empty
    // message.
    std::string lastError;
};

// A project as a plant's whole database might be: two coloured lines with a clock field per
// message, every eighth scrolling, every sixteenth for a named slave unit.
std::unique_ptr<CQVRProApp> fullProject()
{
    auto app = std::make_unique<CQVRProApp>();
    app->GetHeader().SetMasterModel(UNITTYPE_QVRF, 0);
    // Group 1 and unit 7 are set up here. The 4,096 messages with n % 16 == 1 (1, 17, 33, …,
    // 65,521) name that unit.
    app->GetNetwork().AddGroup(CGroup(1, "PRESS LINE", "Displays above the presses"));
    CUnit unit(1, 7);
    unit.SetUnitName("PRESS 7");
    app->GetNetwork().AddUnit(unit);
    for (uint16_t n = 0; n < kMessageCount; ++n) {
        CMessage m = app->MakeNewMessage(n);
        m.SetText(qvr::parseCodeForm("^[C2MESSAGE " + std::to_string(n) + "<EOL>^[C1<HH:MM> LINE TWO, OK"));
        // The values 0, 8, …, 65,528 give 8,192 scrolling messages.
        if (n % 8 == 0) {
            m.GetAttributes().SetScrollingEnabled(true);
            m.GetAttributes().SetScrollRate(5);
        }
        if (n % 16 == 1) {
            m.GetAttributes().SetDisplayOnSlaves(true);
            m.GetAttributes().SetTargetGroup(1);
            m.GetAttributes().SetTargetUnit(7);
        }
        app->GetMessages().Add(m);
    }
    return app;
}

const CQVRProApp& sharedProject()
{
    // Made once and shared by every benchmark in the process. It is const, so no benchmark changes
    // the source project.
    static const std::unique_ptr<CQVRProApp> app = fullProject();
    return *app;
}

// A scratch folder removed when the program ends.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder()
        : path(std::filesystem::temp_directory_path() / ("qvr-bench-tables-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~BenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::filesystem::path benchFile(const std::string& name)
{
    // Made on the first call and removed when the static is destroyed at exit. The error_code
    // overload keeps the destructor from throwing.
    static const BenchFolder folder;
    return folder.path / name;
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. It is the high-water mark of
    // the whole process, including building the shared project.
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using ExportFn = qvr::TableOutcome (*)(
    const CQVRProApp&, qvr::TableKind, const qvr::ChooseFile&, qvr::TableFlowUi, bool);
using ImportFn
    = qvr::TableImportResult (*)(CQVRProApp&, qvr::TableKind, const qvr::ChooseFile&, qvr::TableFlowUi);

void runExport(benchmark::State& state, ExportFn exportTable, const std::string& name)
{
    const CQVRProApp& app = sharedProject();
    SilentPrompt prompt;
    qvr::NullProgressSink progress;
    const auto path = benchFile(name);
    for (auto _ : state) {
        // Each iteration rewrites the same file, since the chooser always returns path.
        if (exportTable(
                app, qvr::TableKind::Messages, [&] { return path; }, {prompt, progress}, false)
            != qvr::TableOutcome::Done)
            state.SkipWithError(prompt.lastError.c_str());
    }
    // Size of the file from the last iteration.
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    reportPeakMemory(state);
}

void runImport(benchmark::State& state, ExportFn exportTable, ImportFn importTable, const std::string& name)
{
    SilentPrompt prompt;
    qvr::NullProgressSink progress;
    const auto path = benchFile(name);
    // The input is written once, before the loop, by the matching export, so the import reads a
    // table this program produced.
    if (exportTable(
            sharedProject(), qvr::TableKind::Messages, [&] { return path; }, {prompt, progress}, false)
        != qvr::TableOutcome::Done) {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<CQVRProApp>();
        // The network is copied untimed, so the group and unit that rows name exist in the target
        // as in the source.
        app->GetNetwork() = sharedProject().GetNetwork();
        state.ResumeTiming();
        const qvr::TableImportResult result
            = importTable(*app, qvr::TableKind::Messages, [&] { return path; }, {prompt, progress});
        // Any count other than 65,534 marks an error.
        if (result.accepted != kMessageCount)
            state.SkipWithError("import failed");
        state.PauseTiming();
        // The imported project is destroyed outside the timed part, so only the import is
        // measured.
        app.reset();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

void BM_ExportCsv(benchmark::State& state)
{
    runExport(state, &qvr::exportTableCsv, "m.csv");
}

void BM_ImportCsv(benchmark::State& state)
{
    runImport(state, &qvr::exportTableCsv, &qvr::importTableCsv, "in.csv");
}

void BM_ExportXlsx(benchmark::State& state)
{
    runExport(state, &qvr::exportTableXlsx, "m.xlsx");
}

void BM_ImportXlsx(benchmark::State& state)
{
    runImport(state, &qvr::exportTableXlsx, &qvr::importTableWorkbook, "in.xlsx");
}

// The paste that follows an import: 65,534 messages into an empty message list.
void BM_PasteMessages(benchmark::State& state)
{
    SilentPrompt prompt;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<CQVRProApp>();
        // The 65,534 messages are copied into the import buffer untimed; only the paste is timed.
        app->GetImportBuffer() = sharedProject().GetMessages();
        state.ResumeTiming();
        if (qvr::pasteMessages(*app, {std::nullopt, qvr::PasteOverwrite::Overwrite}, prompt).added
            != kMessageCount)
            state.SkipWithError("paste failed");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

} // namespace

// No iteration count is set, so the library chooses how many runs to time.
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteMessages)->Unit(benchmark::kMillisecond);
