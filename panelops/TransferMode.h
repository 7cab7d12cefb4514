#pragma once
// The two ways a project travels to and from the panel, the steps the transfer dialogs mark as
// done, and the mode that last succeeded, which both dialogs start with.
// [UI thread]
#include "panel/Panel.h"

namespace qvr {

enum class TransferMode {
    Tape = 0, // a Q7T31 file streamed raw; the panel waits in its Tape-In or Tape-Out mode
    ComputerInterface = 1, // the request/reply protocol
};

// The marks of the "Send To Panel" dialog, in order.
enum class TransferStep { StatusId = 1, SystemAttributes, Messages, TimeOfDay, WarmBoot };
// The marks of the "Read Project from Panel" dialog, in order.
enum class ReadStep { SystemAttributes = 1, Messages, TimeOfDay };

// The mark texts ("1.  Get Status ID" ...).
const char* transferStepText(TransferStep step);
const char* readStepText(ReadStep step);

// The mode of the last transfer or read that succeeded, for the rest of the program's run.
// One object lives with the program's panel link; both dialogs read and update it.
class TransferModeMemory {
public:
    TransferMode lastSuccessful() const { return m_last; }
    void remember(TransferMode mode) { m_last = mode; }
    // What a dialog starts with: the last successful mode, or Tape Mode for a QVRA master,
    // which has no other.
    TransferMode initialMode(ENUM_UNITTYPE_MAIN masterMainType) const
    {
        return masterMainType == UNITTYPE_QVRA ? TransferMode::Tape : m_last;
    }

private:
    // Before anything succeeded: the protocol, which every master but the QVRA speaks.
    TransferMode m_last = TransferMode::ComputerInterface;
};

} // namespace qvr
