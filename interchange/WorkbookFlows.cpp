/*
 * Moves the message or network table between the project and a workbook. Export writes the column
 * names, then either one template row or every table row with progress, and saves the file. Import
 * reads the first worksheet and hands each row to a TableImporter as it arrives. The first row
 * must be the header, and later rows are imported from then on. Cancellation, refusals and read
 * failures each end with their own outcome and prompt.
 */
#include "interchange/WorkbookFlows.h"

#include "document/QVRProApp.h"
#include "interchange/TableExport.h"
#include "interchange/TableImport.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"
#include "interchange/WorkbookReader.h"
#include "interchange/WorkbookWriter.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace qvr {

namespace {

// Progress is updated and cancellation checked once every 256 rows, that is at rows 256, 512, and
// so on.
constexpr size_t kRowsPerStep = 256;

// Stops at the first row the writer refuses, with `reason` filled; `cancelled` is set only by
// writeTableRows.
bool writeWorkbook(const CQVRProApp& app, TableKind kind, bool templateOnly, WorkbookWriter& writer,
    IProgressSink& progress, std::string& reason, bool& cancelled)
{
    if (!writer.addRow(tableColumnNames(kind), reason))
        return false;
    if (templateOnly)
        return writer.addRow(templateRow(kind), reason);
    return writeTableRows(
        app, kind, progress, tabletext::kWritingExcelRow,
        [&](std::span<const std::string> row) { return writer.addRow(row, reason); }, cancelled);
}

} // namespace

TableOutcome exportTableXlsx(
    const CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui, bool templateOnly)
{
    const char* word = tableKindWord(kind);
    setCaption(
        ui, formatText(tabletext::kExcelExportTitle, word), formatText(tabletext::kExcelExportCaption, word));
    ui.progress.setText(tabletext::kOpeningFileDialog);
    // A missing chooser counts the same as a dismissed dialog: the export is cancelled.
    const std::optional<std::filesystem::path> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path)
        return TableOutcome::Cancelled;
    ui.progress.setText(tabletext::kFileSelected);
    setCaption(ui, {}, formatText(tabletext::kExportCaptionPath, word, path->c_str()));

    WorkbookWriter writer;
    std::string reason;
    bool cancelled = false;
    // Open, write and save run in this order, and any failure skips the rest. `cancelled` is
    // tested first so that a user's cancel is not shown as an error.
    if (!writer.open(reason)
        || !writeWorkbook(app, kind, templateOnly, writer, ui.progress, reason, cancelled)
        || !writer.saveAs(*path, reason)) {
        if (cancelled)
            return TableOutcome::Cancelled;
        ui.prompt.Error(unableToOpenText(*path, reason));
        return TableOutcome::Failed;
    }
    // The count reported comes from the project, not from the rows written: 1 for a template.
    const size_t rows = templateOnly  ? 1
        : kind == TableKind::Messages ? app.GetMessages().GetCount()
                                      : app.GetNetwork().CountUnits();
    ui.prompt.Info(formatText(tabletext::kExcelExported, static_cast<int>(rows), word));
    if (kind == TableKind::Messages && !templateOnly) {
        const std::string note = blinkLostText(app);
        if (!note.empty())
            ui.prompt.Warn(note);
    }
    return TableOutcome::Done;
}

