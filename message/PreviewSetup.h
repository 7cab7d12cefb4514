#pragma once
// Builds a preview from the project's records: the message as the preview sees it, the members
// of a chained message, and the display model of the slave unit chosen in the preview's "Group"
// and "Unit" lists (the generic slave when none is chosen or the unit is gone).
// [UI thread]: reads the project's records on the thread that owns them.
#include "message/DisplaySimulation.h"
#include "message/PreviewMessage.h"
#include "project/Message.h"
#include "project/MessageList.h"
#include "project/Network.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qvr {

struct SlaveAddress {
    uint16_t group = 0;
    uint16_t unit = 0;
};

// What the preview dialog shows of the chosen unit's model.
struct PreviewUnitInfo {
    std::string productFamily; // main model name, "QVRG"
    std::string model; // sub type name, "Generic QVR (Tricolor) Slave"
    std::string description;
    int maxCharsPerLine = 0;
};

// The stored text and the moving options of a message.
PreviewMessage previewMessage(const CMessage& message);

// The members of a chained message that exist in `messages`, in chain order; a member that is
// itself chained is left out (the panel does not follow chains within chains).
std::vector<PreviewMessage> previewChainMembers(const CMessage& message, const CMessageList& messages);

// The unit a message's preview starts with: its target unit when the message is shown on slaves
// (as the master allows), otherwise none.
std::optional<SlaveAddress> previewStartUnit(const CMessage& message, ENUM_UNITTYPE_MAIN masterMainType);

// The display model of a unit of the network; the generic slave for no unit, for a unit that does
// not exist and for a model the catalogue does not know.
PreviewDisplay previewDisplay(const CNetwork& network, std::optional<SlaveAddress> unit);
PreviewUnitInfo previewUnitInfo(const CNetwork& network, std::optional<SlaveAddress> unit);

// A simulation of `message` on the display of `unit`.
DisplaySimulation makePreviewSimulation(const CMessage& message, const CMessageList& messages,
    const CNetwork& network, std::optional<SlaveAddress> unit);

} // namespace qvr
