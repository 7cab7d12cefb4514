#pragma once
// The line under the virtual panel's LED field: the panel's address, its links and their
// settings, what the field shows, and the last requests that arrived.
// [any thread]: pure functions.
#include "sim/PanelSimulator.h"

#include <string>
#include <vector>

namespace qvr::simview {

struct PanelLinks {
    std::string tcp; // "127.0.0.1:10000", "" when not served
    std::string pty; // "/dev/pts/3", "" when not served
};

// "Panel 1:1, checksum crc | TCP 127.0.0.1:10000 | PTY /dev/pts/3 at 9600 8N1"
std::string panelLinkLine(const sim::PanelSimConfig& config, const PanelLinks& links);
// "Last requests: Status ID (0x12) to 1:1, Display Message (0x01) to 1:1" (newest last), or
// "No requests yet".
std::string lastRequestsLine(const std::vector<sim::FrameEvent>& recent);

} // namespace qvr::simview
