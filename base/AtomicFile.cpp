#include "base/AtomicFile.h"

#include "base/SystemError.h"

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
    return what + " " + path.string() + ": " + systemErrorText(error);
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

// A project reached through a symbolic link is replaced where it lives; the link stays.
std::filesystem::path replacedFile(const std::filesystem::path& link)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(link, ec)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(link, ec);
        if (!ec)
            return target;
    }
    return link;
}

// How much is written before it is handed to the disk without waiting: the final sync of a
// large document then finds most of it already there.
constexpr uint64_t kWritebackStep = 8u << 20;

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path)
    : m_path(replacedFile(path))
{
    m_fd = createTemporary(m_path, m_temp);
    if (m_fd < 0) {
        m_reason = failure("cannot create a temporary file beside", m_path, errno);
        return;
    }
    if (!keepPermissions(m_fd, m_path))
        fail("cannot write", m_temp, errno);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temp.c_str());
    }
}

void AtomicFileWriter::fail(const std::string& what, const std::filesystem::path& file, int error)
{
    if (m_reason.empty())
        m_reason = failure(what, file, error);
}

bool AtomicFileWriter::write(std::span<const uint8_t> bytes)
{
    if (!ok())
        return false;
    if (!writeAll(m_fd, bytes)) {
        fail("cannot write", m_temp, errno);
        return false;
    }
    m_written += bytes.size();
    if (m_written - m_flushed >= kWritebackStep) {
        // Only a hint: the sync in commit() is what counts, so its result is not checked.
        ::sync_file_range(static_cast<int>(m_fd), static_cast<off_t>(m_flushed),
            static_cast<off_t>(m_written - m_flushed), SYNC_FILE_RANGE_WRITE);
        m_flushed = m_written;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (!ok())
        return false;
    if (::fsync(m_fd) != 0)
        fail("cannot write", m_temp, errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail("cannot write", m_temp, errno);
    if (m_reason.empty() && ::rename(m_temp.c_str(), m_path.c_str()) != 0)
        fail("cannot replace", m_path, errno);
    if (!m_reason.empty()) {
        ::unlink(m_temp.c_str());
        return false;
    }
    syncFolder(m_path.parent_path());
    removeStaleTemporaries(m_path);
    return true;
}

bool writeFileAtomically(
    const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& reason)
{
    AtomicFileWriter file(path);
    if (file.write(bytes) && file.commit())
        return true;
    reason = file.reason();
    return false;
}

} // namespace qvr
