// Transfer of a whole project to the virtual panel (qvrpanel-sim, a process of its own beside
// this program, so that the CPU counted is the program's alone): over a pseudo-terminal, and
// over TCP on 127.0.0.1 in both pacing modes. Reported per run: seconds per message
// (per_message) and the share of one core the program used while transferring (cpu_share).
//
// Compatible pacing keeps the panel interface's real pauses (300 ms before and after each send,
// a connection per exchange): about 0.6 s a message, so it runs with 20 messages, not 1,000.
// Each case runs with the program's status poll of the request wait (50 ms) and with 1 ms.
//
// BM_TransferPaced: 1,000 messages over a pseudo-terminal to a panel that answers after the
// wire time (qvrpanel-sim --delay-ms 16), reporting the program's CPU per exchange
// (cpu_per_exchange_us) and its share of the wall time (goal <= 1%).
#include "document/QVRProApp.h"
#include "linkcomm/LinkTiming.h"
#include "panelops/PanelLink.h"
#include "panelops/TransferToPanel.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace qvr;

// qvrpanel-sim started with --tcp 127.0.0.1:0 --pty; its endpoints read from its first lines.
class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& extra = {})
    {
        const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qvrpanel-sim";
        int out[2];
        if (!std::filesystem::exists(program) || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string path = program.string();
        std::vector<std::string> args {path, "--tcp", "127.0.0.1:0", "--pty"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool spawned = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned)
            readEndpoints(out[0]);
        ::close(out[0]);
    }
    ~SimProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool ready() const { return m_ready; }
    uint16_t tcpPort() const { return m_port; }
    const std::string& ptyPath() const { return m_pty; }

private:
    void readEndpoints(int fd)
    {
        FILE* in = ::fdopen(::dup(fd), "r");
        char line[512];
        while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) {
            std::string text(line);
            text.erase(text.find_last_not_of("\r\n") + 1);
            if (text.rfind("TCP ", 0) == 0)
                m_port = static_cast<uint16_t>(std::stoi(text.substr(text.rfind(' ') + 1)));
            else if (text.rfind("PTY ", 0) == 0)
                m_pty = text.substr(4);
            else if (text == "READY") {
                m_ready = true;
                break;
            }
        }
        if (in != nullptr)
            std::fclose(in);
    }

    pid_t m_pid = -1;
    bool m_ready = false;
    uint16_t m_port = 0;
    std::string m_pty;
};

SimProcess& simProcess()
{
    static SimProcess process;
    return process;
}

// A panel that answers each request after about the time its bytes take on the wire.
SimProcess& pacedSimProcess()
{
    static SimProcess process({"--delay-ms", "16"});
    return process;
}

void fillProject(CQVRProApp& app, int count)
{
    app.NewProject();
    for (int n = 1; n <= count; ++n) {
        CMessage message;
        message.SetNumber(static_cast<uint16_t>(n));
        message.SetText("MESSAGE " + std::to_string(n) + " LINE 1\xFFSECOND LINE\xFF");
        app.GetMessages().Add(message);
    }
}

double processCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

enum class Way { Pty, TcpFast, TcpCompatible };

void pointLink(PanelLink& link, Way way)
{
    PanelLinkSettings& s = link.settings();
    link.setGroupAndUnit(1, 1);
    s.computerInterface.line.checksum = CHECKSUM_CRC;
    if (way == Way::Pty) {
        link.setComPortDevice(1, simProcess().ptyPath());
        s.computerInterface.port = 1;
        return;
    }
    s.computerInterface.port = kLinkPortEthernet;
    s.ethernet.addressText = "127.0.0.1";
    s.ethernet.address = {127, 0, 0, 1};
    s.ethernet.tcpPort = simProcess().tcpPort();
    s.ethernet.inUse = true;
    link.setEthernetPacing(way == Way::TcpFast ? EthernetPacing::Fast : EthernetPacing::Compatible);
}

struct Spent {
    bool ok = true;
    double cpu = 0; // seconds of this process's CPU
    double wall = 0;
};

// Transfers the project once per iteration; what the transfers cost in all.
Spent transferEachIteration(benchmark::State& state, CQVRProApp& app, PanelLink& link)
{
    struct Quiet final : IUserPrompt {
        void Info(const std::string&) override { }
        void Warn(const std::string&) override { }
        void Error(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
        bool AskYesNo(const std::string&) override { return true; }
        PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::Yes; }
        bool AskOkCancel(const std::string&) override { return true; }
    } prompt;
    NullProgressSink progress;
    Spent spent;
    for (auto _ : state) {
        TransferToPanel transfer(app, link, prompt, progress);
        const double cpuBefore = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (!transfer.start({})) {
            state.SkipWithError("transfer failed");
            spent.ok = false;
            return spent;
        }
        spent.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        spent.cpu += processCpuSeconds() - cpuBefore;
    }
    return spent;
}

void BM_Transfer(benchmark::State& state, Way way)
{
    if (!simProcess().ready()) {
        state.SkipWithError("qvrpanel-sim must be built beside this program");
        return;
    }
    const int messages = static_cast<int>(state.range(0));
    CQVRProApp app;
    fillProject(app, messages);
    PanelLink link;
    pointLink(link, way);
    RequestWaitTiming wait;
    wait.statusPoll = std::chrono::milliseconds(state.range(1));
    link.setWaitTiming(wait);
    const Spent spent = transferEachIteration(state, app, link);
    if (!spent.ok)
        return;
    state.counters["messages"] = messages;
    state.counters["per_message"] = benchmark::Counter(static_cast<double>(messages),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["cpu_share"] = spent.wall > 0 ? spent.cpu / spent.wall : 0;
}

void BM_TransferPaced(benchmark::State& state)
{
    SimProcess& sim = pacedSimProcess();
    if (!sim.ready()) {
        state.SkipWithError("qvrpanel-sim must be built beside this program");
        return;
    }
    CQVRProApp app;
    fillProject(app, static_cast<int>(state.range(0)));
    PanelLink link;
    link.setGroupAndUnit(1, 1);
    link.settings().computerInterface.line.checksum = CHECKSUM_CRC;
    link.setComPortDevice(1, sim.ptyPath());
    link.settings().computerInterface.port = 1;
    std::atomic<int64_t> exchanges {0};
    link.setTraceHook([&exchanges](const TraceEvent& e) {
        if (e.direction == TraceDirection::Sent)
            ++exchanges;
    });
    const Spent spent = transferEachIteration(state, app, link);
    if (!spent.ok)
        return;
    state.counters["exchanges"]
        = static_cast<double>(exchanges.load()) / static_cast<double>(state.iterations());
    state.counters["cpu_per_exchange_us"]
        = exchanges > 0 ? 1e6 * spent.cpu / static_cast<double>(exchanges.load()) : 0;
    state.counters["cpu_share"] = spent.wall > 0 ? spent.cpu / spent.wall : 0;
}

BENCHMARK(BM_TransferPaced)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_CAPTURE(BM_Transfer, Pty, Way::Pty)
    ->Args({1000, 50})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Transfer, TcpFast, Way::TcpFast)
    ->Args({1000, 50})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Transfer, TcpCompatible, Way::TcpCompatible)
    ->Args({20, 50})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
