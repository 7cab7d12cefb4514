/*
 * Maps each step of the send and read dialogs to the mark text the user sees, taken from the
 * transfer texts.
 */
#include "panelops/TransferMode.h"

#include "panelops/TransferTexts.h"

namespace qvr {

const char* transferStepText(TransferStep step)
{
    switch (step) {
    case TransferStep::StatusId:
        return transfer::kMarkStatusId;
    case TransferStep::SystemAttributes:
        return transfer::kMarkSystemAttributes;
    case TransferStep::Messages:
        return transfer::kMarkMessages;
    case TransferStep::TimeOfDay:
        return transfer::kMarkTimeOfDay;
    case TransferStep::WarmBoot:
        return transfer::kMarkWarmBoot;
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; the mark
    // then shows blank.
    return "";
}

const char* readStepText(ReadStep step)
{
    switch (step) {
    case ReadStep::SystemAttributes:
        return transfer::kMarkReadAttributes;
    case ReadStep::Messages:
        return transfer::kMarkReadMessages;
    case ReadStep::TimeOfDay:
        return transfer::kMarkReadTimeOfDay;
    }
    return "";
}

} // namespace qvr
