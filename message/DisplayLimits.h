#pragma once
// Display limits: how many lines and characters per line (both in 2-inch units) the display
// that will show a message holds, looked up through the panel catalogue:
//   chained message                      no limits (0, 0): only the byte limit applies;
//   "Display this message on Slave(s)"   the model of the target unit in the network, or the
//                                        generic slave when that group or unit does not exist
//                                        or the catalogue does not know its model;
//   shown on the master                  4 lines of 20 characters;
//   otherwise                            the generic slave ("QVRG" / "Generic QVR (Tricolor) Slave").
// The lookup remembers the limits of each model it has asked the catalogue about (the catalogue
// never changes), and finds the unit in the network afresh each time, so edits of the network
// between lookups are seen.
// [UI thread]: one lookup per caller; it reads, and does not own, the network.
#include "message/MessageImage.h"
#include "panel/Panel.h"
#include "project/MessageAttributes.h"
#include "project/Network.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qvr {

struct DisplayLimits {
    int32_t maxLines = 0; // 2-inch lines
    int32_t maxCharacters = 0; // 2-inch characters per line

    bool operator==(const DisplayLimits&) const = default;
};

// What a message shown on the master is measured against, without asking the catalogue.
inline constexpr DisplayLimits kMasterDisplayLimits {4, 20};

class DisplayLimitLookup {
public:
    // `network` may be null (no network: every slave unit counts as unknown); otherwise it
    // must outlive the lookup.
    explicit DisplayLimitLookup(const CNetwork* network);

    // The limits a message is measured against; `model` holds its options under the master's
    // rules (display on slaves, suppress on master).
    DisplayLimits forMessage(const CMessageAttributes& attributes, const ModelOptions& model);
    // The display of one unit of the network; the generic slave when it does not exist.
    DisplayLimits forUnit(uint16_t groupNumber, uint16_t unitNumber);
    // The display of a catalogue model; the generic slave when the catalogue does not know it.
    DisplayLimits forModel(ENUM_UNITTYPE_MAIN mainType, uint16_t subType);
    DisplayLimits genericSlave();

private:
    struct KnownModel {
        ENUM_UNITTYPE_MAIN mainType;
        uint16_t subType;
        std::optional<DisplayLimits> limits; // nullopt: the catalogue does not know it
    };

    std::optional<DisplayLimits> catalogueLimits(ENUM_UNITTYPE_MAIN mainType, uint16_t subType);

    const CNetwork* m_network;
    std::vector<KnownModel> m_models;
};

} // namespace qvr
