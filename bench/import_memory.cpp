// Peak memory of the table imports as a script runs them (qvrctl in a process of its own per run):
// any input, of any size, at most 128 MiB; 65,534 valid message rows at most 64 MiB. Each result
// shows the run's peak resident size (peak_MiB) beside its goal (goal_MiB); a run over its goal is
// reported as an error.
#include "bench/ChildProcess.h"
#include "document/QVRProApp.h"
#include "interchange/CsvFlows.h"
#include "interchange/WorkbookFlows.h"
#include "message/MessageText.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The loop in fullProject counts a uint16_t up to and including this value, so it ends at 65,535.
// If the value were 65,535, `n <= kMessageCount` would hold for every uint16_t and the loop would
// never end.
constexpr uint16_t kMessageCount = 65534;

// Answers yes to every question and drops every message, so the xlsx export in validXlsx runs to
// the end without stopping.
class SilentPrompt final : public qvr::IUserPrompt {
public:
    void Info(const std::string&) override { }
    void Warn(const std::string&) override { }
    void Error(const std::string&) override { }
    bool AskYesNo(const std::string&) override { return true; }
    qvr::PromptAnswer AskYesNoCancel(const std::string&) override { return qvr::PromptAnswer::Yes; }
    bool AskOkCancel(const std::string&) override { return true; }
};

