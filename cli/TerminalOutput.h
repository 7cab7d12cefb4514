#pragma once
// qvrctl's stderr, shared by the progress bar, the system's messages, the step lines and the
// link's retry and exchange lines (which come from the link's worker thread). On a terminal
// the bar stays on the last line: a line is printed above it and the bar is drawn again, and
// the bar is cleared at the end, so nothing runs into anything else.
// [any thread]: every call takes the one lock.
#include <mutex>
#include <string>

namespace qvr::cli {

class TerminalOutput {
public:
    // The one stderr of the process.
    static TerminalOutput& stderrOutput();

    bool isTerminal() const { return m_terminal; }
    // One line of text (a newline is added), above the bar.
    void line(const std::string& text);
    // Draws `bar` (one line, no newline) in place of the last one; terminal only.
    void drawBar(const std::string& bar);
    // Removes the bar, leaving the cursor at the start of an empty line.
    void clearBar();

private:
    explicit TerminalOutput(bool terminal);

    std::mutex m_mutex;
    const bool m_terminal;
    std::string m_bar; // what is drawn now; "" when nothing
};

} // namespace qvr::cli
