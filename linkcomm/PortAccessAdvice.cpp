/*
 * Builds the advice text for a serial device the user was refused. permissionAdviceFor stats the
 * device and passes four things to permissionAdvice: the device's owner, group and mode, the
 * process's effective user and groups from currentUserAccess, and systemGroupName as the group
 * namer. permissionAdvice writes the sentence. Owner and group names come from the system's
 * databases and fall back to numbers when a lookup finds nothing.
 */
#include "linkcomm/PortAccessAdvice.h"

#include <algorithm>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace qvr {

namespace {

// Keeps the permission, setuid, setgid and sticky bits and prints them as four octal digits; e.g.
// a character device with st_mode 020660 gives "0660".
std::string modeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// An empty name, meaning no database entry, is replaced by the numeric id; e.g. a group 20 without
// a name prints as "20".
std::string nameOrNumber(const std::string& name, unsigned id)
{
    return name.empty() ? std::to_string(id) : name;
}

std::string userName(uid_t uid)
{
    char buffer[1024];
    passwd entry {};
    passwd* found = nullptr;
    // A failed lookup gives "", so the numeric uid is shown instead. This includes an entry too
    // large for the 1024-byte buffer.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        return {};
    return found->pw_name;
}

// "ttyUSB0" of "/dev/ttyUSB0": what a udev rule matches.
std::string kernelName(const std::string& device)
{
    // A path without a slash is returned whole.
    const auto slash = device.rfind('/');
    return slash == std::string::npos ? device : device.substr(slash + 1);
}

} // namespace

UserAccess currentUserAccess()
{
    UserAccess user;
    user.uid = ::geteuid();
    // Asked with size 0, getgroups returns the number of supplementary groups. The second call may
    // return fewer. A failure (-1) leaves the list empty through the max with 0.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        user.groups.resize(static_cast<std::size_t>(count));
        user.groups.resize(static_cast<std::size_t>(std::max(0, ::getgroups(count, user.groups.data()))));
    }
    // The effective group is added because getgroups need not include it. A duplicate does not
    // affect the membership search.
    user.groups.push_back(::getegid());
    return user;
}

std::string systemGroupName(gid_t gid)
{
    char buffer[4096];
    group entry {};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        return {};
    return found->gr_name;
}

std::string permissionAdvice(
    const std::string& device, const DeviceAccess& d, const UserAccess& user, const GroupNameFn& groupName)
{
    const std::string group = nameOrNumber(groupName(d.group), d.group);
    const std::string what = "Permission denied for the serial port " + device + " (owner "
        + nameOrNumber(userName(d.owner), d.owner) + ":" + group + ", mode " + modeText(d.mode) + ").";
    // Both group bits are needed. A device of mode 0640 gives its group read access only, so it
    // falls through to the udev advice.
    const bool groupMayUse = (d.mode & S_IRGRP) != 0 && (d.mode & S_IWGRP) != 0;
    // The root group is the administrators' own: joining it would hand out far more than a port.
    if (groupMayUse && d.group != 0) {
        const bool member = std::find(user.groups.begin(), user.groups.end(), d.group) != user.groups.end();
        // A member who is still refused gets the re-login advice, because the process's group list
        // is what was checked.
        if (member)
            return what + " Your user is in the group \"" + group
                + "\", but this session started before: log out and in again (or run: newgrp " + group + ").";
        return what + " Add your user to the group \"" + group + "\" (sudo usermod -aG " + group
            + " $USER), then log out and in again.";
    }
    // Reached when the group lacks read or write permission, or when the group is root. E.g.
    // /dev/ttyUSB0 owned by root:root with mode 0660 gives a rule naming "ttyUSB0".
    return what
        + " No group other than root may read and write it: give it one with a udev rule, for example "
        + "echo 'KERNEL==\"" + kernelName(device)
        + "\", GROUP=\"dialout\", MODE=\"0660\"' | sudo tee /etc/udev/rules.d/70-qvr-panel.rules, "
        + "then reconnect the device and add your user to that group (sudo usermod -aG dialout $USER).";
}

std::string permissionAdviceFor(const std::string& device)
{
    struct stat st { };
    // A device that cannot be examined gives "", so the caller shows no advice.
    if (::stat(device.c_str(), &st) != 0)
        return {};
    return permissionAdvice(device, {st.st_uid, st.st_gid, st.st_mode}, currentUserAccess(), systemGroupName);
}

} // namespace qvr
