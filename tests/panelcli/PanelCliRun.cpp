/*
 * Starts the built qvrctl and qvrpanel-sim as child processes through posix_spawn. runQvrctlWith
 * gives qvrctl /dev/null as stdin and two files in a scratch directory as stdout and stderr, waits
 * for it to end, then reads both files back. SimProcess reads the simulator's stdout through a
 * pipe until READY appears, taking the TCP port and pseudo-terminal path from the words before it.
 * Its destructor sends SIGTERM and reaps the process.
 */
#include "tests/panelcli/PanelCliRun.h"

#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qvr::test {

namespace {

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pointers point into program and arguments, so they stay valid only while those strings live.
// The trailing nullptr ends the list as posix_spawn requires.
std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv {const_cast<char*>(program.c_str())};
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The test's environment with the entries added or replaced.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra)
{
    // Drops every inherited entry whose name appears in extra, then appends extra, so each
    // overridden name occurs once. An entry without '=' is taken whole as its name.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!extra.contains(name))
            env.push_back(entry);
    }
    for (const auto& [name, value] : extra)
        env.push_back(name + "=" + value);
    return env;
}

} // namespace

CliRun runQvrctlWith(
    const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment)
{
    const auto dir = scratchDir("panelcli-output");
    const std::string program = (binDir() / "qvrctl").string();
    auto argv = argvOf(program, arguments);
    // Time-outs are shrunk by default; a caller's own QVRCTL_TICK_MS replaces this one.
    std::map<std::string, std::string> extra {{"QVRCTL_TICK_MS", "2"}};
    for (const auto& [name, value] : environment)
        extra[name] = value;
    std::vector<std::string> env = environmentWith(extra);
    std::vector<char*> envp;
    // envp points into env's strings, so env must outlive the posix_spawn call below.
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    CliRun result;
    // If the spawn fails, exitCode stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Death by a signal is reported as 128 plus the signal number, as shells do; for example,
        // SIGKILL (9) gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(dir / "out");
    result.err = slurp(dir / "err");
    return result;
}

SimProcess::SimProcess(const std::vector<std::string>& arguments)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    const std::string program = (binDir() / "qvrpanel-sim").string();
    // The fixed options come first and the caller's arguments follow them.
    std::vector<std::string> all {"--tcp", "127.0.0.1:0", "--pty"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    auto argv = argvOf(program, all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child's stdout becomes the pipe's write end, and its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const bool spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent closes its write end first, so read returns 0 once the simulator exits and the
    // wait below ends early.
    m_stdout = fds[0];
    if (!spawned) {
        // With m_pid at -1 the destructor sends no signal, but it still closes the pipe.
        m_pid = -1;
        return;
    }
    std::string text;
    // Waits at most 10 seconds. Each poll lasts at most 100 ms, so the deadline is rechecked even
    // when no output arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.find("READY\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p {m_stdout, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(m_stdout, buffer, sizeof buffer);
        // End of file or a read error stops the wait; m_ready then stays false unless READY was
        // already read.
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Parses the collected words as "TCP <host> <port>", "PTY <path>" and "READY". Only the port
    // is kept from the TCP line, since tcpLink always uses 127.0.0.1.
    std::istringstream lines(text);
    std::string word;
    while (lines >> word) {
        if (word == "TCP") {
            std::string host;
            lines >> host >> m_tcpPort;
        } else if (word == "PTY") {
            lines >> m_ptyPath;
        } else if (word == "READY") {
            m_ready = true;
        }
    }
}

SimProcess::~SimProcess()
{
    // The process is reaped after SIGTERM, so no zombie remains and anything it writes on exit is
    // complete before the destructor returns.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    if (m_stdout >= 0)
        ::close(m_stdout);
}

} // namespace qvr::test
