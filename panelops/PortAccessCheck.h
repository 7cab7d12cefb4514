#pragma once
// Whether a serial device can be opened by a user, as far as it can be told without opening
// it: a device that is not there, or one the user may not read and write (with the device's
// group and the command that fixes it). A port held by another program shows only when it is
// opened (Test connection, a transfer), and the link's message says so then.
// [any thread]
#include "linkcomm/PortAccessAdvice.h"

#include <optional>
#include <string>

namespace qvr {

// "" when nothing stands in the way; otherwise one or two sentences naming the device, the
// cause and the fix. `user` defaults to the running process.
std::string portAccessProblem(
    const std::string& device, const std::optional<UserAccess>& user = std::nullopt);

} // namespace qvr
