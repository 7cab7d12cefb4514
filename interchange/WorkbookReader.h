#pragma once
// Reads the first worksheet of a workbook (.xlsx or .xls) row by row, from A1, with the cell
// rules of the table imports: an empty cell is empty text; a number is taken to the nearest
// integer and written without decimals ("12.6" gives "13"); a string is its text; a formula gives
// its stored result by the same rules; any other cell (a truth value, a date) is empty text. Texts
// are UTF-8 and come as the cell holds them: the import trims them (but a message's own blanks).
// A cell longer than the import reads is cut (see ImportLimits.h).
// [UI thread]: one read at a time per call; the libraries hold no state between calls.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

enum class WorkbookFormat { Xlsx, Xls, Unknown };

// By the file name's extension, in any letter case.
WorkbookFormat workbookFormatOf(const std::filesystem::path& path);

// The text of a number cell ("%1.0f").
std::string numberCellText(double value);
// The text of a string cell, as it stands.
std::string stringCellText(std::string_view text);

// Called for each row that holds a cell, in the order of the sheet, with its zero-based row index
// and its cells from column A (`cells` may be changed by the callee). A row whose cells hold only
// blanks is passed on too. Returning false stops the
// reading (the user cancelled).
using SheetRowFn = std::function<bool(size_t rowIndex, std::vector<std::string>& cells)>;

struct WorkbookReadResult {
    enum class Status { Ok, Cancelled, Failed } status = Status::Failed;
    std::string reason; // Failed: what went wrong
    size_t cellCount = 0; // cells that held more than blanks: 0 for an empty worksheet
    std::string sheetName; // the name of the worksheet read, when the format tells it (.xlsx)
};

// Told the sheet's number of rows (from A1 to its last row) when the file gives it, before the rows.
using SheetSizeFn = std::function<void(size_t rows)>;

// Reads the first worksheet; columns at or beyond `maxColumns` are left out. The rows are handed
// over as they are read: the sheet is never held whole.
WorkbookReadResult readFirstWorksheet(const std::filesystem::path& path, WorkbookFormat format,
    size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize = {});

// The same for an .xlsx file held in memory (the fuzz target reads this way).
WorkbookReadResult readFirstXlsxWorksheet(std::string_view bytes, size_t maxColumns, const SheetRowFn& onRow);

} // namespace qvr
