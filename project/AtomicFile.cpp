#include "project/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qvr {

namespace {

std::string failure(const std::string& what, const std::filesystem::path& path, int error)
{
    return what + " " + path.string() + ": " + std::strerror(error);
}

// A replaced file keeps its permissions; a new one gets 0666 less the umask from open().
bool keepPermissions(int fd, const std::filesystem::path& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return true;
    return ::fchmod(fd, st.st_mode & 07777) == 0;
}

// A fresh file beside `path`, named after it; -1 with errno when none can be created.
int createTemporary(const std::filesystem::path& path, std::string& temp)
{
    static std::atomic<unsigned> counter {0};
    const std::filesystem::path folder = path.parent_path();
    const std::string prefix
        = (folder.empty() ? std::string() : folder.string() + "/") + "." + path.filename().string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = prefix + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(
    const std::filesystem::path& link, std::span<const uint8_t> bytes, std::string& reason)
{
    // A project reached through a symbolic link is replaced where it lives; the link stays.
    std::filesystem::path path = link;
    std::error_code ec;
    if (std::filesystem::is_symlink(link, ec)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(link, ec);
        if (!ec)
            path = target;
    }
    std::string temp;
    const int fd = createTemporary(path, temp);
    if (fd < 0) {
        reason = failure("cannot create a temporary file beside", path, errno);
        return false;
    }
    const bool written = keepPermissions(fd, path) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        reason = failure("cannot write", temp, written ? errno : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        reason = failure("cannot replace", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}

} // namespace qvr
