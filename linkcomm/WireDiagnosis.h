#pragma once
// What the line showed during a failed exchange, and one sentence that says it and what to
// change: nothing arrived, bytes that never made a frame, replies with bad checksums (and the
// checksum kind that would fit them), replies from another panel address.
// [any thread]: plain values and pure functions.
#include "linkcomm/Checksum.h"
#include "linkcomm/Frame.h"
#include "linkcomm/LinkcommApi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace qvr {

struct LINKCOMM_API WireObservation {
    uint32_t attempts = 0; // requests sent for the exchange
    uint32_t bytesReceived = 0; // every byte read, frames and noise
    uint32_t frames = 0; // complete frames received
    uint32_t badChecksumFrames = 0;
    std::optional<CHECKSUM_TYPE> fittingChecksum; // a kind whose checksum a bad frame carries
    std::optional<uint16_t> otherAddress; // a reply from an address other than the request's
    std::optional<std::pair<uint8_t, uint8_t>> refusal; // a refusal: the request code, the panel's error

    // Adds a complete reply frame to what was seen for a request sent to `requestAddress`.
    void noteFrame(const Frame& reply, uint16_t requestAddress);
};

// The link's settings that the sentence names.
struct WireSettings {
    CHECKSUM_TYPE checksum = CHECKSUM_XOR;
    uint16_t address = 0x0001;
    bool tcp = false;
};

// "crc", "xor" ...: the words the settings use.
LINKCOMM_API const char* checksumWord(CHECKSUM_TYPE type);

// "The panel refused the request 0x01 with its own error 5: ..." when a refusal arrived; "" otherwise.
LINKCOMM_API std::string refusalDiagnosis(const WireObservation& seen);

// One sentence, e.g. "Replies arrived with bad checksums: the panel may use crc, not xor."; ""
// when nothing was attempted.
LINKCOMM_API std::string wireDiagnosis(const WireObservation& seen, const WireSettings& used);

} // namespace qvr
