#pragma once
// Collects the packets of multi-packet driver uploads (codes 0x39 and 0x5A) into images.
// A packet with the first flag starts a new image, one with the last flag completes it; a
// packet repeated with the same sequence number (a retry after a lost reply) is acknowledged
// without being appended twice.
// [any thread]: one thread at a time (the simulator guards it with its lock).
#include "sim/PanelSimulator.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvr::sim {

class UploadCollector {
public:
    // Takes one packet's request data. Returns nullopt when accepted, else the panel error
    // number of the refusal.
    std::optional<uint8_t> take(uint8_t code, std::span<const uint8_t> data);

    const std::vector<DriverUpload>& uploads() const { return m_uploads; }
    void restore(const std::vector<DriverUpload>& uploads);

private:
    std::vector<DriverUpload> m_uploads;
    uint8_t m_lastSequence = 0;
    std::vector<uint8_t> m_lastPacket;
};

} // namespace qvr::sim
