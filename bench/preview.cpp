// One frame of the message preview: the 480 x 128 field of a full message of 4 lines of 20
// 2-inch characters in mixed colours, with a clock field. Target: under 1 ms a frame.
#include "message/DisplaySimulation.h"
#include "message/PreviewRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

qvr::PreviewMessage fullMessage()
{
    const std::string end = "\xFF";
    qvr::PreviewMessage m;
    m.text = "LINE 1 ABCDEFGHIJKLM" + end
        + "\x1B"
          "C2"
          "LINE 2 NOPQRSTUVWXYZ"
        + end
        + "\x1B"
          "C3"
        + "LINE 3 0123456789!?#" + end
        + "\x1B"
          "C1"
          "TIME "
        + std::string(8, '\x81') + " @@@@@@" + end;
    return m;
}

void BM_PreviewFieldFrame(benchmark::State& state)
{
    qvr::DisplaySimulation simulation(fullMessage(), {}, {});
    const qvr::PreviewRenderer renderer(simulation);
    const qvr::ClockReading clock {2024, 3, 5, 12, 34, 56};
    qvr::PixelBuffer field(480, 128);
    for (auto _ : state) {
        renderer.render(clock, 0, 0, field);
        benchmark::DoNotOptimize(field.rgb().data());
    }
}
BENCHMARK(BM_PreviewFieldFrame)->Unit(benchmark::kMicrosecond);

void BM_PreviewTickAndFrame(benchmark::State& state)
{
    qvr::PreviewMessage m = fullMessage();
    m.scrolling = true;
    m.scrollLeft = false;
    qvr::DisplaySimulation simulation(m, {}, {});
    const qvr::PreviewRenderer renderer(simulation);
    const qvr::ClockReading clock {2024, 3, 5, 12, 34, 56};
    for (auto _ : state) {
        simulation.step();
        benchmark::DoNotOptimize(renderer.renderField(clock));
    }
}
BENCHMARK(BM_PreviewTickAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
