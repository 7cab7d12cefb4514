// The qvrpanel-sim program as scripts use it: its start-up lines, options, exit codes, the
// frame log and the state file written on signals.
#include "tests/sim/SimTestClient.h"
#include "tests/support/TestPaths.h"

#include "linkcomm/ProtocolCodes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the program inherits the test's environment.
extern char** environ;

using namespace qvr;
using namespace qvr::test;
namespace code = qvr::code;
using std::chrono::milliseconds;

namespace {

// The program running with its stdout and stderr on pipes; killed if a test leaves it running.
class SimProcess {
public:
    // Both pipes are close-on-exec, so the child keeps only the ends duplicated onto fd 1 and 2.
    // The parent closes its write ends after spawning, so its reads see end of file once the
    // program exits.
    explicit SimProcess(const std::vector<std::string>& args)
    {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        const std::string program = (binDir() / "qvrpanel-sim").string();
        std::vector<char*> argv {const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // A failed spawn leaves m_pid at -1, so started() is false and neither the destructor nor
        // waitExit targets a process.
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    // Only a program that waitExit has not yet reaped is killed, and waitpid then reaps it.
    ~SimProcess()
    {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_out);
        ::close(m_err);
    }

    // The next line of stdout (without its newline), or "" after the wait.
    std::string line(milliseconds wait = milliseconds(5000))
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // A complete line already in the buffer is returned first, so several lines that came
            // in one read come back one per call. A partial line stays buffered.
            if (const auto nl = m_buffer.find('\n'); nl != std::string::npos) {
                std::string l = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return l;
            }
            const auto left
                = std::chrono::duration_cast<milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p {m_out, POLLIN, 0};
            char chunk[256];
            ssize_t n = 0;
            // The time left is checked before poll, so poll never gets a negative timeout, which
            // would make it wait forever. A timeout, end of file or read error all give "".
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0
                || (n = ::read(m_out, chunk, sizeof chunk)) <= 0)
                return "";
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Reads stderr until end of file, so it returns only after the program has closed stderr,
    // usually by exiting.
    std::string errors()
    {
        std::string text;
        char chunk[256];
        ssize_t n;
        while ((n = ::read(m_err, chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<std::size_t>(n));
        return text;
    }
    void signal(int s) { ::kill(m_pid, s); }
    // The exit code once the program ends within the wait, else -1.
    int waitExit(milliseconds wait = milliseconds(5000))
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(milliseconds(2));
        }
        m_exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_exited = false;
    std::string m_buffer;
};

// Parsing is done with exceptions off. A missing or half-written file gives a discarded value that
// is not an object, so the is_object() wait below keeps polling.
nlohmann::json readJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

uint16_t portOf(const std::string& tcpLine)
{
    return static_cast<uint16_t>(std::stoi(tcpLine.substr(tcpLine.rfind(' ') + 1)));
}

TEST(SimProgram, PrintsItsWaysInServesAndSavesTheStateOnSignals)
{
    const auto dir = scratchDir("sim-program");
    // The start-up lines come in the order TCP, PTY, READY. Every client must then use the xor
    // checksum and address 2:5, which is 0x2005.
    SimProcess sim({"--tcp", "127.0.0.1:0", "--pty", "--checksum", "xor", "--address", "2:5", "--state",
        (dir / "state.json").string(), "--log", (dir / "log.jsonl").string()});
    ASSERT_TRUE(sim.started());
    const std::string tcp = sim.line();
    ASSERT_TRUE(tcp.starts_with("TCP 127.0.0.1 ")) << tcp << sim.errors();
    const std::string pty = sim.line();
    ASSERT_TRUE(pty.starts_with("PTY /dev/")) << pty;
    EXPECT_EQ(sim.line(), "READY");

    const auto written = exchangeOnce(
        portOf(tcp), code::kWriteDatasets, {1, 0, 0, 1, 0, 2, 0, 3, 0, 4}, CHECKSUM_XOR, 0x2005);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->code(), code::kWriteDatasets);
    SimTestClient serial(CHECKSUM_XOR, 0x2005);
    // substr(4) drops "PTY " and leaves the device path.
    ASSERT_TRUE(serial.openPty(pty.substr(4)));
    ASSERT_TRUE(serial.exchange(code::kStoreMessage, {0, 7, 2, 0x41}));

    // SIGUSR1 saves the state without stopping the program; the later TCP request is still served.
    sim.signal(SIGUSR1);
    // The file is written asynchronously, so the test waits until it parses as an object.
    ASSERT_TRUE(eventually([&] { return readJson(dir / "state.json").is_object(); }));
    EXPECT_EQ(readJson(dir / "state.json")["datasets"], nlohmann::json({1, 2, 3, 4}));

    // The memory is cleared after the SIGUSR1 save, so the empty messages read after SIGTERM show
    // that the state is saved again on the way out.
    ASSERT_TRUE(exchangeOnce(portOf(tcp), code::kClearMemory, {}, CHECKSUM_XOR, 0x2005));
    sim.signal(SIGTERM);
    EXPECT_EQ(sim.waitExit(), 0);
    const nlohmann::json state = readJson(dir / "state.json");
    EXPECT_EQ(state["format"], "qvrpanel-sim-state");
    EXPECT_EQ(state["checksum"], "xor");
    EXPECT_EQ(state["address"], nlohmann::json({{"group", 2}, {"unit", 5}}));
    EXPECT_TRUE(state["messages"].empty());
    EXPECT_EQ(state["system_attributes"].get<std::string>().size(), 128u);

