// qvrpanel-sim: a virtual master panel on TCP (loopback unless --allow-remote) and on a
// pseudo-terminal. Prints "TCP <host> <port>", "PTY <path>" (with --pty) and "READY", then
// serves until SIGTERM or SIGINT, writing --state FILE then and on SIGUSR1. SIGUSR2 stands for
// the operator pressing ENTER in Tape-Out mode. --display shows the panel's LED field in a
// window (closing it ends the program as SIGTERM does); --snapshot FILE.png writes the field
// whenever it changes, with or without a display.
// Exit codes: 0 after a signal, 1 when it cannot start or the state could not be written at the
// end, 2 for a usage error (a --state file that could not be written is one).
#include "sim/PanelSimulator.h"
#include "sim/SimOptions.h"
#include "simprogram/FieldWindow.h"
#include "simview/FieldDriver.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

using namespace qvr;
using namespace qvr::sim;

namespace {

struct Options {
    std::string tcp = "127.0.0.1:10000";
    bool pty = false;
    bool allowRemote = false;
    std::string checksum = "crc";
    std::string address = "1:1";
    std::string stateFile;
    std::string logFile;
    std::string tapeIn;
    std::string tapeOut;
    std::vector<std::string> corrupt, drop, echo, refuse;
    uint32_t delayMs = 0;
    bool dedupe = false;
    std::optional<uint32_t> baud;
    std::string parity;
    std::string stop;
    bool display = false;
    std::string snapshot;
};

void addOptions(CLI::App& app, Options& o)
{
    app.add_option("--tcp", o.tcp, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_flag("--pty", o.pty, "also serve a pseudo-terminal and print its path");
    app.add_flag("--allow-remote", o.allowRemote, "allow a non-loopback --tcp address");
    app.add_option("--checksum", o.checksum, "none, crc, xor, or or sum")->capture_default_str();
    app.add_option("--address", o.address, "the panel's GROUP:UNIT")->capture_default_str();
    app.add_option("--state", o.stateFile, "memory dump written on SIGTERM, SIGINT and SIGUSR1");
    app.add_option("--log", o.logFile, "one JSON object per frame");
    app.add_option("--tape-in", o.tapeIn, "Tape-In mode: capture every byte received into FILE");
    app.add_option("--tape-out", o.tapeOut, "Tape-Out mode: stream FILE to each peer that connects")
        ->check(CLI::ExistingFile);
    app.add_option("--corrupt-checksum", o.corrupt, "damage the checksum of reply N[,N...]");
    app.add_option("--drop", o.drop, "ignore request N[,N...]");
    app.add_option("--refuse", o.refuse, "refuse every request of CODE with panel error ERR (CODE:ERR)");
    app.add_option("--echo", o.echo, "answer request N[,N...] with its own bytes");
    app.add_option("--delay-ms", o.delayMs, "wait D ms before each reply");
    app.add_flag("--dedupe", o.dedupe, "answer a retried request with the previous reply");
    app.add_option(
        "--baud", o.baud, "the panel's baud rate on the pty (300-38400); a client at another gets noise");
    app.add_option("--parity", o.parity, "the panel's parity on the pty: none, odd or even (default none)");
    app.add_option("--stop", o.stop, "the panel's stop bits on the pty: 1 or 2 (default 1)");
    app.add_flag("--display", o.display, "show the panel's LED field in a window");
    app.add_option("--snapshot", o.snapshot, "write the LED field to FILE.png whenever it changes");
}

// --baud, --parity and --stop as the panel's line; nullopt when none is given. False (after a
// message) for a malformed value or without --pty.
bool buildLine(const Options& o, std::optional<PanelLine>& line)
{
    if (!o.baud && o.parity.empty() && o.stop.empty())
        return true;
    if (!o.pty) {
        std::fprintf(stderr, "qvrpanel-sim: --baud, --parity and --stop set the pty's line: add --pty\n");
        return false;
    }
    static constexpr uint32_t kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    PanelLine l;
    if (o.baud) {
        if (std::find(std::begin(kRates), std::end(kRates), *o.baud) == std::end(kRates)) {
            std::fprintf(
                stderr, "qvrpanel-sim: --baud wants 300, 600, 1200, 2400, 4800, 9600, 19200 or 38400\n");
            return false;
        }
        l.baud = *o.baud;
    }
    if (!o.parity.empty()) {
        const auto parity = parseParityWord(o.parity);
        if (!parity) {
            std::fprintf(stderr, "qvrpanel-sim: --parity wants none, odd or even\n");
            return false;
        }
        l.parity = *parity;
    }
    if (!o.stop.empty()) {
        if (o.stop != "1" && o.stop != "2") {
            std::fprintf(stderr, "qvrpanel-sim: --stop wants 1 or 2\n");
            return false;
        }
        l.stopBits = o.stop == "1" ? 1 : 2;
    }
    line = l;
    return true;
}

bool addNumbers(const std::vector<std::string>& texts, std::set<uint64_t>& into, const char* option)
{
    for (const std::string& text : texts) {
        const auto numbers = parseNumberList(text);
        if (!numbers) {
            std::fprintf(
                stderr, "qvrpanel-sim: %s wants N[,N...] (from 1), not \"%s\"\n", option, text.c_str());
            return false;
        }
        into.insert(numbers->begin(), numbers->end());
    }
    return true;
}

// The options as a configuration; false (after a message) for a malformed value.
bool buildConfig(const Options& o, PanelSimConfig& config)
{
    const auto checksum = parseChecksumName(o.checksum);
    const auto address = parseGroupUnit(o.address);
    if (!checksum || !address) {
        std::fprintf(stderr, "qvrpanel-sim: %s\n",
            !checksum ? "--checksum wants none, crc, xor, or or sum"
                      : "--address wants GROUP:UNIT (0-15:0-4095)");
        return false;
    }
    if (!o.tapeIn.empty() && !o.tapeOut.empty()) {
        std::fprintf(stderr, "qvrpanel-sim: --tape-in and --tape-out exclude each other\n");
        return false;
    }
    config.checksum = *checksum;
    config.address = *address;
    config.keepEvents = false;
    config.logFile = o.logFile;
    config.tapeInFile = o.tapeIn;
    config.tapeOutFile = o.tapeOut;
    config.mode = !o.tapeIn.empty() ? PanelMode::TapeIn
        : !o.tapeOut.empty()        ? PanelMode::TapeOut
                                    : PanelMode::ComputerInterface;
    FaultPlan& f = config.faults;
    f.delayMs = o.delayMs;
    f.dedupe = o.dedupe;
    for (const std::string& text : o.refuse) {
        const auto refusal = parseRefusal(text);
        if (!refusal) {
            std::fprintf(stderr, "qvrpanel-sim: --refuse wants CODE:ERR, not \"%s\"\n", text.c_str());
            return false;
        }
        f.refusals[refusal->first] = refusal->second;
    }
    if (!buildLine(o, config.line))
        return false;
    return addNumbers(o.corrupt, f.corruptReplies, "--corrupt-checksum")
        && addNumbers(o.drop, f.dropRequests, "--drop") && addNumbers(o.echo, f.echoRequests, "--echo");
}

bool saveState(const PanelSimulator& sim, const std::string& file)
{
    if (file.empty() || sim.writeState(file))
        return true;
    std::fprintf(stderr, "qvrpanel-sim: %s\n", sim.lastError().c_str());
    return false;
}

// What a signal asks for; false for the ones that end the program.
bool takeSignal(PanelSimulator& sim, int signal, const std::string& stateFile)
{
    if (signal == SIGUSR1)
        saveState(sim, stateFile);
    else if (signal == SIGUSR2)
        sim.triggerTapeOut();
    return signal != SIGTERM && signal != SIGINT;
}

int stopAndSave(PanelSimulator& sim, const std::string& stateFile)
{
    sim.stop();
    return saveState(sim, stateFile) ? 0 : 1;
}

// Serves until SIGTERM or SIGINT. The signals are blocked in every thread and taken here. With a
// field driver, the field is brought up to date between signals, when it wants to be.
int serveUntilSignalled(
    PanelSimulator& sim, const sigset_t& signals, const std::string& stateFile, simview::FieldDriver* field)
{
    std::string lastError;
    for (;;) {
        int signal = 0;
        if (field == nullptr) {
            signal = sigwaitinfo(&signals, nullptr);
        } else {
            const int ms = field->advance(simview::FieldDriver::Clock::now());
            if (field->snapshotError() != lastError && !field->snapshotError().empty())
                std::fprintf(stderr, "qvrpanel-sim: --snapshot: %s\n", field->snapshotError().c_str());
            lastError = field->snapshotError();
            const timespec timeout {ms / 1000, (ms % 1000) * 1'000'000L};
            signal = sigtimedwait(&signals, nullptr, &timeout);
        }
        if (signal > 0 && !takeSignal(sim, signal, stateFile))
            return stopAndSave(sim, stateFile);
    }
}

// The window of --display on Qt's event loop; the signals are taken by a thread of their own,
// which asks the loop to end. Closing the window ends the program too.
int serveWithWindow(
    PanelSimulator& sim, const sigset_t& signals, const Options& o, simview::PanelLinks links, char* program)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication app(argc, argv);
    simview::FieldDriver driver(sim, o.snapshot);
    simprogram::FieldWindow window(sim, driver, std::move(links));
    window.show();
    std::atomic<bool> closing {false};
    std::thread taker([&] {
        for (;;) {
            const int signal = sigwaitinfo(&signals, nullptr);
            if (closing)
                return;
            if (signal > 0 && !takeSignal(sim, signal, o.stateFile)) {
                QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
                return;
            }
        }
    });
    app.exec();
    closing = true;
    pthread_kill(taker.native_handle(), SIGUSR1); // wakes the taker if it still waits
    taker.join();
    return stopAndSave(sim, o.stateFile);
}

// --display needs somewhere to show its window.
bool haveDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app {"qvrpanel-sim: a virtual QVR master panel for tests and for trying the program"};
    Options options;
    addOptions(app, options);
    app.set_version_flag(
        "--version", "qvrpanel-sim " QVR_PROGRAM_VERSION, "print the program's version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    PanelSimConfig config;
    if (!buildConfig(options, config))
        return 2;
    if (!options.stateFile.empty()) {
        if (const std::string problem = stateFileProblem(options.stateFile); !problem.empty()) {
            std::fprintf(stderr, "qvrpanel-sim: --state: %s\n", problem.c_str());
            return 2;
        }
    }
    if (options.display && !haveDisplay()) {
        std::fprintf(stderr,
            "qvrpanel-sim: --display needs a display (DISPLAY is not set); --snapshot FILE.png works without "
            "one\n");
        return 1;
    }
    const auto hostPort = parseHostPort(options.tcp);
    if (!hostPort) {
        std::fprintf(stderr, "qvrpanel-sim: --tcp wants HOST:PORT, not \"%s\"\n", options.tcp.c_str());
        return 2;
    }

    // Block the signals before any thread starts, so that only sigwaitinfo below takes them.
    sigset_t signals;
    sigemptyset(&signals);
    for (const int s : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2})
        sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    PanelSimulator sim(config);
    if (!sim.lastError().empty()) {
        std::fprintf(stderr, "qvrpanel-sim: %s\n", sim.lastError().c_str());
        return 1;
    }
    const auto port = sim.serveTcp(hostPort->second, hostPort->first, options.allowRemote);
    if (!port) {
        std::fprintf(stderr, "qvrpanel-sim: %s\n", sim.lastError().c_str());
        return 1;
    }
    std::string shownHost = hostPort->first == "localhost" ? "127.0.0.1" : hostPort->first;
    if (shownHost.size() > 2 && shownHost.front() == '[' && shownHost.back() == ']')
        shownHost = shownHost.substr(1, shownHost.size() - 2);
    std::printf("TCP %s %u\n", shownHost.c_str(), *port);
    simview::PanelLinks links {shownHost + ":" + std::to_string(*port), ""};
    if (options.pty) {
        const auto path = sim.servePty();
        if (!path) {
            std::fprintf(stderr, "qvrpanel-sim: %s\n", sim.lastError().c_str());
            return 1;
        }
        std::printf("PTY %s\n", path->c_str());
        links.pty = *path;
    }
    std::printf("READY\n");
    std::fflush(stdout);
    if (options.display)
        return serveWithWindow(sim, signals, options, std::move(links), argv[0]);
    if (!options.snapshot.empty()) {
        simview::FieldDriver field(sim, options.snapshot);
        return serveUntilSignalled(sim, signals, options.stateFile, &field);
    }
    return serveUntilSignalled(sim, signals, options.stateFile, nullptr);
}
