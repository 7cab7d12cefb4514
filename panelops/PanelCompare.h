#pragma once
// Does the panel hold the project? The panel's memory as read back, compared with what a transfer
// of the project would write - the system attributes block, every message image by number and
// the time-of-day block, nothing that stays on the computer (names, notes, the network) - and each
// difference told in the user's words: a message's text and options as Message Details shows
// them, the system attributes by the sheet's labels, the time-of-day entries. Bytes that differ
// without any decoded difference are reported as bytes, so nothing that differs goes unsaid.
// [any thread]: pure functions over the caller's data.
#include "document/ProjectDiff.h"
#include "document/QVRProApp.h"
#include "panelops/PanelReadBack.h"

#include <optional>
#include <string>
#include <vector>

namespace qvr {

// What differs, `before` being the panel's value and `after` the project's. A message only the
// project has is Added ("missing on the panel"), one only the panel has Removed ("only on the
// panel"). nullopt with `error` set when the read back cannot be compared: a damaged memory, or
// fewer messages read than the panel reports holding (a message lost in the read is not a
// difference).
std::optional<std::vector<DiffItem>> comparePanelWithProject(
    const CQVRProApp& project, const PanelReadBack& panel, std::string& error);

} // namespace qvr
