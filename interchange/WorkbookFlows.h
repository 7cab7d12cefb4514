#pragma once
// The workbook commands: the message and network tables written as an .xlsx workbook, and read
// from the first worksheet of an .xlsx or .xls workbook with the same row rules, report and
// buffer as the CSV commands (CsvFlows.h). Opening the written workbook in the desktop's
// spreadsheet program is the caller's (a setting of the window, --open of the command line).
// [UI thread]
#include "interchange/TableFlows.h"

class CQVRProApp;

namespace qvr {

// Export: the file is chosen, the workbook written (progress per row, Cancel between rows) and
// "Successfully exported %d %s(s) to Excel file." shown, with the note on blinking. A file that
// cannot be written shows "Unable to Open " + path.
TableOutcome exportTableXlsx(const CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile,
    TableFlowUi ui, bool templateOnly = false);

// Import: a network import first asks the overwrite question. A name not ending in .xlsx or .xls
// (any letter case) shows "Unable to Open Excel File"; a worksheet without cells "Unable to find
// details in Excel file."; otherwise as the CSV import. The project changes only when the import
// finished.
TableImportResult importTableWorkbook(
    CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui);

} // namespace qvr
