#pragma once
// The built programs as a user's script runs them: qvrctl (or any program of bin/) with no
// terminal and its output captured, and qvrpanel-sim in the background on 127.0.0.1.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qvr::test {

struct ProgramResult {
    int exitCode = -1; // -1 when it could not be started, 128 + signal when it was killed
    std::string out;
    std::string err;
};

// Runs `program` (a name in the build's bin/ folder, or a path) with stdin from /dev/null;
// `environment` entries are added to (or replace) the test's own.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
    const std::map<std::string, std::string>& environment = {});

// The same with stderr on a pseudo-terminal (raw, 100 columns), as a user at a terminal sees
// it: `err` holds every byte written there, bar redraws included.
ProgramResult runProgramOnTerminal(const std::string& program, const std::vector<std::string>& args,
    const std::map<std::string, std::string>& environment = {});

// qvrctl as above, kept from the machine's own link defaults: no settings file (unless
// `environment` names an XDG_CONFIG_HOME) and no QVRCTL_LINK, QVRCTL_ADDRESS, QVRCTL_CHECKSUM.
inline ProgramResult runQvrctl(
    const std::vector<std::string>& args, std::map<std::string, std::string> environment = {})
{
    environment.emplace("XDG_CONFIG_HOME", "/nonexistent/qvr-test-config");
    for (const char* name : {"QVRCTL_LINK", "QVRCTL_ADDRESS", "QVRCTL_CHECKSUM"})
        environment.emplace(name, "");
    return runProgram("qvrctl", args, environment);
}

// A qvrpanel-sim process on 127.0.0.1 (port 0: a free port), stopped when the object goes.
class SimProcess {
public:
    // Starts `qvrpanel-sim --tcp 127.0.0.1:0` (unless the arguments give --tcp) with the extra
    // arguments and waits for READY.
    explicit SimProcess(const std::vector<std::string>& arguments = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool ready() const { return m_ready; }
    uint16_t tcpPort() const { return m_port; }
    // The pseudo-terminal's device path (with --pty).
    const std::string& ptyPath() const { return m_pty; }
    // "tcp:127.0.0.1:<port>"
    std::string tcpLink() const { return "tcp:127.0.0.1:" + std::to_string(m_port); }
    // Ends the program now (SIGTERM: its --state file is written); true when it exited by itself.
    bool stop();

private:
    pid_t m_pid = -1;
    bool m_ready = false;
    uint16_t m_port = 0;
    std::string m_pty;
};

} // namespace qvr::test
