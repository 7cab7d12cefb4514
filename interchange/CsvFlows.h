#pragma once
// The CSV commands: export and import of the message table and of the network table. A file is
// written as UTF-8 with a byte-order mark, standard quoting and CR LF line ends, and replaces an
// old file only when it is whole. An import reads files of the old unquoted form, UTF-8 or
// Windows-1252 text and any of the usual delimiters (see CsvCodec.h), refuses a file whose first
// row is not the table's, and brings message rows into the import buffer (the user pastes them)
// and network rows into the project's network. The file dialog is the caller's `chooseFile`.
// [UI thread]
#include "interchange/TableFlows.h"

class CQVRProApp;

namespace qvr {

// The file's bytes: the column names, then every row (or, for a template, one example row).
std::string tableCsv(const CQVRProApp& app, TableKind kind, bool templateOnly = false);

// Export: the file is chosen, written (progress per row, Cancel between rows) and the success
// text shown, with a note about messages that lost their blinking. A file that cannot be
// written shows "Unable to Open " + path.
TableOutcome exportTableCsv(const CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile,
    TableFlowUi ui, bool templateOnly = false);

// Import: a network import first asks the overwrite question. The file is chosen, read (the
// bar runs over the file, Cancel between rows changes nothing) and the report or the success
// text shown. The project changes only when the import finished.
TableImportResult importTableCsv(
    CQVRProApp& app, TableKind kind, const ChooseFile& chooseFile, TableFlowUi ui);

} // namespace qvr
