#pragma once
// Progress of long work as a one-line bar on stderr, drawn only when stderr is a terminal and
// at most ten times a second, and cleared when the work ends; elsewhere it shows nothing.
// Lines printed meanwhile (TerminalOutput) stand above it. Never cancels.
// [UI thread]: the thread that runs the command.
#include "project/ProgressSink.h"

#include <chrono>
#include <string>

namespace qvr::cli {

class TerminalProgress final : public IProgressSink {
public:
    // `quiet` (read at each draw, so option parsing may set it later) hides the bar.
    explicit TerminalProgress(const bool& quiet);
    ~TerminalProgress() override;

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void setText(const std::string& text) override;
    bool cancelRequested() override { return false; }

private:
    void draw(bool force);

    bool m_enabled;
    const bool& m_quiet;
    bool m_drawn = false;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    std::string m_text;
    std::chrono::steady_clock::time_point m_lastDraw {};
};

} // namespace qvr::cli
