#pragma once
// A panel link pointed at an in-process virtual panel on 127.0.0.1 (TCP) or a pseudo-terminal,
// with shrunken link timings and wait intervals, a scripted prompt and a recording progress
// sink. Shared by the panel link and panel command tests.
#include "linkcomm/LinkTiming.h"
#include "panelops/PanelLink.h"
#include "project/ProgressSink.h"
#include "sim/PanelSimulator.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

enum class Wire { Tcp, Pty };

inline std::string wireName(const testing::TestParamInfo<Wire>& info)
{
    return info.param == Wire::Tcp ? "Tcp" : "Pty";
}

// Records every value and text; cancels once `cancelAfter` polls have been answered.
class RecordingProgress : public IProgressSink {
public:
    std::vector<int> values;
    std::vector<std::string> textsShown;
    int rangeLow = -1;
    int rangeHigh = -1;
    int cancelAfter = -1; // -1: never
    int polls = 0;

    void setRange(int low, int high) override
    {
        rangeLow = low;
        rangeHigh = high;
    }
    void setValue(int value) override { values.push_back(value); }
    void setText(const std::string& text) override { textsShown.push_back(text); }
    bool cancelRequested() override
    {
        ++polls;
        return cancelAfter >= 0 && polls > cancelAfter;
    }
};

class PanelLinkFixture {
public:
    // Starts the panel on the wire and points the link's Computer Interface at it (group and
    // unit from the panel's address, checksum kind as the panel's).
    void start(Wire wire, sim::PanelSimConfig config = {})
    {
        panel = std::make_unique<sim::PanelSimulator>(config);
        link.setLinkTiming(fastLinkTiming(tickMs));
        link.setWaitTiming({std::chrono::milliseconds(5), std::chrono::milliseconds(1)});
        link.setPrompt(&prompt);
        PanelLinkSettings& s = link.settings();
        s.groupNumber = static_cast<uint8_t>(config.address >> 12);
        s.unitNumber = static_cast<uint16_t>(config.address & 0x0FFF);
        s.computerInterface.line.checksum = static_cast<int32_t>(config.checksum);
        if (wire == Wire::Tcp) {
            const auto port = panel->serveTcp(0);
            ASSERT_TRUE(port) << panel->lastError();
            tcpPort = *port;
            s.computerInterface.port = kLinkPortEthernet;
            s.ethernet.addressText = "127.0.0.1";
            s.ethernet.address = {127, 0, 0, 1};
            s.ethernet.tcpPort = *port;
            s.ethernet.inUse = true;
        } else {
            const auto path = panel->servePty();
            ASSERT_TRUE(path) << panel->lastError();
            ptyPath = *path;
            s.computerInterface.port = 1;
            link.setComPortDevice(1, ptyPath);
        }
    }

    // The data bytes of every request frame the panel received, in order, as "code:hex".
    std::vector<sim::FrameEvent> requests() const
    {
        std::vector<sim::FrameEvent> out;
        for (const auto& e : panel->events())
            if (e.dir == "rx" && e.code >= 0)
                out.push_back(e);
        return out;
    }

    std::unique_ptr<sim::PanelSimulator> panel;
    PanelLink link;
    ScriptedPrompt prompt;
    RecordingProgress progress;
    uint16_t tcpPort = 0;
    std::string ptyPath;
    // Milliseconds per protocol tick: ordinary requests time out after 55 ticks per attempt.
    uint32_t tickMs = 1;
};

} // namespace qvr::test
