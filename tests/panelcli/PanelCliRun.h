#pragma once
// The built qvrctl run as a script runs it (no terminal), against a qvrpanel-sim process on
// 127.0.0.1 and a pseudo-terminal, with the link's time-outs shrunk through the environment.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace qvr::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// qvrctl with `arguments`; `environment` entries are added to (or replace) the test's own.
CliRun runQvrctlWith(
    const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment = {});

// A qvrpanel-sim process, stopped (SIGTERM) when the object goes.
class SimProcess {
public:
    // Starts qvrpanel-sim with the arguments (plus --tcp 127.0.0.1:0 --pty) and waits for READY.
    explicit SimProcess(const std::vector<std::string>& arguments);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool ready() const { return m_ready; }
    int tcpPort() const { return m_tcpPort; }
    const std::string& ptyPath() const { return m_ptyPath; }
    std::string tcpLink() const { return "tcp:127.0.0.1:" + std::to_string(m_tcpPort); }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    bool m_ready = false;
    int m_tcpPort = 0;
    std::string m_ptyPath;
};

} // namespace qvr::test
