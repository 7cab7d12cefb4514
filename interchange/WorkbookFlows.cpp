#include "interchange/WorkbookFlows.h"

#include "document/QVRProApp.h"
#include "interchange/TableExport.h"
#include "interchange/TableImport.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"
#include "interchange/WorkbookReader.h"
#include "interchange/WorkbookWriter.h"

#include <cstring>

namespace qvr {

namespace {

constexpr size_t kRowsPerStep = 256;

// The rows of the sheet, each packed into one string (cells as a 4-byte length and the text), so
// that 65,535 rows cost one allocation each while they wait to be imported.
struct PackedRows {
    std::vector<size_t> numbers; // sheet row from 1
    std::vector<std::string> rows;

    void add(size_t rowIndex, const std::vector<std::string>& cells)
    {
        std::string packed;
        for (const std::string& cell : cells) {
            const auto length = static_cast<uint32_t>(cell.size());
            packed.append(reinterpret_cast<const char*>(&length), sizeof length);
            packed += cell;
        }
        numbers.push_back(rowIndex + 1);
        rows.push_back(std::move(packed));
    }
    static void unpack(const std::string& packed, std::vector<std::string>& cells)
    {
        cells.clear();
        for (size_t at = 0; at + sizeof(uint32_t) <= packed.size();) {
            uint32_t length = 0;
            std::memcpy(&length, packed.data() + at, sizeof length);
            at += sizeof length;
            cells.emplace_back(packed, at, length);
            at += length;
        }
    }
};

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
    const std::optional<std::filesystem::path> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path)
        return TableOutcome::Cancelled;
    ui.progress.setText(tabletext::kFileSelected);
    setCaption(ui, {}, formatText(tabletext::kExportCaptionPath, word, path->c_str()));

    WorkbookWriter writer;
    std::string reason;
    bool cancelled = false;
    if (!writer.open(reason)
        || !writeWorkbook(app, kind, templateOnly, writer, ui.progress, reason, cancelled)
        || !writer.saveAs(*path, reason)) {
        if (cancelled)
            return TableOutcome::Cancelled;
        ui.prompt.Error(unableToOpenText(*path, reason));
        return TableOutcome::Failed;
    }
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
    PackedRows sheet;
    const WorkbookReadResult read = readFirstWorksheet(
        *path, format, tableColumnNames(kind).size() + 1, [&](size_t rowIndex, auto& cells) {
            sheet.add(rowIndex, cells);
            return sheet.rows.size() % kRowsPerStep != 0 || !ui.progress.cancelRequested();
        });
    if (read.status == WorkbookReadResult::Status::Cancelled) {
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
    ui.progress.setText(tabletext::kInitDone);

    TableImporter importer(kind, app);
    std::vector<std::string> cells;
    std::string reason;
    // The first row of the sheet holds the column names; a sheet that starts lower has none.
    if (sheet.numbers.front() == 1)
        PackedRows::unpack(sheet.rows.front(), cells);
    if (!importer.setHeader(cells, path->string(), reason)) {
        // A workbook may hold the table on another sheet than the first: say which was read.
        if (!read.sheetName.empty())
            reason += formatText(tabletext::kSheetRead, read.sheetName.c_str());
        ui.prompt.Error(reason);
        return result;
    }
    const int total = static_cast<int>(sheet.rows.size()) - 1;
    ui.progress.setRange(0, total);
    for (size_t i = 1; i < sheet.rows.size(); ++i) {
        PackedRows::unpack(sheet.rows[i], cells);
        importer.importRow(sheet.numbers[i], cells);
        if (i % kRowsPerStep == 0 || static_cast<int>(i) == total) {
            ui.progress.setText(formatText(tabletext::kReadingExcelRow, static_cast<int>(i), total, word));
            ui.progress.setValue(static_cast<int>(i));
            if (ui.progress.cancelRequested()) {
                result.outcome = TableOutcome::Cancelled;
                return result;
            }
        }
    }
    finishImport(importer, app, *path, tabletext::kExcelImported, result, ui.prompt, ui.reportView);
    return result;
}

} // namespace qvr
