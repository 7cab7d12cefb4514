#pragma once
// What a user who may not open a serial device can do about it, from the device's owner, group
// and mode and the user's own groups: join the device's group when that group may read and
// write it (never the root group), log in again when already a member, or give the device a
// group with a udev rule when no group has access. The program shows the sentence after the
// system's text; the desktop program shows it in its port dialogs too.
// [any thread]: permissionAdvice is a pure function; permissionAdviceFor, currentUserAccess and
// systemGroupName read the device, the process and the system's group database.
#include "linkcomm/LinkcommApi.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace qvr {

struct DeviceAccess {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0; // permission bits (st_mode)
};

struct UserAccess {
    uid_t uid = 0;
    std::vector<gid_t> groups; // the groups of the running process (primary and supplementary)
};

// Names a group ("dialout"), or "" when it has none.
using GroupNameFn = std::function<std::string(gid_t)>;

// The running process as a user of devices: its effective user, supplementary and effective groups.
LINKCOMM_API UserAccess currentUserAccess();

// The group's name in the system's group database, or "" when it has no entry.
LINKCOMM_API std::string systemGroupName(gid_t gid);

// One or two sentences naming the device, its owner, group and mode, and the fix that applies.
LINKCOMM_API std::string permissionAdvice(const std::string& device, const DeviceAccess& access,
    const UserAccess& user, const GroupNameFn& groupName);

// The same for the device as it is now and the running process; "" when the device cannot be
// examined.
LINKCOMM_API std::string permissionAdviceFor(const std::string& device);

} // namespace qvr
