#pragma once
// The transfer tests' world: a virtual panel on 127.0.0.1 or a pseudo-terminal, the program's
// panel link pointed at it with shrunken timings, a scripted user, a recording progress sink
// and a project that exercises every part a transfer carries.
#include "document/QVRProApp.h"
#include "panelops/PanelLink.h"
#include "project/ProgressSink.h"
#include "sim/PanelSimulator.h"
#include "tests/support/ScriptedPrompt.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

enum class Wire { Tcp, Pty };
std::string wireName(Wire wire);

// Records what the operation shows; cancels when `cancelWhen` says so.
class RecordingProgress final : public IProgressSink {
public:
    std::vector<std::string> texts;
    int minimum = 0, maximum = 0, value = 0;
    std::function<bool()> cancelWhen;

    void setRange(int low, int high) override
    {
        minimum = low;
        maximum = high;
    }
    void setValue(int v) override { value = v; }
    void setText(const std::string& text) override { texts.push_back(text); }
    bool cancelRequested() override { return cancelWhen && cancelWhen(); }
    bool saw(const std::string& text) const;
};

// A project with plain, scrolling, chained, printed and slave-addressed messages, a changed
// system attributes record (checksum kind CRC) and two time-of-day entries with a default.
void fillProject(CQVRProApp& app);
// A message with a plain one-line text.
CMessage plainMessage(uint16_t number, const std::string& line);

class TransferWorld {
public:
    explicit TransferWorld(sim::PanelSimConfig config = {});
    ~TransferWorld();

    // Serves the panel on the wire and points the link's Computer Interface and tape ports
    // at it; false when that failed.
    bool connect(Wire wire);

    sim::PanelSimulator panel;
    PanelLink link;
    ScriptedPrompt prompt;
    RecordingProgress progress;
    CQVRProApp app;
};

} // namespace qvr::test
