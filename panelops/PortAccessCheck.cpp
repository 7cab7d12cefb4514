#include "panelops/PortAccessCheck.h"

#include <algorithm>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {

namespace {

std::string groupName(gid_t gid)
{
    char buffer[4096];
    group entry {};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        return {};
    return found->gr_name;
}

// The permission bits that apply to `user`, as the kernel picks them: owner, else group, else others.
bool mayReadAndWrite(const struct stat& st, const UserAccess& user)
{
    if (user.uid == 0)
        return true;
    if (st.st_uid == user.uid)
        return (st.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
    if (std::find(user.groups.begin(), user.groups.end(), st.st_gid) != user.groups.end())
        return (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    return (st.st_mode & (S_IROTH | S_IWOTH)) == (S_IROTH | S_IWOTH);
}

} // namespace

UserAccess currentUserAccess()
{
    UserAccess user;
    user.uid = ::geteuid();
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        user.groups.resize(static_cast<std::size_t>(count));
        user.groups.resize(static_cast<std::size_t>(std::max(0, ::getgroups(count, user.groups.data()))));
    }
    user.groups.push_back(::getegid());
    return user;
}

std::string portAccessProblem(const std::string& device, const std::optional<UserAccess>& user)
{
    if (device.empty())
        return {};
    struct stat st { };
    if (::stat(device.c_str(), &st) != 0)
        return "The serial port " + device
            + " does not exist: is the adapter plugged in, and is the name right?";
    const UserAccess who = user.value_or(currentUserAccess());
    if (mayReadAndWrite(st, who))
        return {};
    return permissionAdvice(device, {st.st_uid, st.st_gid, st.st_mode}, who, groupName);
}

} // namespace qvr
