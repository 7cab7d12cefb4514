/*
 * Turns progress calls into a bar drawn through TerminalOutput, redrawn at most every 100 ms
 * unless the value reaches the maximum. The bar is a 30-column field of '#', a percent and the
 * current text, cut to the terminal width.
 */
#include "cli/TerminalProgress.h"

#include "cli/TerminalOutput.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace qvr::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// A bar longer than the terminal is wide would wrap, and the next redraw could no longer
// overwrite it.
std::size_t terminalColumns()
{
    winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    // Used when the size cannot be read or reports zero columns.
    return 80;
}

} // namespace

TerminalProgress::TerminalProgress(const bool& quiet)
    : m_enabled(TerminalOutput::stderrOutput().isTerminal())
    , m_quiet(quiet)
{
}

TerminalProgress::~TerminalProgress()
{
    // Only a bar that was drawn is cleared, so work that never drew leaves stderr as it was.
    if (m_drawn)
        TerminalOutput::stderrOutput().clearBar();
}

void TerminalProgress::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void TerminalProgress::setValue(int value)
{
    m_value = value;
    // Forced at the maximum so the final 100% is shown even within the redraw interval.
    draw(value >= m_maximum);
}

void TerminalProgress::setText(const std::string& text)
{
    m_text = text;
    draw(false);
}

void TerminalProgress::draw(bool force)
{
    if (!m_enabled || m_quiet)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && m_drawn && now - m_lastDraw < kRedrawInterval)
        return;
    m_lastDraw = now;
    m_drawn = true;
    // An empty or reversed range counts as a span of 1, so there is no division by zero.
    const int span = m_maximum > m_minimum ? m_maximum - m_minimum : 1;
    const int done = std::clamp(m_value - m_minimum, 0, span);
    // Range 0..200 at value 50: done 50, filled 50*30/200 = 7 marks, percent 50*100/200 = 25. long
    // long keeps the products from overflowing int.
    const int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / span);
    char head[64];
    std::snprintf(head, sizeof head, "[%-*s] %3d%% ", kBarWidth,
        std::string(static_cast<size_t>(filled), '#').c_str(),
        static_cast<int>(static_cast<long long>(done) * 100 / span));
    std::string bar = head + m_text;
    // Texts of the system may hold line breaks; the bar is one line.
    std::replace(bar.begin(), bar.end(), '\n', ' ');
    const std::size_t columns = terminalColumns();
    // Cut to one less than the width so the bar never reaches the last column.
    if (bar.size() >= columns)
        bar.resize(columns - 1);
    TerminalOutput::stderrOutput().drawBar(bar);
}

} // namespace qvr::cli
