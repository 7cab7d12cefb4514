#pragma once
// The panel search and the Communication Setup's fields: where a search started from the page
// looks first (the page's port, line, checksum kind and address), and the page's fields once the
// user has chosen what the search found.
// [any thread]: pure functions.
#include "panelops/CommSetupRules.h"
#include "panelops/PanelSearch.h"

#include <string>

namespace qvr {

// The search from the page's values: the Computer Interface port (`device` is the path that
// stands for its COM port; the address and TCP port fields for Ethernet), its line and checksum
// kind, and the group and unit as the configured address (0:1 when they are not numbers).
PanelSearchPlan searchPlanOf(const CommSetupForm& form, const std::string& device, EthernetPacing pacing);

// The found combination written into the page: group, unit, checksum kind, and the line (serial)
// or Ethernet with the address and port (TCP). The tape fields and the COM port stay.
void applyFoundPanel(const FoundPanel& found, CommSetupForm& form);

} // namespace qvr
