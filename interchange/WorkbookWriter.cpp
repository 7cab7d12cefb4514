/*
 * Builds an .xlsx workbook through libxlsxwriter in a temporary file, then copies its bytes to the
 * target with writeFileAtomically. The calls go open, then addRow once per row, then saveAs. State
 * owns the temporary path, the library's workbook and worksheet, and the next row index. Its
 * destructor closes a workbook not yet saved and removes the temporary file, whichever way the
 * writer ends.
 */
#include "interchange/WorkbookWriter.h"

#include "base/AtomicFile.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace qvr {

// The library writes its zip to a file of its own choosing; we give it a temporary file and move
// the finished bytes to the target in one safe step.
struct WorkbookWriter::State {
    std::string temporaryPath;
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* worksheet = nullptr;
    lxw_row_t row = 0;

    ~State()
    {
        if (workbook)
            workbook_close(workbook);
        if (!temporaryPath.empty())
            std::remove(temporaryPath.c_str());
    }
};

WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;

bool WorkbookWriter::open(std::string& reason)
{
    m_state = std::make_unique<State>();
    // mkstemp replaces the trailing XXXXXX in place and creates an empty unique file; the
    // descriptor is closed because the library opens the path by name.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvr-workbook-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    close(fd);
    m_state->temporaryPath = pattern;
    // Constant-memory mode writes each finished row out (its strings inline): a big table never
    // sits in memory.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    m_state->workbook = workbook_new_opt(pattern.c_str(), &options);
    // When the workbook cannot be made, the worksheet stays null, so both failures end with the
    // one reason below.
    if (m_state->workbook)
        m_state->worksheet = workbook_add_worksheet(m_state->workbook, nullptr);
    if (!m_state->worksheet) {
        reason = "the workbook could not be started";
        return false;
    }
    return true;
}

// Needs a successful open first. Each call fills the next row, the first at row 0 (A1), and the
// row advances even when every cell is empty, which leaves a blank row.
bool WorkbookWriter::addRow(std::span<const std::string> cells, std::string& reason)
{
    for (size_t column = 0; column < cells.size(); ++column) {
        // An empty string is written as no cell at all, so the readers see it as an empty cell.
        if (cells[column].empty())
            continue;
        const lxw_error error = worksheet_write_string(
            m_state->worksheet, m_state->row, static_cast<lxw_col_t>(column), cells[column].c_str(), nullptr);
        if (error != LXW_NO_ERROR) {
            reason = lxw_strerror(error);
            return false;
        }
    }
    ++m_state->row;
    return true;
}

bool WorkbookWriter::saveAs(const std::filesystem::path& path, std::string& reason)
{
    // Closing writes the zip; the pointer is cleared so that State's destructor does not close the
    // workbook a second time.
    const lxw_error error = workbook_close(m_state->workbook);
    m_state->workbook = nullptr;
    if (error != LXW_NO_ERROR) {
        reason = lxw_strerror(error);
        return false;
    }
    std::ifstream in(m_state->temporaryPath, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    std::ostringstream bytes;
    // The whole finished file is read into memory; the temporary file itself is removed later by
    // State's destructor.
    bytes << in.rdbuf();
    const std::string data = std::move(bytes).str();
    return writeFileAtomically(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()), reason);
}

} // namespace qvr
