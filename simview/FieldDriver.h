#pragma once
// Keeps the virtual panel's LED field moving and, when asked, on disk: it looks at the panel
// when a request has arrived (or the minute changed, for the time-of-day table), advances the
// shown message's ticks as they fall due, and writes the picture to a PNG file each time it
// differs from the one written last. The window (simprogram) and the command line's
// --snapshot both drive it; it opens no window.
// [UI thread]: the thread that calls advance().
#include "message/PixelBuffer.h"
#include "sim/PanelSimulator.h"
#include "simview/PanelField.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace qvr::simview {

class FieldDriver {
public:
    using Clock = std::chrono::steady_clock;

    // `snapshot` may be empty: no file is written.
    FieldDriver(const sim::PanelSimulator& panel, std::filesystem::path snapshot);

    // Brings the field up to `now`; returns the milliseconds until it wants to run again.
    int advance(Clock::time_point now);

    const PixelBuffer& picture() const { return m_picture; }
    const PanelField& field() const { return m_field; }
    // How many pictures were written, and why the last write failed ("" when it did not).
    int snapshotsWritten() const { return m_written; }
    const std::string& snapshotError() const { return m_error; }

private:
    void look(Clock::time_point now);
    void writeSnapshot();

    const sim::PanelSimulator& m_panel;
    std::filesystem::path m_snapshot;
    PanelField m_field;
    PixelBuffer m_picture;
    PixelBuffer m_writtenPicture;
    uint64_t m_requestsSeen = UINT64_MAX;
    int m_minuteSeen = -1;
    Clock::time_point m_nextTick;
    int m_written = 0;
    std::string m_error;
};

} // namespace qvr::simview
