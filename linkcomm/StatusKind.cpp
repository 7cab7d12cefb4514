/*
 * Sorts each status code into a coarse kind and gives each kind a short lowercase name. Link
 * faults such as timeouts and checksum errors count as link settings, the panel's refusals and a
 * user's abort have their own kinds, port claims and opens count as port access, and every other
 * code is internal.
 */
#include "linkcomm/StatusKind.h"

namespace qvr {

StatusKind statusKind(uint32_t s)
{
    switch (s) {
    case status::kSuccess:
        return StatusKind::Success;
    case status::kInProgress:
        return StatusKind::InProgress;
    case status::kChecksumError:
    case status::kTimeOut:
    case status::kWrongCode:
    case status::kEchoed:
    case status::kTransmissionError:
        return StatusKind::LinkSettings;
    case status::kPanelOutOfMemory:
    case status::kIncorrectMessageNumber:
    case status::kIncorrectLength:
    case status::kIncorrectType:
    case status::kEepromProgramError:
    case status::kIncorrectMessageLoad:
    case status::kProgramReadOnly:
    case status::kIncorrectFormat:
    case status::kImageNotFound:
    case status::kProtectionError:
    case status::kIncorrectPassword:
    case status::kInitError:
    case status::kModeOutOfRange:
    case status::kStartAddressMismatch:
    // kUploadFailed is also what the upload returns when the S-record file cannot be opened or
    // fails its check, yet it is classed with the panel's refusals.
    case status::kUploadFailed:
        return StatusKind::PanelRefusal;
    case status::kAborted:
        return StatusKind::UserAbort;
    case status::kPortConflict:
    case status::kPacketDriverNotSet:
    case status::kPortOpenFailed:
    case status::kPortAccessDenied:
        return StatusKind::PortAccess;
    // Codes with no case here, kThreadFailed among them, are internal.
    default:
        return StatusKind::Internal;
    }
}

const char* statusKindName(StatusKind kind)
{
    switch (kind) {
    case StatusKind::Success:
        return "success";
    case StatusKind::InProgress:
        return "in-progress";
    case StatusKind::LinkSettings:
        return "link-settings";
    case StatusKind::PanelRefusal:
        return "panel-refusal";
    case StatusKind::UserAbort:
        return "user-abort";
    case StatusKind::PortAccess:
        return "port-access";
    case StatusKind::Internal:
        break;
    }
    // Reached both for Internal, whose case only breaks, and for any value outside the named
    // kinds.
    return "internal";
}

} // namespace qvr
