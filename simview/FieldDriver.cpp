/*
 * Steps a PanelField against a steady clock and can mirror its picture to a PNG file: advance()
 * calls look() to refresh and tick the field, writes the snapshot when the picture changed, and
 * returns how long the caller may wait.
 */
#include "simview/FieldDriver.h"

#include "message/PngImage.h"

#include <algorithm>

namespace qvr::simview {

namespace {

// The clock fields change every second: the picture is looked at at least this often.
constexpr int kClockRefreshMs = 250;

} // namespace

FieldDriver::FieldDriver(const sim::PanelSimulator& panel, std::filesystem::path snapshot)
    : m_panel(panel)
    , m_snapshot(std::move(snapshot))
    , m_nextTick(Clock::now())
{
}

void FieldDriver::look(Clock::time_point now)
{
    const sim::PanelClock clock = m_panel.clock();
    const uint64_t requests = m_panel.requestsReceived();
    // The starting values UINT64_MAX and -1 make the first call read the memory; after that it is
    // read again only on a new request or a new minute.
    if (requests != m_requestsSeen || clock.minute != m_minuteSeen) {
        m_requestsSeen = requests;
        m_minuteSeen = clock.minute;
        if (m_field.update(m_panel.memory()))
            m_nextTick = now + std::chrono::milliseconds(m_field.tickIntervalMs());
    }
    while (now >= m_nextTick) {
        m_field.tick();
        m_nextTick += std::chrono::milliseconds(m_field.tickIntervalMs());
        // After a 10 s stall at a 100 ms interval this gives two ticks, not a hundred.
        if (m_nextTick < now - std::chrono::seconds(2))
            m_nextTick = now; // asleep for long (a stopped process): do not replay every tick
    }
    m_picture = m_field.frame(clockReading(clock));
}

int FieldDriver::advance(Clock::time_point now)
{
    look(now);
    if (!m_snapshot.empty() && (m_written == 0 || m_picture != m_writtenPicture))
        writeSnapshot();
    const auto untilTick = std::chrono::ceil<std::chrono::milliseconds>(m_nextTick - now).count();
    // A tick 40.2 ms away gives 41; one 900 ms away gives 250, so the clock fields still refresh.
    return static_cast<int>(std::clamp<long long>(untilTick, 1, kClockRefreshMs));
}

void FieldDriver::writeSnapshot()
{
    std::string error;
    if (writePngFile(m_snapshot, m_picture, error)) {
        m_writtenPicture = m_picture;
        ++m_written;
        m_error.clear();
    } else {
        m_error = error;
    }
}

} // namespace qvr::simview
