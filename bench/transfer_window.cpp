// The Send To Panel window during a 1,000-message transfer to the virtual panel (qvrpanel-sim,
// a process of its own) over a pseudo-terminal whose replies come 16 ms late. Reported:
// - lateness_p99_ms: how late a 10 ms timer of the window's event loop fires, 99th percentile
//   (goal: within 100 ms - the window never freezes while the panel talks);
// - cpu_share: the program's CPU time over the wall time of the transfer, beside
//   cli_cpu_share, the same transfer without a window as the command line runs it;
// - cancel_ms (BM_TransferWindowCancel): from the Cancel click to the end of the transfer
//   (goal: within 100 ms).
#include "app/SendToPanelDialog.h"
#include "panelops/TransferToPanel.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptedPrompt.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace qvr;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_transfer_window";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

double cpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

test::SimProcess& slowPanel()
{
    static test::SimProcess sim({"--pty", "--delay-ms", "16"});
    return sim;
}

void fillProject(CQVRProApp& app, int count)
{
    for (int i = 1; i <= count; ++i) {
        CMessage message;
        message.SetNumber(static_cast<uint16_t>(i));
        message.SetText("MESSAGE " + std::to_string(i) + "\xFF");
        app.GetMessages().Add(message);
    }
}

PanelLink& pointAtPanel(PanelLink& link, const test::SimProcess& sim)
{
    link.setGroupAndUnit(1, 1);
    link.settings().computerInterface.line.checksum = CHECKSUM_CRC;
    link.setComPortDevice(1, sim.ptyPath());
    link.settings().computerInterface.port = 1;
    return link;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(
        values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())))];
}

// What every benchmark here starts from: the application, the slow virtual panel, and a project
// of state.range(0) messages with the window's prompt and remembered transfer mode.
struct TransferSetup {
    QApplication& qt = application();
    test::SimProcess& sim = slowPanel();
    CQVRProApp app;
    test::ScriptedPrompt prompt;
    TransferModeMemory modes;

    // Fills the project; false, with the benchmark skipped, when the virtual panel cannot run.
    bool prepare(benchmark::State& state)
    {
        if (!sim.ready()) {
            state.SkipWithError("qvrpanel-sim must be built beside this program");
            return false;
        }
        fillProject(app, static_cast<int>(state.range(0)));
        modes.remember(TransferMode::ComputerInterface);
        return true;
    }
};

// A shown Send To Panel window over a link of its own to the virtual panel.
struct WindowOnPanel {
    explicit WindowOnPanel(TransferSetup& setup)
        : dialog(setup.app, pointAtPanel(link, setup.sim), setup.prompt, setup.modes, {})
    {
        dialog.show();
    }
    PanelLink link;
    SendToPanelDialog dialog;
};

// The CPU time of this process and the wall time that runs take, added up.
struct CpuAndWall {
    double cpu = 0;
    double wall = 0;

    template<typename Run> bool add(Run&& run)
    {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        const bool ok = run();
        cpu += cpuSeconds() - cpuBefore;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        return ok;
    }
    double share() const { return wall > 0 ? cpu / wall : 0; }
};

void BM_TransferWindow(benchmark::State& state)
{
    TransferSetup setup;
    if (!setup.prepare(state))
        return;
    std::vector<double> lateness;
    CpuAndWall window, cli;
    for (auto _ : state) {
        WindowOnPanel shown(setup);
        QElapsedTimer sinceLast;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            lateness.push_back(std::max(0.0, static_cast<double>(sinceLast.nsecsElapsed()) / 1e6 - 10.0));
            sinceLast.restart();
        });
        sinceLast.start();
        tick.start(10);
        window.add([&] {
            shown.dialog.startButton().click();
            return true;
        });
        tick.stop();
        if (shown.dialog.result() != QDialog::Accepted) {
            state.SkipWithError("the transfer failed");
            return;
        }

        // The same transfer as the command line runs it: no window, no event loop.
        PanelLink cliLink;
        NullProgressSink quiet;
        TransferToPanel transfer(setup.app, pointAtPanel(cliLink, setup.sim), setup.prompt, quiet);
        if (!cli.add([&] { return transfer.start({}); })) {
            state.SkipWithError("the transfer without a window failed");
            return;
        }
    }
    state.counters["lateness_p99_ms"] = percentile(lateness, 0.99);
    state.counters["lateness_max_ms"] = percentile(lateness, 1.0);
    state.counters["cpu_share"] = window.share();
    state.counters["cli_cpu_share"] = cli.share();
}

void BM_TransferWindowCancel(benchmark::State& state)
{
    TransferSetup setup;
    if (!setup.prepare(state))
        return;
    std::vector<double> cancelMs;
    for (auto _ : state) {
        WindowOnPanel shown(setup);
        SendToPanelDialog& dialog = shown.dialog;
        std::chrono::steady_clock::time_point clicked {};
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The line shows the newest message when the window gets its turn, not every one.
            const QString line = dialog.statusLine();
            if (line.startsWith(QStringLiteral("Sending Message ..."))
                && line.mid(19).section(' ', 0, 0).toInt() >= 100) {
                watch.stop();
                clicked = std::chrono::steady_clock::now();
                dialog.cancelButton().click();
            }
        });
        watch.start(1);
        dialog.startButton().click();
        if (clicked == std::chrono::steady_clock::time_point {}) {
            state.SkipWithError("the transfer ended before Cancel");
            return;
        }
        cancelMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count());
    }
    state.counters["cancel_ms"] = percentile(cancelMs, 1.0);
}

BENCHMARK(BM_TransferWindow)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TransferWindowCancel)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