TableImportResult importTableWorkbook(
    CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui)
{
    TableImportResult result;
    result.report = ImportReport(kind);
    // The result stays Cancelled through a declined confirmation or a dismissed dialog, and
    // becomes Failed once a file is chosen.
    result.outcome = TableOutcome::Cancelled;
    if (kind == TableKind::Network && !confirmNetworkImport(ui.prompt))
        return result;
    const char* word = tableKindWord(kind);
    setCaption(
        ui, formatText(tabletext::kExcelImportTitle, word), formatText(tabletext::kExcelImportCaption, word));
    ui.progress.setText(tabletext::kOpeningFileDialog);
    const std::optional<std::filesystem::path> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path)
        return result;
    result.outcome = TableOutcome::Failed;
    const WorkbookFormat format = workbookFormatOf(*path);
    if (format == WorkbookFormat::Unknown) {
        ui.prompt.Error(tabletext::kUnableToOpenExcel);
        return result;
    }
    ui.progress.setText(tabletext::kFileSelected);
    setCaption(ui, {}, formatText(tabletext::kImportCaptionPath, word, path->c_str()));

    ui.progress.setText(tabletext::kInitWorkbook);
    // The rows go to the import as the sheet is read: the first row holds the column names (a
    // sheet that starts lower has none), and nothing is kept of a row once it is imported.
    TableImporter importer(kind, app);
    importer.setTrimCells(true);
    std::optional<std::string> headerRefusal;
    bool cancelled = false;
    size_t rows = 0; // rows after the column names
    size_t sheetRows = 0; // the sheet's own count, when it gives one
    // Returning false stops the sheet reading. `headerRefusal` stays unset until the first row
    // arrives, then holds an empty string when the header is accepted, or the reason when it is
    // refused.
    const auto onRow = [&](size_t rowIndex, std::vector<std::string>& cells) {
        if (!headerRefusal) {
            std::string reason;
            // When the first row delivered is not row 0, the sheet starts lower down, so the
            // header check is given no cells.
            if (rowIndex != 0)
                cells.clear();
            if (!importer.setHeader(cells, path->string(), reason)) {
                headerRefusal = reason;
                return false;
            }
            headerRefusal = std::string();
            ui.progress.setText(tabletext::kInitDone);
            return true;
        }
        // `rowIndex` counts from 0 and the importer counts from 1, so index 1 becomes row 2.
        importer.importRow(rowIndex + 1, cells);
        if (importer.stopped())
            return false;
        if (++rows % kRowsPerStep == 0) {
            // The sheet's count includes the header row, hence the minus one. The max keeps the
            // range at least `rows` when no count was given. For example, with sheetRows 1001 and
            // rows 256, the total is 1000.
            const size_t total = std::max(rows, sheetRows > 0 ? sheetRows - 1 : 0);
            ui.progress.setRange(0, static_cast<int>(total));
            ui.progress.setText(formatText(
                tabletext::kReadingExcelRow, static_cast<int>(rows), static_cast<int>(total), word));
            ui.progress.setValue(static_cast<int>(rows));
            cancelled = ui.progress.cancelRequested();
        }
        return !cancelled;
    };
    const WorkbookReadResult read = readFirstWorksheet(*path, format, tableColumnNames(kind).size() + 1,
        onRow, [&sheetRows](size_t count) { sheetRows = count; });
    // Checked before the read status, so that a cancelled read is not reported as a failure.
    if (cancelled) {
        result.outcome = TableOutcome::Cancelled;
        return result;
    }
    if (read.status == WorkbookReadResult::Status::Failed) {
        ui.prompt.Error(std::string(tabletext::kUnableToOpenExcel) + "\n" + read.reason);
        return result;
    }
    if (read.cellCount == 0) {
        ui.prompt.Error(tabletext::kExcelEmpty);
        return result;
    }
    // An empty string means the header was accepted; only a real reason is shown.
    if (headerRefusal && !headerRefusal->empty()) {
        std::string reason = *headerRefusal;
        // A workbook may hold the table on another sheet than the first: say which was read.
        if (!read.sheetName.empty())
            reason += formatText(tabletext::kSheetRead, read.sheetName.c_str());
        ui.prompt.Error(reason);
        return result;
    }
    // The final progress shows all rows read, for example 700 of 700.
    ui.progress.setText(
        formatText(tabletext::kReadingExcelRow, static_cast<int>(rows), static_cast<int>(rows), word));
    ui.progress.setValue(static_cast<int>(rows));
    finishImport(importer, app, *path, tabletext::kExcelImported, result, ui.prompt, ui.reportView);
    return result;
}

} // namespace qvr