fs::path workFolder()
{
    // The lambda runs once per process. Every input file goes into a folder named after this
    // process's pid.
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("qvr-bench-import-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::string qvrctl()
{
    // Finds qvrctl beside the running benchmark binary through /proc/self/exe. Both programs must
    // sit in the same directory on a system with procfs.
    return (fs::read_symlink("/proc/self/exe").parent_path() / "qvrctl").string();
}

// A full project's message table: two lines with a clock field per message.
CQVRProApp& fullProject()
{
    // Built on the first call and kept for the process. The count check makes later calls reuse
    // it; its messages are numbered 1 to 65,534.
    static CQVRProApp app;
    if (app.GetMessages().GetCount() == 0) {
        for (uint16_t n = 1; n <= kMessageCount; ++n) {
            CMessage m = app.MakeNewMessage(n);
            m.SetText(qvr::parseCodeForm("MESSAGE " + std::to_string(n) + "<EOL><HH:MM> LINE TWO, OK"));
            // Each message is copied into a new heap object owned by the list.
            app.GetMessages().Add(std::make_unique<CMessage>(m));
        }
    }
    return app;
}

const fs::path& validCsv()
{
    static const fs::path path = [] {
        const fs::path p = workFolder() / "valid.csv";
        std::ofstream(p, std::ios::binary) << qvr::tableCsv(fullProject(), qvr::TableKind::Messages, false);
        return p;
    }();
    return path;
}

const fs::path& validXlsx()
{
    static const fs::path path = [] {
        const fs::path p = workFolder() / "valid.xlsx";
        SilentPrompt prompt;
        qvr::NullProgressSink progress;
        // The file chooser always returns p, so the export writes straight to the fixed path.
        qvr::exportTableXlsx(fullProject(), qvr::TableKind::Messages, [&p] { return p; }, {prompt, progress});
        return p;
    }();
    return path;
}

// The valid rows again and again, past any project's size: `copies` times the table's rows.
fs::path repeatedCsv(int copies)
{
    const fs::path p = workFolder() / ("repeated-" + std::to_string(copies) + ".csv");
    // The file for a given copy count is written once; a later call with the same count returns it
    // as it is.
    if (fs::exists(p))
        return p;
    const std::string table = qvr::tableCsv(fullProject(), qvr::TableKind::Messages, false);
    // Drops everything through the first CRLF, the header line, so the extra copies hold rows
    // only. If there were no CRLF, npos + 2 would wrap to 1 and only the first character would be
    // dropped.
    const std::string rows = table.substr(table.find("\r\n") + 2);
    std::ofstream out(p, std::ios::binary);
    out << table;
    // Counting from 1 keeps the first copy as the whole table with its header. With copies = 16
    // that gives 16 × 65,534 = 1,048,544 rows.
    for (int i = 1; i < copies; ++i)
        out << rows;
    return p;
}

fs::path generated(const std::string& name, const std::function<void(std::ofstream&)>& write)
{
    const fs::path p = workFolder() / name;
    // The writer runs only when the file is missing, so each named input is made once per process
    // folder.
    if (!fs::exists(p)) {
        std::ofstream out(p, std::ios::binary);
        write(out);
    }
    return p;
}

void runImport(benchmark::State& state, const std::string& command, const fs::path& input, double goalMiB)
{
    const fs::path project = workFolder() / "target.qvr";
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removing a file that is not there just returns false, so the first iteration needs no
        // check.
        fs::remove(project);
        // The fresh project is made untimed in its own child process; only the import that follows
        // is timed.
        qvr::bench::runChild({qvrctl(), "-q", "new", project.string()}, "/dev/null");
        state.ResumeTiming();
        const auto run = qvr::bench::runChild(
            {qvrctl(), "-q", command, "messages", input.string(), project.string()}, "/dev/null");
        // A failed run is marked as an error, but its peakMiB is still kept.
        if (!run.ok)
            state.SkipWithError("the import did not run");
        // The largest peak over all iterations is kept.
        peak = std::max(peak, run.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["goal_MiB"] = goalMiB;
    // Divides bytes by 1,048,576. The comma line is 52,428,802 bytes, so it shows about 50.0.
    state.counters["input_MiB"] = static_cast<double>(fs::file_size(input)) / (1024.0 * 1024.0);
    // Compared after the loop, so the goal is checked against the worst iteration.
    if (peak > goalMiB)
        state.SkipWithError(("peak " + std::to_string(peak) + " MiB is over the goal").c_str());
}

void BM_Csv65534ValidRows(benchmark::State& state)
{
    runImport(state, "import-csv", validCsv(), 64);
}

void BM_Xlsx65534ValidRows(benchmark::State& state)
{
    runImport(state, "import-xlsx", validXlsx(), 64);
}

void BM_CsvAMillionRows(benchmark::State& state)
{
    runImport(state, "import-csv", repeatedCsv(16), 128);
}

void BM_CsvFiftyMiBLineOfCommas(benchmark::State& state)
{
    // 50u << 20 is 52,428,800 commas followed by one CRLF: a single line with no row break.
    runImport(state, "import-csv",
        generated("commas.csv", [](std::ofstream& out) { out << std::string(50u << 20, ',') << "\r\n"; }),
        128);
}

void BM_CsvFiftyMiBRowOfCommas(benchmark::State& state)
{
    const std::string table = qvr::tableCsv(fullProject(), qvr::TableKind::Messages, true);
    runImport(state, "import-csv",
        generated("row-commas.csv",
            [&table](std::ofstream& out) {
                // Keeps only the table's header line, then adds one 50 MiB row of commas.
                out << table.substr(0, table.find("\r\n") + 2) << std::string(50u << 20, ',') << "\r\n";
            }),
        128);
}

void BM_CsvQuarterMillionBadRows(benchmark::State& state)
{
    const std::string table = qvr::tableCsv(fullProject(), qvr::TableKind::Messages, true);
    runImport(state, "import-csv",
        generated("bad-rows.csv",
            [&table](std::ofstream& out) {
                out << table.substr(0, table.find("\r\n") + 2);
                // Writes 250,000 copies of the same short row after the header, almost four times
                // the valid row count.
                for (int i = 0; i < 250000; ++i)
                    out << "0,BAD\r\n";
            }),
        128);
}

// One iteration each, since every iteration starts two child processes on a large input.
BENCHMARK(BM_Csv65534ValidRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Xlsx65534ValidRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CsvAMillionRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CsvFiftyMiBLineOfCommas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CsvFiftyMiBRowOfCommas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CsvQuarterMillionBadRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
