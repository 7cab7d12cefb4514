#pragma once
// The simulator's record of every frame it receives and sends: kept in memory for tests (when
// asked) and written to a log file as one JSON object per line (t, dir, hex, code, address,
// event), flushed line by line so that a reader sees each frame at once.
// [any thread]: one thread at a time (the simulator guards it with its lock).
#include "sim/PanelSimulator.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace qvr::sim {

class FrameLog {
public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Starts a new log file (an existing one is replaced). False when it cannot be created.
    bool openFile(const std::filesystem::path& file);
    void setKeep(bool keep) { m_keep = keep; }

    // Seconds since the log was created, for the events' time stamps.
    double now() const;
    void record(const FrameEvent& event);
    const std::vector<FrameEvent>& events() const { return m_events; }
    // The last few frames received, oldest first, kept whether or not all events are (for the
    // virtual panel's status line).
    const std::deque<FrameEvent>& recentRequests() const { return m_recent; }

    static std::string jsonLine(const FrameEvent& event);

private:
    std::chrono::steady_clock::time_point m_start;
    std::FILE* m_file = nullptr;
    bool m_keep = true;
    std::vector<FrameEvent> m_events;
    std::deque<FrameEvent> m_recent;
};

} // namespace qvr::sim
