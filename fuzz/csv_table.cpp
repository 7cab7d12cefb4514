// Feeds arbitrary bytes to the CSV reader and the table import rules, as both tables: no file a
// user picks may crash the import, hang it or make it read outside its input.
#include "document/QVRProApp.h"
#include "interchange/CsvCodec.h"
#include "interchange/TableImport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text
        = qvr::csv::decodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    const char delimiter = qvr::csv::sniffDelimiter(text);
    for (const qvr::TableKind kind : {qvr::TableKind::Messages, qvr::TableKind::Network}) {
        CQVRProApp app;
        qvr::TableImporter importer(kind, app);
        qvr::csv::RecordReader reader(text, delimiter);
        std::vector<std::string> fields;
        std::string reason;
        // A fuzzed header rarely matches: without one, take the table's own so the rows are used.
        if (!reader.next(fields) || !importer.setHeader(fields, "fuzz.csv", reason)) {
            const auto names = qvr::tableColumnNames(kind);
            importer.setHeader(std::vector<std::string>(names.begin(), names.end()), "fuzz.csv", reason);
        }
        while (reader.next(fields))
            importer.importRow(reader.recordLine(), fields, delimiter, reader.recordUnterminated());
        importer.commit(app);
        (void)importer.report().text();
        (void)importer.report().rejectedRowsCsv();
    }
    return 0;
}
