/*
 * Reads a user-named file through one descriptor: open, then fstat, then read. The type and size
 * checked are therefore those of the file actually read. Errno values are turned into short plain
 * reasons. outputFileProblem checks a destination before writing: the file itself if it exists,
 * then its folder. Reasons never contain the path; fileProblemLine adds it.
 */
#include "base/InputFile.h"

#include "base/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvr {

namespace {

// Common errors get fixed words; every other errno falls back to the system's own text.
std::string reasonOf(int error)
{
    switch (error) {
    case ENOENT:
        return "no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "is a folder";
    default:
        return systemErrorText(error);
    }
}

} // namespace

std::optional<std::string> readInputFile(
    const std::filesystem::path& path, std::size_t maxBytes, std::string& problem)
{
    // O_NONBLOCK: a FIFO without a writer must not hang the open; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = reasonOf(errno);
        return std::nullopt;
    }
    // Every branch below reaches the single close(), so the descriptor is released on each outcome
    // after a successful open.
    struct stat st { };
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) != 0) {
        problem = reasonOf(errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = "is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        problem = "is larger than " + std::to_string(maxBytes) + " bytes, more than such a file can be";
    } else {
        bytes.emplace();
        bytes->resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // read() may return fewer bytes than asked, so this loops until the size fstat reported is
        // filled; an interrupted read is retried.
        while (done < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A zero return before the expected size means the file shrank after fstat. The bytes
            // are then dropped, so partial content is never returned.
            if (n <= 0) {
                problem = n < 0 ? reasonOf(errno) : "became shorter while it was read";
                bytes.reset();
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return bytes;
}

std::string outputFileProblem(const std::filesystem::path& path)
{
    struct stat st { };
    // A missing file raises no objection here; an existing one must not be a folder and must be
    // writable.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return "is a folder";
        if (::access(path.c_str(), W_OK) != 0)
            return reasonOf(errno);
    }
    const std::filesystem::path parent = path.parent_path();
    // A bare file name has an empty parent, which stands for the current directory.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? "no such folder" : reasonOf(errno);
    if (!S_ISDIR(st.st_mode))
        return folder + " is not a folder";
    // Creating or renaming an entry needs both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return reasonOf(errno);
    // Empty means nothing was found against it; the write itself can still fail.
    return {};
}

std::string fileProblemLine(const std::filesystem::path& path, const std::string& problem)
{
    return path.string() + ": " + problem;
}

} // namespace qvr
