#include "interchange/CsvFlows.h"

#include "base/AtomicFile.h"
#include "document/QVRProApp.h"
#include "interchange/CsvCodec.h"
#include "interchange/TableExport.h"
#include "interchange/TableImport.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>

namespace qvr {

namespace {

// Progress and Cancel are looked at every so many rows: often enough for a smooth bar, rarely
// enough to cost nothing next to the rows.
constexpr size_t kRowsPerStep = 256;

bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& reason)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        reason = std::strerror(errno);
        return false;
    }
    bytes = std::move(buffer).str();
    return true;
}

// The rows of the export, with progress; false when the user cancelled.
bool appendRows(const CQVRProApp& app, TableKind kind, std::string& out, IProgressSink& progress)
{
    const char* word = tableKindWord(kind);
    std::vector<std::string> row;
    if (kind == TableKind::Messages) {
        const CMessageList& messages = app.GetMessages();
        const int total = static_cast<int>(messages.GetCount());
        progress.setRange(0, total);
        int number = 0;
        for (const CMessage& message : messages.Messages()) {
            messageRow(message, app.GetNetwork(), app.GetMasterMainType(), row);
            csv::appendRecord(out, row);
            if (++number % kRowsPerStep == 0 || number == total) {
                progress.setText(formatText(tabletext::kWritingCsvRow, word, number, total));
                progress.setValue(number);
                if (progress.cancelRequested())
                    return false;
            }
        }
        return true;
    }
    const auto& groups = app.GetNetwork().GetGroups();
    const int total = static_cast<int>(groups.size());
    progress.setRange(0, total);
    int number = 0;
    for (const CGroup& group : groups) {
        for (const CUnit& unit : group.GetUnits()) {
            unitRow(group, unit, row);
            csv::appendRecord(out, row);
        }
        progress.setText(formatText(tabletext::kWritingExcelRow, word, ++number, total));
        progress.setValue(number);
        if (progress.cancelRequested())
            return false;
    }
    return true;
}

size_t rowCount(const CQVRProApp& app, TableKind kind)
{
    return kind == TableKind::Messages ? app.GetMessages().GetCount() : app.GetNetwork().CountUnits();
}

// The whole file; false when the user cancelled.
bool buildTableCsv(
    const CQVRProApp& app, TableKind kind, bool templateOnly, IProgressSink& progress, std::string& out)
{
    out = csv::kUtf8Bom;
    csv::appendRecord(out, tableColumnNames(kind));
    if (!templateOnly)
        return appendRows(app, kind, out, progress);
    csv::appendRecord(out, templateRow(kind));
    return true;
}

} // namespace

std::string tableCsv(const CQVRProApp& app, TableKind kind, bool templateOnly)
{
    NullProgressSink none;
    std::string out;
    buildTableCsv(app, kind, templateOnly, none, out);
    return out;
}

TableOutcome exportTableCsv(
    const CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui, bool templateOnly)
{
    const char* word = tableKindWord(kind);
    setCaption(
        ui, formatText(tabletext::kCsvExportTitle, word), formatText(tabletext::kCsvExportCaption, word));
    ui.progress.setText(tabletext::kOpeningFileDialog);
    const std::optional<std::filesystem::path> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path)
        return TableOutcome::Cancelled;
    ui.progress.setText(tabletext::kFileSelected);
    setCaption(ui, {}, formatText(tabletext::kExportCaptionPath, word, path->c_str()));

    std::string out;
    if (!buildTableCsv(app, kind, templateOnly, ui.progress, out))
        return TableOutcome::Cancelled;
    const size_t rows = templateOnly ? 1 : rowCount(app, kind);

    std::string reason;
    const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
    if (!writeFileAtomically(*path, std::span<const uint8_t>(bytes, out.size()), reason)) {
        ui.prompt.Error(unableToOpenText(*path, reason));
        return TableOutcome::Failed;
    }
    ui.prompt.Info(formatText(tabletext::kCsvExported, static_cast<int>(rows), word, path->c_str()));
    if (kind == TableKind::Messages && !templateOnly) {
        const std::string note = blinkLostText(app);
        if (!note.empty())
            ui.prompt.Warn(note);
    }
    return TableOutcome::Done;
}

TableImportResult importTableCsv(
    CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui)
{
    TableImportResult result;
    result.report = ImportReport(kind);
    result.outcome = TableOutcome::Cancelled;
    if (kind == TableKind::Network && !confirmNetworkImport(ui.prompt))
        return result;
    const char* word = tableKindWord(kind);
    setCaption(
        ui, formatText(tabletext::kCsvImportTitle, word), formatText(tabletext::kCsvImportCaption, word));
    ui.progress.setText(tabletext::kOpeningFileDialog);
    const std::optional<std::filesystem::path> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path)
        return result;
    ui.progress.setText(tabletext::kFileSelected);
    setCaption(ui, {}, formatText(tabletext::kImportCaptionPath, word, path->c_str()));

    result.outcome = TableOutcome::Failed;
    std::string bytes;
    std::string reason;
    if (!readWholeFile(*path, bytes, reason)) {
        ui.prompt.Error(unableToOpenText(*path, reason));
        return result;
    }
    const std::string text = csv::decodeText(bytes);
    bytes = std::string();
    const char delimiter = csv::sniffDelimiter(text);
    csv::RecordReader reader(text, delimiter);
    std::vector<std::string> fields;
    TableImporter importer(kind, app);
    if (!reader.next(fields)) {
        ui.prompt.Error(formatText(tabletext::kFileEmpty, path->c_str()));
        return result;
    }
    if (!importer.setHeader(fields, path->string(), reason)) {
        ui.prompt.Error(reason);
        return result;
    }
    // The bar runs over the file in thousandths, which fits its int range for any file size.
    ui.progress.setRange(0, 1000);
    size_t rows = 0;
    while (reader.next(fields)) {
        importer.importRow(reader.recordLine(), fields, delimiter, reader.recordUnterminated());
        if (++rows % kRowsPerStep == 0) {
            ui.progress.setText(
                formatText(tabletext::kReadingCsvRow, word, static_cast<unsigned long>(reader.recordLine())));
            ui.progress.setValue(static_cast<int>(reader.position() * 1000 / text.size()));
            if (ui.progress.cancelRequested()) {
                result.outcome = TableOutcome::Cancelled;
                return result;
            }
        }
    }
    ui.progress.setValue(1000);
    importer.commit(app);
    result.outcome = TableOutcome::Done;
    result.accepted = importer.acceptedRows();
    result.report = importer.report();
    showImportReport(result.report,
        formatText(tabletext::kCsvImported, static_cast<int>(result.accepted), word, path->c_str()),
        ui.prompt);
    return result;
}

} // namespace qvr
