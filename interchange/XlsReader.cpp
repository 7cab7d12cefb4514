// The .xls reader (the binary workbooks of older spreadsheet programs), through libfreexl.
//
// Fuzzing showed that libfreexl reads past its buffers on some damaged files. So the library runs
// in a child process that hands the cells over a pipe: a file that makes it crash or hang costs
// the import, never the program or its memory.
#include "interchange/SheetRowCollector.h"

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

// Present only in a build with a sanitizer (tests, fuzzing); see the child below.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace qvr {

namespace {

// A child that sends nothing for this long is taken as hung.
constexpr int kSilenceLimitMs = 60'000;
constexpr uint32_t kEndOfCells = 0xFFFFFFFF;

// Closes the workbook on every path.
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

std::string cellText(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return numberCellText(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberCellText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return value.value.text_value ? stringCellText(value.value.text_value) : std::string();
    default:
        return {};
    }
}

template<typename T> void appendRaw(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template<typename T> bool takeRaw(std::string_view& in, T& value)
{
    if (in.size() < sizeof value)
        return false;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// In the child: the worksheet's cells as records (row u32, column u16, length u32, text), then
// kEndOfCells; or, when the file cannot be read, kEndOfCells with the reason's text first.
// Returns the exit code.
int sendCells(const std::filesystem::path& path, size_t maxColumns, int fd)
{
    XlsHandle handle;
    unsigned int rows = 0;
    unsigned short columns = 0;
    int code = freexl_open(path.c_str(), handle.out());
    if (code == FREEXL_OK)
        code = freexl_select_active_worksheet(handle.get(), 0);
    if (code == FREEXL_OK)
        code = freexl_worksheet_dimensions(handle.get(), &rows, &columns);
    std::string out;
    if (code != FREEXL_OK) {
        const std::string reason = "not a readable .xls workbook (error " + std::to_string(code) + ")";
        appendRaw(out, static_cast<uint32_t>(reason.size()));
        out += reason;
        return writeAll(fd, out) ? 2 : 1;
    }
    appendRaw(out, uint32_t {0});
    const auto usedColumns = static_cast<unsigned short>(std::min<size_t>(columns, maxColumns));
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < usedColumns; ++column) {
            FreeXL_CellValue value {};
            if (freexl_get_cell_value(handle.get(), row, column, &value) != FREEXL_OK)
                continue;
            const std::string text = cellText(value);
            if (text.empty())
                continue;
            appendRaw(out, static_cast<uint32_t>(row));
            appendRaw(out, static_cast<uint16_t>(column));
            appendRaw(out, static_cast<uint32_t>(text.size()));
            out += text;
        }
        if (out.size() > 65536) {
            if (!writeAll(fd, out))
                return 1;
            out.clear();
        }
    }
    appendRaw(out, kEndOfCells);
    return writeAll(fd, out) ? 0 : 1;
}

// In the parent: everything the child sends, until it closes the pipe or stays silent too long.
bool receiveAll(int fd, pid_t child, std::string& bytes)
{
    char buffer[65536];
    while (true) {
        pollfd wait {fd, POLLIN, 0};
        const int ready = poll(&wait, 1, kSilenceLimitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            kill(child, SIGKILL);
            return false;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

// The child's cells to the collector; false (reason set) when the record stream is not whole.
bool deliverCells(std::string_view in, SheetRowCollector& collector, std::string& reason)
{
    uint32_t reasonLength = 0;
    if (!takeRaw(in, reasonLength) || reasonLength > in.size()) {
        reason = "the .xls reader stopped";
        return false;
    }
    if (reasonLength > 0) {
        reason = std::string(in.substr(0, reasonLength));
        return false;
    }
    while (true) {
        uint32_t row = 0;
        uint16_t column = 0;
        uint32_t length = 0;
        if (!takeRaw(in, row))
            break;
        if (row == kEndOfCells)
            return true;
        if (!takeRaw(in, column) || !takeRaw(in, length) || length > in.size())
            break;
        collector.setCell(row, column, std::string(in.substr(0, length)));
        in.remove_prefix(length);
    }
    reason = "the .xls reader stopped before the end of the worksheet";
    return false;
}

} // namespace

WorkbookReadResult readXlsFile(const std::filesystem::path& path, size_t maxColumns, const SheetRowFn& onRow)
{
    WorkbookReadResult result;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.reason = std::strerror(errno);
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        result.reason = std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0) {
        // A fault of the library ends the child only: under a sanitizer it must not be reported
        // as the program's own (a fuzzer would take it for a crash of the import).
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(nullptr);
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        close(pipeEnds[0]);
        _exit(sendCells(path, maxColumns, pipeEnds[1]));
    }
    close(pipeEnds[1]);
    std::string bytes;
    const bool whole = receiveAll(pipeEnds[0], child, bytes);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!whole) {
        result.reason = "the .xls reader did not answer";
        return result;
    }
    if (WIFSIGNALED(status)) {
        result.reason
            = "the .xls reader stopped on this file (signal " + std::to_string(WTERMSIG(status)) + ")";
        return result;
    }
    SheetRowCollector collector(maxColumns, onRow);
    try {
        if (deliverCells(bytes, collector, result.reason))
            result.status
                = collector.finish() ? WorkbookReadResult::Status::Ok : WorkbookReadResult::Status::Cancelled;
    } catch (const SheetRowCollector::Stopped&) {
        result.status = WorkbookReadResult::Status::Cancelled;
    }
    result.cellCount = collector.cellCount();
    return result;
}

} // namespace qvr
