// Feeds arbitrary bytes to the CSV reader (as a file, read as a stream the way an import reads
// it) and the table import rules, as both tables: no file a user picks may crash the import, hang
// it or make it read outside its input.
#include "document/QVRProApp.h"
#include "interchange/CsvFileReader.h"
#include "interchange/TableImport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void importAs(qvr::TableKind kind, const std::string& path)
{
    CQVRProApp app;
    qvr::TableImporter importer(kind, app);
    qvr::csv::FileReader reader;
    std::string reason;
    if (!reader.open(path, reason))
        return;
    std::vector<std::string> fields;
    // A fuzzed header rarely matches: without one, take the table's own so the rows are used.
    if (!reader.next(fields) || reader.recordTooLong() || !importer.setHeader(fields, "fuzz.csv", reason)) {
        const auto names = qvr::tableColumnNames(kind);
        importer.setHeader(std::vector<std::string>(names.begin(), names.end()), "fuzz.csv", reason);
    }
    while (!importer.stopped() && reader.next(fields)) {
        if (reader.recordTooLong())
            importer.rejectTooLong(reader.recordLine());
        else
            importer.importRow(reader.recordLine(), fields, reader.delimiter(), reader.recordUnterminated());
    }
    importer.commit(app);
    (void)importer.report().text();
    (void)importer.report().rejectedRowsCsv();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = memfd_create("fuzz.csv", 0);
    if (fd < 0)
        return 0;
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        for (const qvr::TableKind kind : {qvr::TableKind::Messages, qvr::TableKind::Network})
            importAs(kind, path);
    }
    close(fd);
    return 0;
}
