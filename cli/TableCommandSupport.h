#pragma once
// What the table import commands share: the arguments (the kind, the input and the project, the
// paste options, the report and rejected-rows files) and the run of an import, its paste and
// the save of the project.
// [UI thread]
#include "cli/CliContext.h"
#include "cli/ImportSummary.h"
#include "document/MessagePaste.h"
#include "interchange/TableFlows.h"

#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace qvr::cli {

// "messages" or "network" (the argument is checked by CLI11).
TableKind tableKindOf(const std::string& word);

struct PasteChoice {
    std::optional<int64_t> start; // --start N
    std::string overwrite = "yes"; // --overwrite yes|no
};
PasteOptions pasteOptions(const PasteChoice& choice);

struct ImportOptions {
    std::string kind;
    std::string input;
    std::string project;
    PasteChoice paste;
    std::string reportPath; // --report: empty when not given
    std::string rejectedPath; // --rejected
    bool json = false; // --json: the summary as one JSON document (cli/ImportSummary.h)
};

void addKindArgument(CLI::App* command, std::string& kind);
void addPasteOptions(CLI::App* command, PasteChoice& paste);
// KIND INPUT FILE.qvr and the options of every table import.
void addImportArguments(
    CLI::App* command, ImportOptions& options, const char* inputName, const char* inputHelp);

// One line on stderr: how many messages were added, replaced and skipped.
void reportPaste(CliContext& context, const PasteResult& pasted);

using TableImportFn = std::function<TableImportResult(CQVRProApp&, TableKind, const ChooseFile&)>;

// Loads the project, runs the import, writes the report and rejected-rows files, pastes message
// rows (--start, --overwrite) and saves the project when anything was imported. Exit 1 when
// anything failed, any row was rejected or the import stopped before the end of its file; the
// summary's last line (or --json) says whether the project was saved.
int runTableImport(CliContext& context, const ImportOptions& options, const TableImportFn& import);

} // namespace qvr::cli
