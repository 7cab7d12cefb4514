#include "panelops/TargetLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {

namespace {

// A file name of the target: letters, digits, '.', '-' kept, everything else '_'.
std::string fileNameOf(const std::string& target)
{
    std::string name = "qvrpro-link-";
    for (const char c : target) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-';
        name += kept ? c : '_';
    }
    return name + ".lock";
}

// A folder of our own: made private, and not taken when another user made it first.
bool ownedFolder(const std::filesystem::path& folder)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat st { };
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

std::string holderOf(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    return pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string();
}

} // namespace

std::filesystem::path runtimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
        return runtime;
    return std::filesystem::temp_directory_path() / ("qvrpro-" + std::to_string(::getuid()));
}

std::string serialTarget(const std::string& device)
{
    std::error_code ec;
    const auto real = std::filesystem::canonical(device, ec);
    return "serial " + (ec ? device : real.string());
}

std::string tcpTarget(const std::string& host, uint16_t port)
{
    return "tcp " + host + ":" + std::to_string(port);
}

bool TargetLock::acquire(const std::string& target, const std::string& shownAs)
{
    release();
    m_failure.clear();
    const std::filesystem::path folder = runtimeFolder();
    if (!ownedFolder(folder))
        return true;
    const std::string path = (folder / fileNameOf(target)).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::string holder = errno == EWOULDBLOCK ? holderOf(fd) : std::string();
        ::close(fd);
        const std::string what = shownAs.empty() ? target.substr(target.find(' ') + 1) : shownAs;
        m_failure = "The panel at " + what + " is in use by another operation on this computer" + holder
            + ". Wait until it ends, then try again.";
        return false;
    }
    // The holder's process, for the message another operation shows.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the note.
    }
    m_fd = fd;
    m_target = target;
    return true;
}

void TargetLock::release()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a third operation lock a new file while a second
    // one still waits on the old.
    ::close(m_fd);
    m_fd = -1;
    m_target.clear();
}

} // namespace qvr
