#pragma once
// Verification of a transfer: the panel's memory as read back, compared byte for byte with
// what the transfer wrote (the system attributes block, every message image by number, the
// time-of-day block). Comparing bytes rather than decoded records keeps the comparison exact:
// the read back converts the checksum kind and the default time-of-day flag, the panel does not.
// [any thread]: pure functions.
#include "panelops/PanelProjectImage.h"
#include "panelops/PanelReadBack.h"

#include <optional>
#include <string>

namespace qvr {

// The first difference as a sentence ("Message 12 differs at byte 5: sent 0x41, panel
// 0x42."), or nullopt when the panel holds exactly what was sent. Messages are compared in
// number order.
std::optional<std::string> firstTransferDifference(const PanelProjectImage& sent, const PanelReadBack& panel);

} // namespace qvr
