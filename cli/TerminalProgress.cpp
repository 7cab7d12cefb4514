#include "cli/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace qvr::cli {

namespace {
constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
} // namespace

TerminalProgress::TerminalProgress(const bool& quiet)
    : m_enabled(::isatty(STDERR_FILENO) == 1)
    , m_quiet(quiet)
{
}

TerminalProgress::~TerminalProgress()
{
    if (m_drawn)
        std::fputs("\n", stderr);
}

void TerminalProgress::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void TerminalProgress::setValue(int value)
{
    m_value = value;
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
    const int span = m_maximum > m_minimum ? m_maximum - m_minimum : 1;
    const int done = std::clamp(m_value - m_minimum, 0, span);
    const int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / span);
    std::fprintf(stderr, "\r[%-*s] %3d%% %s\033[K", kBarWidth,
        std::string(static_cast<size_t>(filled), '#').c_str(),
        static_cast<int>(static_cast<long long>(done) * 100 / span), m_text.c_str());
    std::fflush(stderr);
}

} // namespace qvr::cli
