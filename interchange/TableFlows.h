#pragma once
// What the table exchange commands (CSV files and workbooks, messages and network) share: the
// user interface they are given, their outcome, and the steps every import ends with.
// [UI thread]
#include "interchange/ImportReport.h"
#include "interchange/TableColumns.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CQVRProApp;

namespace qvr {

// The two upper lines of the progress window: its title and the caption above the status line.
class IProgressCaption {
public:
    virtual ~IProgressCaption() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setCaption(const std::string& caption) = 0;
};

// Where a window shows an import's report instead of a message box, so that it can be read at
// length, saved and copied. Called only for a report that is not empty.
class IImportReportView {
public:
    virtual ~IImportReportView() = default;
    // `successText`: the success sentence of the import (the rows that were imported).
    virtual void showReport(const ImportReport& report, const std::string& successText) = 0;
};

// The file dialog of a command: the chosen path, or nullopt when the user cancelled.
using ChooseFile = std::function<std::optional<std::filesystem::path>()>;

struct TableFlowUi {
    IUserPrompt& prompt;
    IProgressSink& progress;
    IProgressCaption* caption = nullptr; // may be null
    IImportReportView* reportView = nullptr; // may be null: the report goes to the prompt
};

enum class TableOutcome { Done, Cancelled, Failed };

struct TableImportResult {
    TableOutcome outcome = TableOutcome::Failed;
    size_t accepted = 0; // rows imported
    ImportReport report {TableKind::Messages}; // what was reported (also when empty)
};

// The question that opens a network import ("This operation will overwrite ..."); true for Yes.
bool confirmNetworkImport(IUserPrompt& prompt);

class TableImporter;

// Hands a finished import to the project and fills `result` (outcome Done, accepted rows,
// report), then shows the report as showImportReport does with the success text of `successFormat`
// ("... %d %s(s) from file : %s."), or hands a report that is not empty to `view` when there is one.
void finishImport(TableImporter& importer, CQVRProApp& app, const std::filesystem::path& path,
    const char* successFormat, TableImportResult& result, IUserPrompt& prompt,
    IImportReportView* view = nullptr);

// The end of an import: an empty report shows `successText` (prompt.Info); a report with only
// remarks shows the success text followed by the report (prompt.Warn); a report with rejected
// rows, or of an import that stopped before the end of its file, shows the report (prompt.Error).
void showImportReport(const ImportReport& report, const std::string& successText, IUserPrompt& prompt);

// Writes the report's text (UTF-8), or the rejected rows as CSV, replacing the file only when
// whole. False, with `reason` filled, when it could not be written.
bool saveImportReport(const ImportReport& report, const std::filesystem::path& path, std::string& reason);
bool saveRejectedRows(const ImportReport& report, const std::filesystem::path& path, std::string& reason);

// Fills the title and caption when the window has them.
void setCaption(TableFlowUi& ui, const std::string& title, const std::string& caption);

// The opening of every command: the window's title and caption (formats with the kind's word),
// "Opening file selection dialog....", the file dialog, then "File Selected" and the caption
// with the path (`pathCaption`: "Exporting %s(s) to %s" or "Importing %s(s) From %s"). Nullopt
// when the user cancelled.
std::optional<std::filesystem::path> chooseTableFile(TableFlowUi& ui, TableKind kind,
    const ChooseFile& chooseFile, const char* title, const char* caption, const char* pathCaption);

// The end of an export: the success text, and for messages the note on lost blinking.
void showExported(const CQVRProApp& app, TableKind kind, bool templateOnly, const std::string& successText,
    IUserPrompt& prompt);

// The text of a failed file operation: "Unable to Open " + path, then the reason on its own line.
std::string unableToOpenText(const std::filesystem::path& path, const std::string& reason);

// The note that messages with blinking characters were exported without it; empty when none.
std::string blinkLostText(const CQVRProApp& app);

} // namespace qvr
