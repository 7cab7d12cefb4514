/*
 * Maps a file name's extension to its workbook format, gives the cell-text rules both readers
 * share, and routes a read to the .xlsx or .xls reader. SheetRowCollector gathers one row's cells
 * as setCell receives them in sheet order. It hands the row to the callback once a cell of another
 * row arrives, and finish hands over the last row. A false from the callback surfaces as the
 * Stopped exception from setCell, or as false from finish.
 */
#include "interchange/WorkbookReader.h"

#include "interchange/SheetRowCollector.h"
#include "interchange/TableCells.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qvr {

WorkbookFormat workbookFormatOf(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".xlsx")
        return WorkbookFormat::Xlsx;
    if (extension == ".xls")
        return WorkbookFormat::Xls;
    return WorkbookFormat::Unknown;
}

std::string numberCellText(double value)
{
    char text[400];
    // "%1.0f" rounds to the nearest integer with no decimals: 12.6 gives "13".
    std::snprintf(text, sizeof text, "%1.0f", value);
    return text;
}

std::string stringCellText(std::string_view text)
{
    return std::string(text);
}

void SheetRowCollector::setCell(size_t row, size_t column, std::string text)
{
    // Cells at row 3 and then at row 5 flush row 3 when row 5's first cell arrives; row 4 is never
    // reported.
    if (m_hasRow && row != m_row && !flush())
        throw Stopped {};
    if (!m_hasRow) {
        m_hasRow = true;
        m_row = row;
    }
    // The row is opened before this check, so a row whose cells are all dropped still ends with a
    // flush that calls no callback.
    if (column >= m_maxColumns || text.empty())
        return;
    if (!trimCell(text).empty())
        ++m_cellCount;
    // A lone cell in column C gives {"", "", text}: skipped columns are empty text.
    if (m_cells.size() <= column)
        m_cells.resize(column + 1);
    m_cells[column] = std::move(text);
}

bool SheetRowCollector::flush()
{
    const bool goOn = m_cells.empty() || m_onRow(m_row, m_cells);
    m_cells.clear();
    m_hasRow = false;
    return goOn;
}

bool SheetRowCollector::finish()
{
    return !m_hasRow || flush();
}

WorkbookReadResult readFirstWorksheet(const std::filesystem::path& path, WorkbookFormat format,
    size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize)
{
    switch (format) {
    case WorkbookFormat::Xlsx:
        return readXlsxFile(path, maxColumns, onRow, onSize);
    case WorkbookFormat::Xls:
        return readXlsFile(path, maxColumns, onRow, onSize);
    case WorkbookFormat::Unknown:
        break;
    }
    // An unknown format gives the default result: Failed, with an empty reason.
    return {};
}

WorkbookReadResult readFirstXlsxWorksheet(std::string_view bytes, size_t maxColumns, const SheetRowFn& onRow)
{
    return readXlsxBytes(bytes, maxColumns, onRow);
}

} // namespace qvr
