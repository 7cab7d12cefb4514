#pragma once
// The built programs as a user's script runs them: qvrpanel-sim in the background (its
// endpoints read from its first lines) and qvrctl with no terminal, its output captured.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qvr::test {

class SimProgram {
public:
    // Starts qvrpanel-sim --tcp 127.0.0.1:0 with the extra arguments and waits for READY.
    explicit SimProgram(const std::vector<std::string>& arguments = {});
    ~SimProgram(); // SIGTERM, then waits for the program to end
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    bool ready() const { return m_ready; }
    uint16_t tcpPort() const { return m_port; }
    const std::string& ptyPath() const { return m_pty; }
    // "tcp:127.0.0.1:<port>"
    std::string tcpLink() const;
    // Ends the program now (its --state file is written); true when it exited by itself.
    bool stop();

private:
    pid_t m_pid = -1;
    bool m_ready = false;
    uint16_t m_port = 0;
    std::string m_pty;
};

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs qvrctl with stdin from /dev/null and stdout and stderr captured.
CommandResult runQvrctl(const std::vector<std::string>& arguments);

} // namespace qvr::test
