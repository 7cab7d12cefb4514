#include "base/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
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

// Temporaries are named ".<file name>.<writer's process id>-<counter>.tmp" beside the file.
std::string temporaryPrefix(const std::filesystem::path& path)
{
    return "." + path.filename().string() + ".";
}

// A fresh file beside `path`, named after it; -1 with errno when none can be created.
int createTemporary(const std::filesystem::path& path, std::string& temp)
{
    static std::atomic<unsigned> counter {0};
    const std::filesystem::path folder = path.parent_path();
    const std::string prefix
        = (folder.empty() ? std::string() : folder.string() + "/") + temporaryPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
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

// The process id in the name of one of `path`'s temporaries, or 0 when `name` is not one.
pid_t writerOfTemporary(const std::string& name, const std::string& prefix)
{
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
        return 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - 4;
    pid_t pid = 0;
    const auto [dash, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || dash == first || dash == last || *dash != '-' || pid <= 0)
        return 0;
    unsigned counter = 0;
    const auto [end, counterError] = std::from_chars(dash + 1, last, counter);
    return counterError == std::errc() && end == last ? pid : 0;
}

// A save killed between writing and renaming leaves its temporary behind; nothing else would
// ever remove it. Only temporaries whose writer no longer runs are removed, so a save of the
// same file in progress elsewhere keeps its own.
void removeStaleTemporaries(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = writerOfTemporary(name, prefix);
        if (writer == 0 || writer == ::getpid())
            continue;
        if (::kill(writer, 0) != 0 && errno == ESRCH)
            ::unlink(it->path().c_str());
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
    removeStaleTemporaries(path);
    return true;
}

} // namespace qvr
