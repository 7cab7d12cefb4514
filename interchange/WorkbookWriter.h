#pragma once
// Writes a table as an .xlsx workbook: one worksheet, every cell a string, so that numbers and
// codes keep their exact text. Rows are streamed to the library and not held twice, and the file
// replaces an old one only when it is whole.
// [UI thread]: one writer per file.
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace qvr {

class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts the workbook; false with `reason` when the library cannot start one.
    bool open(std::string& reason);
    // Appends a row of strings (UTF-8).
    bool addRow(std::span<const std::string> cells, std::string& reason);
    // Finishes the workbook and puts it at `path`; false with `reason`, `path` untouched.
    bool saveAs(const std::filesystem::path& path, std::string& reason);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace qvr
