#pragma once
// The trace hook: every frame the link sends or receives, and every retry decision, handed
// to a callback as it happens (the GUI's frame monitor, the command line's --trace).
// [worker] or [UI thread]: the hook runs on whichever thread moves the bytes; it must be quick
// and must not call back into the link.
#include "linkcomm/LinkcommApi.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qvr {

enum class TraceDirection {
    Sent, // bytes written to the line
    Received, // a complete frame (or, for tape-out, a captured block) read from the line
    Discarded, // bytes read that belong to no frame (noise before the start byte)
    Retry, // an exchange failed with a retryable status and is attempted again
    GiveUp, // an exchange failed and no further attempt follows
};

struct TraceEvent {
    TraceDirection direction = TraceDirection::Sent;
    std::chrono::steady_clock::time_point time; // monotonic
    std::span<const uint8_t> bytes; // valid only during the call
    uint8_t code = 0; // request code of the exchange
    uint32_t status = 0; // Retry / GiveUp: the status of the failed attempt
    uint32_t attempt = 0; // Retry / GiveUp: attempts made so far
    uint32_t attempts = 0; // Retry / GiveUp: attempts allowed
};

using TraceHook = std::function<void(const TraceEvent&)>;

// How a direction is named: as one word for the command line's trace lines, whose columns
// scripts split on spaces, or in words for a window.
enum class TraceNameForm { Word, Display };

// "Sent", "Received", "Discarded", "Retry"; a give-up is "GiveUp" as a word, "Gave up" on display.
LINKCOMM_API const char* traceDirectionName(
    TraceDirection direction, TraceNameForm form = TraceNameForm::Word);

} // namespace qvr
