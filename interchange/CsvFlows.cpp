/*
 * Carries out the CSV table commands on the project. Export builds the whole file in memory
 * through buildTableCsv: the byte-order mark, the column names, then every row or one template
 * row. It then hands the bytes to writeFileAtomically, while tableCsv builds the same bytes with
 * no progress shown. Import opens a csv::FileReader and checks its first record with
 * TableImporter::setHeader. It then feeds each later record to the importer until the file ends or
 * the importer stops, updating the bar and checking Cancel every kRowsPerStep rows, and
 * finishImport applies what was read.
 */
#include "interchange/CsvFlows.h"

#include "base/AtomicFile.h"
#include "document/QVRProApp.h"
#include "interchange/CsvCodec.h"
#include "interchange/CsvFileReader.h"
#include "interchange/TableExport.h"
#include "interchange/TableImport.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"

#include <algorithm>
#include <span>

namespace qvr {

namespace {

// Progress and Cancel are looked at every so many rows: often enough for a smooth bar, rarely
// enough to cost nothing next to the rows.
constexpr size_t kRowsPerStep = 256;

// The whole file; false when the user cancelled.
bool buildTableCsv(
    const CQVRProApp& app, TableKind kind, bool templateOnly, IProgressSink& progress, std::string& out)
{
    // Assigning, not appending, drops anything `out` held before, so the bytes always begin with
    // the byte-order mark.
    out = csv::kUtf8Bom;
    csv::appendRecord(out, tableColumnNames(kind));
    // A template is the header and one example row; no rows are walked, so this path always
    // returns true.
    if (templateOnly) {
        csv::appendRecord(out, templateRow(kind));
        return true;
    }
    bool cancelled = false;
    // The row callback never asks to stop, so a false result here can only come from the progress
    // sink's Cancel.
    return writeTableRows(
        app, kind, progress, tabletext::kWritingCsvRow,
        [&out](std::span<const std::string> row) {
            csv::appendRecord(out, row);
            return true;
        },
        cancelled);
}

} // namespace

std::string tableCsv(const CQVRProApp& app, TableKind kind, bool templateOnly)
{
    NullProgressSink none;
    std::string out;
    // The returned flag is ignored and `out` is returned as built.
    buildTableCsv(app, kind, templateOnly, none, out);
    return out;
}

TableOutcome exportTableCsv(
    const CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui, bool templateOnly)
{
    const std::optional<std::filesystem::path> path = chooseTableFile(ui, kind, chooseFile,
        tabletext::kCsvExportTitle, tabletext::kCsvExportCaption, tabletext::kExportCaptionPath);
    if (!path)
        return TableOutcome::Cancelled;

    std::string out;
    if (!buildTableCsv(app, kind, templateOnly, ui.progress, out))
        return TableOutcome::Cancelled;
    // A template counts as one row in the success text; otherwise the table's current row count is
    // used.
    const size_t rows = templateOnly ? 1 : tableRowCount(app, kind);

    std::string reason;
    // The string's chars are viewed as bytes in place for the writer's span.
    const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
    if (!writeFileAtomically(*path, std::span<const uint8_t>(bytes, out.size()), reason)) {
        ui.prompt.Error(unableToOpenText(*path, reason));
        return TableOutcome::Failed;
    }
    showExported(app, kind, templateOnly,
        formatText(tabletext::kCsvExported, static_cast<int>(rows), tableKindWord(kind), path->c_str()),
        ui.prompt);
    return TableOutcome::Done;
}

TableImportResult importTableCsv(
    CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui)
{
    TableImportResult result;
    result.report = ImportReport(kind);
    // The outcome starts as Cancelled so that the returns before a file is opened (network
    // question declined, no file chosen) report a cancel; it becomes Failed further down.
    result.outcome = TableOutcome::Cancelled;
    if (kind == TableKind::Network && !confirmNetworkImport(ui.prompt))
        return result;
    const std::optional<std::filesystem::path> path = chooseTableFile(ui, kind, chooseFile,
        tabletext::kCsvImportTitle, tabletext::kCsvImportCaption, tabletext::kImportCaptionPath);
    if (!path)
        return result;
    const char* word = tableKindWord(kind);

    result.outcome = TableOutcome::Failed;
    std::string reason;
    csv::FileReader reader;
    if (!reader.open(*path, reason)) {
        ui.prompt.Error(unableToOpenText(*path, reason));
        return result;
    }
    const char delimiter = reader.delimiter();
    std::vector<std::string> fields;
    TableImporter importer(kind, app);
    // The first record is the header: no record at all means an empty file, unless the read itself
    // failed.
    if (!reader.next(fields)) {
        ui.prompt.Error(reader.failed() ? unableToOpenText(*path, reader.reason())
                                        : formatText(tabletext::kFileEmpty, path->c_str()));
        return result;
    }
    // The column names are checked before any other record is split.
    if (reader.recordTooLong())
        fields.clear();
    // A too-long first record arrives here with no fields, so the header check rejects it.
    if (!importer.setHeader(fields, path->string(), reason)) {
        ui.prompt.Error(reason);
        return result;
    }
    // The bar runs over the file in thousandths, which fits its int range for any file size.
    ui.progress.setRange(0, 1000);
    // Counts records after the header, too-long ones included, only to pace the progress updates.
    size_t rows = 0;
    while (!importer.stopped() && reader.next(fields)) {
        // A too-long record has no fields, so it is rejected by its line number instead of being
        // imported.
        if (reader.recordTooLong())
            importer.rejectTooLong(reader.recordLine());
        else
            importer.importRow(reader.recordLine(), fields, delimiter, reader.recordUnterminated());
        if (++rows % kRowsPerStep == 0) {
            ui.progress.setText(
                formatText(tabletext::kReadingCsvRow, word, static_cast<unsigned long>(reader.recordLine())));
            // Example: 3,000,000 bytes read of 12,000,000 gives 250; the max with 1 keeps a zero
            // size from dividing by zero.
            ui.progress.setValue(
                static_cast<int>(reader.position() * 1000 / std::max<uint64_t>(reader.size(), 1)));
            // Returning here skips finishImport, so nothing read so far reaches the project.
            if (ui.progress.cancelRequested()) {
                result.outcome = TableOutcome::Cancelled;
                return result;
            }
        }
    }
    // next() also returns false on a read error; this tells that apart from the end of the file.
    if (reader.failed()) {
        ui.prompt.Error(unableToOpenText(*path, reader.reason()));
        return result;
    }
    ui.progress.setValue(1000);
    finishImport(importer, app, *path, tabletext::kCsvImported, result, ui.prompt, ui.reportView);
    return result;
}

} // namespace qvr
