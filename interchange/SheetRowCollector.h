#pragma once
// Gathers the cells a workbook library hands over one at a time into rows, and passes each row
// on when the next one begins; and the readers of each format. Inside the workbook readers only.
// [UI thread]: belongs to one read.
#include "interchange/WorkbookReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qvr {

class SheetRowCollector {
public:
    // Thrown out of a library's callback when the row function asks to stop.
    struct Stopped { };

    SheetRowCollector(size_t maxColumns, const SheetRowFn& onRow)
        : m_maxColumns(maxColumns)
        , m_onRow(onRow)
    {
    }

    // One cell's text (already by the cell rules). Cells of a row arrive before those of the
    // next; a cell of another row first passes the current row on. May throw Stopped.
    void setCell(size_t row, size_t column, std::string text);
    // Passes the last row on; true unless the row function asked to stop.
    bool finish();
    size_t cellCount() const { return m_cellCount; }

private:
    bool flush();

    size_t m_maxColumns;
    const SheetRowFn& m_onRow;
    bool m_hasRow = false;
    size_t m_row = 0;
    std::vector<std::string> m_cells;
    size_t m_cellCount = 0;
};

// The readers of each format, behind readFirstWorksheet.
WorkbookReadResult readXlsxFile(
    const std::filesystem::path& path, size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize);
WorkbookReadResult readXlsxBytes(
    std::string_view bytes, size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize = {});
WorkbookReadResult readXlsFile(
    const std::filesystem::path& path, size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize);

} // namespace qvr
