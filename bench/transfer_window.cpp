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

void pointAtPanel(PanelLink& link, const test::SimProcess& sim)
{
    link.setGroupAndUnit(1, 1);
    link.settings().computerInterface.line.checksum = CHECKSUM_CRC;
    link.setComPortDevice(1, sim.ptyPath());
    link.settings().computerInterface.port = 1;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(
        values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())))];
}

void BM_TransferWindow(benchmark::State& state)
{
    application();
    test::SimProcess& sim = slowPanel();
    if (!sim.ready()) {
        state.SkipWithError("qvrpanel-sim must be built beside this program");
        return;
    }
    CQVRProApp app;
    fillProject(app, static_cast<int>(state.range(0)));
    test::ScriptedPrompt prompt;
    TransferModeMemory modes;
    modes.remember(TransferMode::ComputerInterface);
    std::vector<double> lateness;
    double cpu = 0, wall = 0, cliCpu = 0, cliWall = 0;
    for (auto _ : state) {
        PanelLink link;
        pointAtPanel(link, sim);
        SendToPanelDialog dialog(app, link, prompt, modes, {});
        dialog.show();
        QElapsedTimer sinceLast;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            lateness.push_back(std::max(0.0, static_cast<double>(sinceLast.nsecsElapsed()) / 1e6 - 10.0));
            sinceLast.restart();
        });
        sinceLast.start();
        tick.start(10);
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        dialog.startButton().click();
        cpu += cpuSeconds() - cpuBefore;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        tick.stop();
        if (dialog.result() != QDialog::Accepted) {
            state.SkipWithError("the transfer failed");
            return;
        }

        // The same transfer as the command line runs it: no window, no event loop.
        PanelLink cliLink;
        pointAtPanel(cliLink, sim);
        NullProgressSink quiet;
        TransferToPanel transfer(app, cliLink, prompt, quiet);
        const double cliCpuBefore = cpuSeconds();
        const auto cliWallBefore = std::chrono::steady_clock::now();
        if (!transfer.start({})) {
            state.SkipWithError("the transfer without a window failed");
            return;
        }
        cliCpu += cpuSeconds() - cliCpuBefore;
        cliWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - cliWallBefore).count();
    }
    state.counters["lateness_p99_ms"] = percentile(lateness, 0.99);
    state.counters["lateness_max_ms"] = percentile(lateness, 1.0);
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
    state.counters["cli_cpu_share"] = cliWall > 0 ? cliCpu / cliWall : 0;
}

void BM_TransferWindowCancel(benchmark::State& state)
{
    application();
    test::SimProcess& sim = slowPanel();
    if (!sim.ready()) {
        state.SkipWithError("qvrpanel-sim must be built beside this program");
        return;
    }
    CQVRProApp app;
    fillProject(app, static_cast<int>(state.range(0)));
    test::ScriptedPrompt prompt;
    TransferModeMemory modes;
    modes.remember(TransferMode::ComputerInterface);
    std::vector<double> cancelMs;
    for (auto _ : state) {
        PanelLink link;
        pointAtPanel(link, sim);
        SendToPanelDialog dialog(app, link, prompt, modes, {});
        dialog.show();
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
