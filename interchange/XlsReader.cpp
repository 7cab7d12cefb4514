// The .xls reader (the binary workbooks of older spreadsheet programs), through libfreexl.
//
// Fuzzing showed that libfreexl reads past its buffers on some damaged files. So the library runs
// in a child process that hands the cells over a pipe: a file that makes it crash or hang costs
// the import, never the program or its memory.
#include "interchange/ImportLimits.h"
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

// The library's error codes in words.
std::string freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return "the file does not exist or cannot be read";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "there is not enough memory to read it";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return "it is not an .xls workbook (its container header is not valid)";
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return "it is damaged or cut short (a part of its container cannot be read)";
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return "it is damaged (its container's allocation table is not valid)";
    case FREEXL_BIFF_INVALID_BOF:
        return "it is damaged (a workbook record is not valid)";
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
        return "it is damaged (its table of shared strings is not valid)";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return "it holds no workbook";
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
    case FREEXL_BIFF_UNSELECTED_SHEET:
        return "it holds no worksheet";
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return "its text is in a character set that cannot be read";
    case FREEXL_CRAFTED_FILE:
        return "it is severely damaged or crafted to harm";
    default:
        return "it cannot be read as an .xls workbook (error " + std::to_string(code) + ")";
    }
}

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
        const std::string reason = freexlError(code);
        appendRaw(out, static_cast<uint32_t>(reason.size()));
        out += reason;
        return writeAll(fd, out) ? 2 : 1;
    }
    appendRaw(out, uint32_t {0});
    appendRaw(out, static_cast<uint32_t>(rows));
    const auto usedColumns = static_cast<unsigned short>(std::min<size_t>(columns, maxColumns));
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < usedColumns; ++column) {
            FreeXL_CellValue value {};
            if (freexl_get_cell_value(handle.get(), row, column, &value) != FREEXL_OK)
                continue;
            std::string text = cellText(value);
            if (text.size() > importlimit::kMaxFieldBytes)
                text.resize(importlimit::kMaxFieldBytes + 1); // still too long for the row's checks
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

// In the parent: the child's records, decoded as they arrive; only an unfinished record is held.
class CellStream {
public:
    CellStream(SheetRowCollector& collector, const SheetSizeFn& onSize)
        : m_collector(collector)
        , m_onSize(onSize)
    {
    }
    // Takes the next bytes; false once the stream has ended or failed (reason() says which).
    // May throw SheetRowCollector::Stopped.
    bool take(std::string_view bytes)
    {
        m_pending.append(bytes);
        std::string_view in = m_pending;
        while (!m_ended && decodeOne(in)) { }
        m_pending.erase(0, m_pending.size() - in.size());
        return !m_ended;
    }
    bool whole() const { return m_ended && m_reason.empty(); }
    const std::string& reason() const { return m_reason; }

private:
    // One item from the front of `in`; false when more bytes are needed first.
    bool decodeOne(std::string_view& in)
    {
        std::string_view rest = in;
        if (!m_started) {
            uint32_t reasonLength = 0;
            uint32_t rows = 0;
            if (!takeRaw(rest, reasonLength) || rest.size() < reasonLength)
                return false;
            if (reasonLength > 0)
                return end(std::string(rest.substr(0, reasonLength)));
            if (!takeRaw(rest, rows))
                return false;
            m_started = true;
            if (m_onSize)
                m_onSize(rows);
            in = rest;
            return true;
        }
        uint32_t row = 0;
        uint16_t column = 0;
        uint32_t length = 0;
        if (!takeRaw(rest, row))
            return false;
        if (row == kEndOfCells) {
            in = rest;
            return end({});
        }
        if (!takeRaw(rest, column) || !takeRaw(rest, length))
            return false;
        if (length > importlimit::kMaxFieldBytes + 1)
            return end("the .xls reader sent a cell longer than any table holds");
        if (rest.size() < length)
            return false;
        m_collector.setCell(row, column, std::string(rest.substr(0, length)));
        in = rest.substr(length);
        return true;
    }
    bool end(std::string reason)
    {
        m_ended = true;
        m_reason = std::move(reason);
        return false;
    }

    SheetRowCollector& m_collector;
    const SheetSizeFn& m_onSize;
    std::string m_pending;
    bool m_started = false;
    bool m_ended = false;
    std::string m_reason;
};

// Reads the child's output into `cells` until it closes the pipe, stays silent too long, or the
// stream ends. False when the child had to be stopped.
bool receiveCells(int fd, pid_t child, CellStream& cells)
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
        if (got <= 0 || !cells.take(std::string_view(buffer, static_cast<size_t>(got))))
            return true;
    }
}

} // namespace

WorkbookReadResult readXlsFile(
    const std::filesystem::path& path, size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize)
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
    SheetRowCollector collector(maxColumns, onRow);
    CellStream cells(collector, onSize);
    bool answered = true;
    bool stopped = false;
    try {
        answered = receiveCells(pipeEnds[0], child, cells);
    } catch (const SheetRowCollector::Stopped&) {
        stopped = true;
    }
    if (stopped || !cells.whole())
        kill(child, SIGKILL); // nothing more is wanted of it
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    result.cellCount = collector.cellCount();
    if (stopped) {
        result.status = WorkbookReadResult::Status::Cancelled;
        return result;
    }
    if (!answered) {
        result.reason = "the .xls reader did not answer";
        return result;
    }
    if (!cells.whole()) {
        if (!cells.reason().empty())
            result.reason = cells.reason();
        else if (WIFSIGNALED(status))
            result.reason
                = "the .xls reader stopped on this file (signal " + std::to_string(WTERMSIG(status)) + ")";
        else
            result.reason = "the .xls reader stopped before the end of the worksheet";
        return result;
    }
    try {
        result.status
            = collector.finish() ? WorkbookReadResult::Status::Ok : WorkbookReadResult::Status::Cancelled;
    } catch (const SheetRowCollector::Stopped&) {
        result.status = WorkbookReadResult::Status::Cancelled;
    }
    result.cellCount = collector.cellCount();
    return result;
}

} // namespace qvr