    std::ifstream log(dir / "log.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(log, l);)
        lines.push_back(nlohmann::json::parse(l));
    // Six lines are one rx and one tx for each of the three requests: two over TCP and one over
    // the pty.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["dir"], "rx");
    EXPECT_EQ(lines[0]["code"], code::kWriteDatasets);
    EXPECT_EQ(lines[0]["address"], 0x2005);
    EXPECT_EQ(lines[0]["event"], "request");
    EXPECT_EQ(lines[1]["dir"], "tx");
    // The tx line holds the reply's exact wire bytes as hex text.
    EXPECT_EQ(lines[1]["hex"], "AA0620051033CC");
    EXPECT_TRUE(lines[1]["t"].is_number());
}

TEST(SimProgram, FaultOptionsReachThePanel)
{
    // --drop 1 silences the first request. --refuse 0x0B:6 answers code 0x0B with error 6, and the
    // test relies on kClearMemory being that code. The refusal data is {code, error}, as refusal()
    // builds it.
    SimProcess sim({"--tcp", "127.0.0.1:0", "--drop", "1", "--refuse", "0x0B:6"});
    const std::string tcp = sim.line();
    ASSERT_TRUE(tcp.starts_with("TCP ")) << sim.errors();
    ASSERT_EQ(sim.line(), "READY");
    SimTestClient client;
    ASSERT_TRUE(client.connectTcp(portOf(tcp)));
    ASSERT_TRUE(client.send(code::kClearMemory));
    // 200 ms without a frame is the check that the first request was dropped.
    EXPECT_FALSE(client.receive(milliseconds(200))); // request 1 is dropped
    const auto refused = client.exchange(code::kClearMemory);
    ASSERT_TRUE(refused);
    EXPECT_EQ(dataOf(*refused), (Bytes {code::kClearMemory, 6}));
    // SIGINT ends the program with exit code 0, as SIGTERM does.
    sim.signal(SIGINT);
    EXPECT_EQ(sim.waitExit(), 0);
}

// A state that cannot be written when the panel stops is a failure, not a quiet exit 0.
TEST(SimProgram, StateThatCannotBeWrittenAtTheEndExitsOne)
{
    // The folder exists at start-up, so the start check passes. It is removed before SIGTERM, so
    // only the final save fails. The message names the .tmp file, which the program writes next to
    // the target.
    const auto dir = scratchDir("sim-state-lost");
    const auto folder = dir / "gone";
    std::filesystem::create_directory(folder);
    SimProcess sim({"--tcp", "127.0.0.1:0", "--state", (folder / "state.json").string()});
    ASSERT_TRUE(sim.line().starts_with("TCP ")) << sim.errors();
    ASSERT_EQ(sim.line(), "READY");
    std::filesystem::remove(folder);
    sim.signal(SIGTERM);
    EXPECT_EQ(sim.waitExit(), 1);
    EXPECT_NE(sim.errors().find("cannot write " + (folder / "state.json.tmp").string()), std::string::npos)
        << sim.errors();
}

// The options, the expected exit code, and text that stderr must contain.
struct BadStart {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
};

class SimProgramRefuses : public testing::TestWithParam<BadStart> { };

TEST_P(SimProgramRefuses, WithAMessageAndItsExitCode)
{
    // No start-up line is read; the program is expected to exit on its own.
    SimProcess sim(GetParam().args);
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(sim.waitExit(), GetParam().exitCode);
    EXPECT_NE(sim.errors().find(GetParam().message), std::string::npos);
}

// Option errors exit 2. The non-loopback address is refused with exit 1 and a message naming
// --allow-remote.
INSTANTIATE_TEST_SUITE_P(Sim, SimProgramRefuses,
    testing::Values(BadStart {"UnknownChecksum", {"--checksum", "md5"}, 2, "--checksum"},
        BadStart {"AddressOutOfRange", {"--address", "16:1"}, 2, "--address"},
        BadStart {"MalformedDrop", {"--drop", "0"}, 2, "--drop"},
        BadStart {"MalformedRefusal", {"--refuse", "11"}, 2, "--refuse"},
        BadStart {"BothTapeModes", {"--tape-in", "/tmp/x", "--tape-out", "/etc/hostname"}, 2, "exclude"},
        BadStart {"UnknownOption", {"--bogus"}, 2, "bogus"},
        // A state that could not be saved at the end is refused at the start, with the reason.
        BadStart {"StateFolderMissing", {"--state", "/nonexistent/dir/s.json"}, 2,
            "--state: cannot write /nonexistent/dir/s.json: /nonexistent/dir: No such file or directory"},
        BadStart {"StateIsAFolder", {"--state", "/tmp"}, 2, "--state: /tmp is a folder"},
        // Refused before any socket is opened: the simulator never leaves the loopback.
        BadStart {"NonLoopbackAddress", {"--tcp", "192.0.2.1:0"}, 1, "--allow-remote"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
