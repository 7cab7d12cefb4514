#pragma once
// A link wired to an in-process virtual panel over TCP (127.0.0.1) or a pseudo-terminal, with
// shrunken timings, a trace recorder and a scripted operator.
#include "linkcomm/LinkPrompt.h"
#include "linkcomm/SerialComm.h"
#include "sim/PanelSimulator.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qvr::test {

using Bytes = std::vector<uint8_t>;

enum class Wire { Tcp, Pty };
std::string wireName(Wire wire);

struct RecordedTrace {
    TraceDirection direction;
    Bytes bytes;
    uint32_t status;
};

// Records notices and answers OK/Cancel questions; `onAsk` runs while the question is "open".
class ScriptedLinkPrompt : public ILinkPrompt {
public:
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    bool answer = true;
    std::function<void()> onAsk;

    void linkNotice(const std::string& text) override { notices.push_back(text); }
    bool linkAskOkCancel(const std::string& text) override;
};

// Waits for the running request of `link` to end (as the program's wait loop does) and returns
// its status; the status stays stored.
uint32_t waitForResult(CSerialComm& link);

class SimLink {
public:
    explicit SimLink(sim::PanelSimConfig config = {}, uint32_t tickMs = 5);
    ~SimLink();

    // Starts the panel on the wire and points the link at it; false when that failed.
    bool connect(Wire wire);
    // Runs one request to its end as the program's wait loop does; returns its status and
    // resets the link's status to idle.
    uint32_t request(uint8_t code, bool multiPacket, const Bytes& data, uint8_t* destination = nullptr,
        uint32_t capacity = 0, uint32_t* received = nullptr);
    std::vector<RecordedTrace> traceOf(TraceDirection direction) const;
    // Waits (up to a second) until the panel has captured `size` tape-in bytes.
    Bytes waitForTapeIn(std::size_t size) const;

    sim::PanelSimulator panel;
    CSerialComm link;
    ScriptedLinkPrompt prompt;
    Wire wire = Wire::Tcp;
    std::string ptyPath;

private:
    mutable std::mutex m_traceMutex;
    std::vector<RecordedTrace> m_trace;
};

} // namespace qvr::test
