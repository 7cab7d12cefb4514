/*
 * Tells, without opening the device, whether a serial device exists and whether its permission
 * bits let a user read and write it. portAccessProblem stats the path, takes the given user or
 * else the running process, and applies the owner, group or others bits in that order. Only when
 * those bits deny access does it pass the device's owner, group and mode to permissionAdvice for
 * the sentence naming the fix. An empty device name yields "".
 */
#include "panelops/PortAccessCheck.h"

#include <algorithm>
#include <sys/stat.h>

namespace qvr {

namespace {

// The permission bits that apply to `user`, as the kernel picks them: owner, else group, else others.
bool mayReadAndWrite(const struct stat& st, const UserAccess& user)
{
    // A uid of 0 is let through whatever the mode bits say.
    if (user.uid == 0)
        return true;
    // The owner's bits decide alone, even where group or others would allow: with mode 0066 the
    // owner is refused.
    if (st.st_uid == user.uid)
        return (st.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
    // Any group in user.groups that matches the device's group selects the group bits.
    if (std::find(user.groups.begin(), user.groups.end(), st.st_gid) != user.groups.end())
        return (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    return (st.st_mode & (S_IROTH | S_IWOTH)) == (S_IROTH | S_IWOTH);
}

} // namespace

std::string portAccessProblem(const std::string& device, const std::optional<UserAccess>& user)
{
    if (device.empty())
        return {};
    struct stat st { };
    // Every stat failure, not only a missing path, is reported with this text.
    if (::stat(device.c_str(), &st) != 0)
        return "The serial port " + device
            + " does not exist: is the adapter plugged in, and is the name right?";
    const UserAccess who = user ? *user : currentUserAccess();
    if (mayReadAndWrite(st, who))
        return {};
    return permissionAdvice(device, {st.st_uid, st.st_gid, st.st_mode}, who, systemGroupName);
}

} // namespace qvr
