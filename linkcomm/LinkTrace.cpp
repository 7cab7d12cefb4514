/*
 * Names each trace direction; only the give-up direction differs between the one-word and the
 * display form.
 */
#include "linkcomm/LinkTrace.h"

namespace qvr {

const char* traceDirectionName(TraceDirection direction, TraceNameForm form)
{
    switch (direction) {
    case TraceDirection::Sent:
        return "Sent";
    case TraceDirection::Received:
        return "Received";
    case TraceDirection::Discarded:
        return "Discarded";
    case TraceDirection::Retry:
        return "Retry";
    case TraceDirection::GiveUp:
        return form == TraceNameForm::Word ? "GiveUp" : "Gave up";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

} // namespace qvr
