/*
 * Runs built programs as child processes for tests through posix_spawn. runProgram waits for the
 * exit with stdout and stderr sent to files in a new numbered scratch folder. runProgramOnTerminal
 * gives stderr a raw pseudo-terminal and reads it until the child's side closes. SimProcess starts
 * qvrpanel-sim in the background and reads its TCP port, PTY path and READY from its stdout file.
 * The argv and envp builders return pointers into strings the caller owns, so those strings must
 * outlive the spawn call.
 */
#include "tests/support/RunProgram.h"

#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace qvr::test {

namespace {

// Whole file as bytes; a file that cannot be opened gives an empty string, so a run that never
// started yields empty out and err.
std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Program path first, then the arguments, then the null terminator; const_cast only fits exec's
// char* array type, and the pointers stay valid while `program` and `arguments` live.
std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv {const_cast<char*>(program.c_str())};
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Null-terminated pointers to `entries`, as exec's environment wants them; valid while
// `entries` lives.
std::vector<char*> pointersTo(std::vector<std::string>& entries)
{
    std::vector<char*> pointers;
    pointers.reserve(entries.size() + 1);
    for (auto& e : entries)
        pointers.push_back(e.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The test's environment with the entries added or replaced.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> env;
    // An entry's name is its text up to the first '='. A name that `extra` holds is dropped here
    // and re-added below, so {"HOME": "/x"} replaces HOME=/root with HOME=/x. An empty value still
    // gives "NAME=", a variable that is present but empty.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (!extra.contains(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : extra)
        env.push_back(name + "=" + value);
    return env;
}

std::string programPath(const std::string& program)
{
    // A bare name such as "qvrctl" becomes binDir()/qvrctl; anything containing '/' is used as
    // given.
    return program.find('/') == std::string::npos ? (binDir() / program).string() : program;
}

// A scratch folder of its own for every run, also when tests run programs from several threads.
std::filesystem::path runFolder(const char* kind)
{
    // The atomic counter gives concurrent callers distinct names ("run-0", "sim-1", ...), and
    // scratchDir empties each folder before use.
    static std::atomic<unsigned> counter {0};
    return scratchDir(std::string(kind) + "-" + std::to_string(counter++));
}

// The lines of the program's output file once it holds READY (ten seconds at most).
std::vector<std::string> readStartLines(const std::filesystem::path& file)
{
    // Rereads the whole file every 10 ms until READY appears or the deadline passes. Only
    // newline-ended lines are returned. On timeout the result is empty, which leaves SimProcess
    // not ready.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        const std::string text = slurp(file);
        if (text.find("READY\n") != std::string::npos) {
            std::vector<std::string> lines;
            for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
                lines.push_back(text.substr(at, nl - at));
            return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
    const std::map<std::string, std::string>& environment)
{
    const std::string path = programPath(program);
    const auto dir = runFolder("run");
    auto argv = argvOf(path, args);
    std::vector<std::string> env = environmentWith(environment);
    const std::vector<char*> envp = pointersTo(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Both output files are truncated, so a name reused by scratchDir never mixes old and new
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramResult result;
    pid_t pid = -1;
    // If the spawn fails, exitCode stays -1 and the outputs come from files that may not exist,
    // which reads as empty.
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A normal exit gives its status; a kill by signal 9 gives 128 + 9 = 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(dir / "out");
    result.err = slurp(dir / "err");
    return result;
}

SimProcess::SimProcess(const std::vector<std::string>& arguments)
{
    // Its output goes to a file, so the program never writes into a pipe nobody reads.
    const auto output = runFolder("sim") / "stdout";
    std::vector<std::string> all;
    if (std::find(arguments.begin(), arguments.end(), "--tcp") == arguments.end())
        all = {"--tcp", "127.0.0.1:0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const std::string program = programPath("qvrpanel-sim");
    auto argv = argvOf(program, all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Unlike runProgram, the child inherits the test's environment unchanged and keeps the test's
    // stderr.
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // A failed start leaves m_pid at -1, m_ready false and m_port 0, and makes stop() a no-op.
    if (m_pid <= 0)
        return;
    for (const std::string& line : readStartLines(output)) {
        if (line.rfind("TCP ", 0) == 0)
            m_port = static_cast<uint16_t>(std::stoi(line.substr(line.rfind(' ') + 1)));
        else if (line.rfind("PTY ", 0) == 0)
            m_pty = line.substr(4);
        else if (line == "READY")
            m_ready = true;
    }
}

SimProcess::~SimProcess()
{
    stop();
}

bool SimProcess::stop()
{
    // m_pid is reset below, so a second stop(), or the destructor after stop(), returns false
    // without signalling.
    if (m_pid <= 0)
        return false;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    // True only when the program handled SIGTERM and exited; false when the signal ended it.
    return WIFEXITED(status);
}

ProgramResult runProgramOnTerminal(const std::string& program, const std::vector<std::string>& args,
    const std::map<std::string, std::string>& environment)
{
    ProgramResult result;
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. O_CLOEXEC keeps
    // the master out of the child.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    // Any setup failure returns at once, with exitCode -1 and empty out and err.
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0
        || ::ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0)
            ::close(master);
        return result;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t {};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t); // the bytes as written, no newline translation
    ::tcsetattr(slave, TCSANOW, &t);
    winsize size {};
    // The programs see a 100×30 terminal when they query stderr's size.
    size.ws_col = 100;
    size.ws_row = 30;
    ::ioctl(slave, TIOCSWINSZ, &size);

    const std::string path = programPath(program);
    const auto dir = runFolder("tty");
    auto argv = argvOf(path, args);
    std::vector<std::string> env = environmentWith(environment);
    const std::vector<char*> envp = pointersTo(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A dup2 copy does not carry close-on-exec, so the child holds the slave only as fd 2,
    // although `slave` was opened with O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    if (started) {
        // Read until the program's end closes the terminal's last writer (EIO).
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            // Stops on end of file or on any error except EINTR, which is retried.
            if (n <= 0 && !(n < 0 && errno == EINTR))
                break;
            if (n > 0)
                result.err.append(buffer, static_cast<size_t>(n));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::close(master);
    // Read after waitpid, so the file holds everything the child wrote.
    result.out = slurp(dir / "out");
    return result;
}

} // namespace qvr::test
