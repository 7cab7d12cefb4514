#pragma once
// One look at the wire while searching for a panel: status ID requests go out (several at once
// when the search wants to cover several checksum kinds or addresses with one wait), and what
// comes back is sorted into silence, noise (bytes that make no frame: another baud rate, parity
// or stop bits) or reply frames, each with the checksum kind it verifies under and the address it
// came from. The waits are short and cancellable: a panel starts its reply soon after the
// request has left, and a reply has ended when the line stays quiet.
// [UI thread]: one probe at a time on one transport.
#include "linkcomm/Frame.h"
#include "linkcomm/Transport.h"
#include "linkcomm/WireDiagnosis.h"
#include "project/ProgressSink.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvr {

// How long a probe waits. The real values are the defaults; tests shrink them.
struct ProbeTiming {
    // After the request has left (its bytes' time on the line), a panel starts its reply within this.
    std::chrono::milliseconds firstByte {500};
    // A reply (or noise) has ended when the line stays quiet this long plus three byte times.
    std::chrono::milliseconds quiet {50};
    // How often a wait asks whether the user cancelled.
    std::chrono::milliseconds slice {50};
};

// A reply frame as it arrived, with the checksum kind that fits it.
struct ProbeReply {
    Frame frame;
    CHECKSUM_TYPE kind = CHECKSUM_NONE;
};

struct ProbeOutcome {
    enum class Kind {
        Silence, // nothing arrived
        Noise, // bytes that never made a reply frame
        Replies, // at least one reply frame (status ID or refusal) arrived
        Cancelled,
        LinkFailed, // the transport failed (the port vanished, the connection broke)
    };
    Kind kind = Kind::Silence;
    std::vector<ProbeReply> replies;
};

// A reply frame's checksum kind among none, CRC and XOR: the kind under which it verifies and
// has the length of a status ID reply or a refusal; nullopt when no kind fits.
std::optional<CHECKSUM_TYPE> replyChecksumKind(const Frame& frame);

// The status ID request (0x12) to `address` with checksum kind `kind`.
Frame statusIdRequest(uint16_t address, CHECKSUM_TYPE kind);

// Writes the requests back to back and waits: for the first byte until `firstByte` after the
// requests' time on the line (`byteTime` per byte; zero on TCP), then until the line is quiet.
// Noise ends the wait at once (after the line has gone quiet, so that late bytes of it do not
// meet the next probe). Every frame and byte is noted in `seen` (for the diagnosis).
// Cancel is asked about every timing.slice.
ProbeOutcome probeWire(ITransport& transport, std::span<const Frame> requests,
    std::chrono::microseconds byteTime, const ProbeTiming& timing, IProgressSink& progress,
    WireObservation& seen);

} // namespace qvr
