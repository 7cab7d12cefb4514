/*
 * Serialises every write to stderr under one mutex and, on a terminal, remembers the drawn bar so
 * a printed line erases it, prints, and draws it again below.
 */
#include "cli/TerminalOutput.h"

#include <unistd.h>

#include <cstdio>

namespace qvr::cli {

namespace {
// Carriage return, then the ANSI erase-to-end-of-line sequence, so the next text overwrites the
// current line.
constexpr const char* kEraseLine = "\r\033[K";
} // namespace

TerminalOutput& TerminalOutput::stderrOutput()
{
    // Whether stderr is a terminal is checked once, at first use, and kept for the whole run.
    static TerminalOutput output(::isatty(STDERR_FILENO) == 1);
    return output;
}

TerminalOutput::TerminalOutput(bool terminal)
    : m_terminal(terminal)
{
}

void TerminalOutput::line(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_terminal && !m_bar.empty())
        std::fputs(kEraseLine, stderr);
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    if (m_terminal && !m_bar.empty())
        std::fputs(m_bar.c_str(), stderr);
    std::fflush(stderr);
}

void TerminalOutput::drawBar(const std::string& bar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_terminal)
        return;
    m_bar = bar;
    std::fputs(kEraseLine, stderr);
    std::fputs(bar.c_str(), stderr);
    std::fflush(stderr);
}

void TerminalOutput::clearBar()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_terminal || m_bar.empty())
        return;
    m_bar.clear();
    std::fputs(kEraseLine, stderr);
    std::fflush(stderr);
}

} // namespace qvr::cli
