#pragma once
// What a link status means to the person in front of the program: the one answer that the
// panel operations, the command line and the window give to "is this the cable or the
// settings, a refusal by the panel, my own cancel, or the port?", and whether the link tries
// an exchange again after it.
// [any thread]: pure functions.
#include "linkcomm/LinkcommApi.h"
#include "linkcomm/ProtocolCodes.h"

#include <cstdint>

namespace qvr {

enum class StatusKind : uint8_t {
    Success, // the request did what it was asked
    InProgress, // the request is still running (not a final status)
    LinkSettings, // no answer or a garbled one: cable, port, line settings, panel address, checksum kind
    PanelRefusal, // the panel answered and refused the request (memory, number, format, protection ...)
    UserAbort, // the operator cancelled
    PortAccess, // the port could not be used: no device, no permission, in use, no packet driver
    Internal, // a fault of the program or the system (a thread, closing the port), or an unknown code
};

LINKCOMM_API StatusKind statusKind(uint32_t status);

// A short stable name of the kind, for machine-readable output: "success", "in-progress",
// "link-settings", "panel-refusal", "user-abort", "port-access", "internal".
LINKCOMM_API const char* statusKindName(StatusKind kind);

// True for the statuses after which an exchange is attempted again: a garbled or missing reply
// may come through on the next attempt, a refusal or an abort will not.
constexpr bool isRetryableStatus(uint32_t s)
{
    return s == status::kChecksumError || s == status::kTimeOut || s == status::kEchoed
        || s == status::kTransmissionError;
}

} // namespace qvr
