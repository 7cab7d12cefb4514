// Feeds arbitrary bytes to the workbook readers (.xlsx in memory, .xls through a memory file)
// and their rows to the table import rules: a damaged or hostile workbook may be refused, but
// never crash the import, hang it or make it read outside its input.
#include "document/QVRProApp.h"
#include "interchange/TableImport.h"
#include "interchange/WorkbookReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void importRows(const std::vector<std::vector<std::string>>& rows)
{
    CQVRProApp app;
    qvr::TableImporter importer(qvr::TableKind::Messages, app);
    const auto names = qvr::tableColumnNames(qvr::TableKind::Messages);
    std::string reason;
    importer.setHeader(std::vector<std::string>(names.begin(), names.end()), "fuzz.xlsx", reason);
    size_t line = 1;
    for (const auto& row : rows)
        importer.importRow(++line, row);
    (void)importer.report().text();
}

// The .xls reader opens files by name: the bytes go to an anonymous memory file.
void readXls(const uint8_t* data, size_t size, const qvr::SheetRowFn& onRow)
{
    const int fd = memfd_create("fuzz.xls", 0);
    if (fd < 0)
        return;
    if (write(fd, data, size) == static_cast<ssize_t>(size))
        qvr::readFirstWorksheet("/proc/self/fd/" + std::to_string(fd), qvr::WorkbookFormat::Xls, 40, onRow);
    close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::vector<std::string>> rows;
    const qvr::SheetRowFn collect = [&rows](size_t, std::vector<std::string>& cells) {
        rows.push_back(cells);
        return rows.size() < 1000;
    };
    qvr::readFirstXlsxWorksheet(std::string_view(reinterpret_cast<const char*>(data), size), 40, collect);
    importRows(rows);
    rows.clear();
    readXls(data, size, collect);
    importRows(rows);
    return 0;
}
