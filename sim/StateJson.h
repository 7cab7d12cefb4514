#pragma once
// The panel memory as a JSON document, the form of the simulator's --state file:
//   { "format": "qvrpanel-sim-state", "version": 1, "checksum": "crc", "address": {...},
//     "system_attributes": "<128 hex digits>", "system_attributes_record": "<hex>",
//     "messages": [{"number": N, "image": "<hex>"}], "time_of_day": "<hex>",
//     "clock": {...}, "datasets": [a, b, c, d], "uploads": [...], ... }
// [any thread]
#include "sim/PanelSimulator.h"

#include <string>

namespace qvr::sim {

struct StateCounters {
    CHECKSUM_TYPE checksum = CHECKSUM_CRC;
    uint16_t address = 0;
    PanelMode mode = PanelMode::ComputerInterface;
    uint64_t requests = 0;
    uint64_t replies = 0;
};

std::string stateToJson(const PanelMemory& memory, const StateCounters& counters);
const char* modeName(PanelMode mode);

} // namespace qvr::sim
