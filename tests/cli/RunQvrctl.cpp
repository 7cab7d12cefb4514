/*
 * Runs the built qvrctl from binDir with stdin on /dev/null and stdout and stderr sent to files,
 * waits for it to end, then reads both files back into the result. Every call uses the same "out"
 * and "err" files in one scratch folder, so calls must run one at a time.
 */
#include "tests/cli/RunQvrctl.h"

#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace qvr::test {

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

CommandResult runQvrctl(const std::vector<std::string>& arguments)
{
    const auto dir = scratchDir("qvrctl-output");
    const std::string program = (binDir() / "qvrctl").string();
    // posix_spawn takes non-const char pointers; the strings behind them live until the call
    // returns.
    std::vector<char*> argv {const_cast<char*>(program.c_str())};
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    // argv must end with a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC keeps the output of an earlier call from showing through.
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    CommandResult result;
    // If the spawn fails, exitCode keeps its -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A normal exit gives its status; a process killed by a signal gives 128 plus its number,
        // e.g. 139 for signal 11.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(dir / "out");
    result.err = slurp(dir / "err");
    return result;
}

} // namespace qvr::test
