// The .xls reader (the binary workbooks of older spreadsheet programs), through libfreexl.
#include "interchange/SheetRowCollector.h"

#include <freexl.h>

#include <string>

namespace qvr {

namespace {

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

std::string failure(const char* what, int code)
{
    return std::string(what) + " (error " + std::to_string(code) + ")";
}

} // namespace

WorkbookReadResult readXlsFile(const std::filesystem::path& path, size_t maxColumns, const SheetRowFn& onRow)
{
    WorkbookReadResult result;
    XlsHandle handle;
    int code = freexl_open(path.c_str(), handle.out());
    if (code != FREEXL_OK) {
        result.reason = failure("not a readable .xls workbook", code);
        return result;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    code = freexl_select_active_worksheet(handle.get(), 0);
    if (code == FREEXL_OK)
        code = freexl_worksheet_dimensions(handle.get(), &rows, &columns);
    if (code != FREEXL_OK) {
        result.reason = failure("the first worksheet cannot be read", code);
        return result;
    }
    SheetRowCollector collector(maxColumns, onRow);
    const unsigned short usedColumns = static_cast<unsigned short>(std::min<size_t>(columns, maxColumns));
    try {
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < usedColumns; ++column) {
                FreeXL_CellValue value {};
                if (freexl_get_cell_value(handle.get(), row, column, &value) == FREEXL_OK)
                    collector.setCell(row, column, cellText(value));
            }
        }
        result.status
            = collector.finish() ? WorkbookReadResult::Status::Ok : WorkbookReadResult::Status::Cancelled;
    } catch (const SheetRowCollector::Stopped&) {
        result.status = WorkbookReadResult::Status::Cancelled;
    }
    result.cellCount = collector.cellCount();
    return result;
}

} // namespace qvr
