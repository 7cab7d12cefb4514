// The table exchange commands: `export-csv`, `import-csv`, `export-xlsx`, `import-xlsx` (messages
// or network) and `import-project`. Message imports go through the import buffer and are pasted into the
// project, at each row's own number or from --start consecutively; the project is saved only
// when something was imported.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"
#include "cli/TableCommandSupport.h"
#include "document/MessagePaste.h"
#include "document/ProjectFlows.h"
#include "interchange/CsvFlows.h"
#include "interchange/WorkbookFlows.h"

#include <CLI/CLI.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <vector>

namespace qvr::cli {

namespace {

// Bound field by field to the export-csv or export-xlsx arguments; templateOnly and open are
// flags.
struct ExportOptions {
    std::string kind;
    std::string project;
    std::string output;
    bool templateOnly = false;
    bool open = false; // export-xlsx --open
};

extern "C" char** environ;

// Hands the file to the desktop's default application, as a double click in the file manager
// would; false when there is no desktop opener.
bool openWithDesktop(const std::string& path)
{
    // Found through PATH by posix_spawnp; when it is not installed the spawn fails and the caller
    // only prints a note.
    const char* program = "xdg-open";
    std::vector<char*> argv {const_cast<char*>(program), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // Waits for the opener to finish; a failed wait, an exit by signal or a non-zero exit status
    // all count as not opened.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using ExportFn = TableOutcome (*)(const CQVRProApp&, TableKind, const ChooseFile&, TableFlowUi, bool);

// Loads the project, confirms the output, runs the given CSV or workbook export and optionally
// opens the result. With --template the project is never loaded and the export gets an empty app,
// since only the column names and an example row are written.
int runExport(CliContext& context, const ExportOptions& options, ExportFn exportTable)
{
    const TableKind kind = tableKindOf(options.kind);
    CQVRProApp app;
    if (!options.templateOnly && !loadProjectFile(context, options.project, app))
        return kExitFailure;
    // Asked before the export, so a refusal leaves the existing file as it was.
    if (!confirmOverwrite(options.output, context.prompt()))
        return kExitFailure;
    const ChooseFile choose = [&options] { return std::filesystem::path(options.output); };
    if (exportTable(app, kind, choose, {context.prompt(), context.progress()}, options.templateOnly)
        != TableOutcome::Done)
        return kExitFailure;
    // Failing to open the workbook is only a note: the file was written, so the exit code stays 0.
    if (options.open && !openWithDesktop(options.output))
        context.prompt().note("No desktop application could open " + options.output + ".");
    return kExitOk;
}

// The xlsx and CSV imports differ only in the reader the lambda calls; runTableImport calls it
// before returning, so capturing context by reference is enough.
int runImportXlsx(CliContext& context, const ImportOptions& options)
{
    return runTableImport(
        context, options, [&context](CQVRProApp& app, TableKind kind, const ChooseFile& choose) {
            return importTableWorkbook(app, kind, choose, {context.prompt(), context.progress()});
        });
}

int runImportCsv(CliContext& context, const ImportOptions& options)
{
    return runTableImport(
        context, options, [&context](CQVRProApp& app, TableKind kind, const ChooseFile& choose) {
            return importTableCsv(app, kind, choose, {context.prompt(), context.progress()});
        });
}

struct ImportProjectOptions {
    std::string other;
    std::string project;
    PasteChoice paste;
    bool json = false;
};

// Imports another project's messages through ProjectFlows, with hooks that answer its file
// question and do the paste. The import buffer's state and the paste result then decide the exit:
// empty buffer is success, a paste that did not finish is failure, zero pasted leaves the file
// unsaved.
int runImportProject(CliContext& context, const ImportProjectOptions& options)
{
    ImportSummary summary;
    const auto finish
        = [&](int exitCode) { return finishImportCommand(context, summary, options.json, exitCode); };
    CQVRProApp app;
    if (!loadProjectFile(context, options.project, app))
        return finish(kExitFailure);
    const ProjectLocation target = ProjectLocation::fromPath(options.project);
    PasteResult pasted;
    ProjectFlowHooks hooks;
    // The flow's file question is answered with OTHER.qvr whatever mode it asks in.
    hooks.askProjectFile = [&options](AskProjectMode) { return std::filesystem::path(options.other); };
    // pasted is filled only if the flow calls this hook; otherwise it keeps its default value,
    // which the checks below read.
    hooks.pasteImportBuffer
        = [&] { pasted = pasteMessages(app, pasteOptions(options.paste), context.prompt()); };
    ProjectFlows flows(app, context.prompt(), context.progress(), std::move(hooks));
    if (!flows.ImportFromProject())
        return finish(kExitFailure);
    // An empty buffer is success with nothing saved, checked before pasted.done so it does not end
    // as a failed paste.
    if (app.GetImportBuffer().IsEmpty()) {
        context.prompt().note(options.other + " holds no messages: nothing was imported.");
        return finish(kExitOk);
    }
    if (!pasted.done)
        return finish(kExitFailure);
    reportPaste(context, pasted);
    summary.imported = pasted.pasted();
    // Every message skipped: nothing changed, so the file is not saved and the run still succeeds.
    if (pasted.pasted() == 0)
        return finish(kExitOk);
    summary.saved = saveProjectFile(context, app, target);
    return finish(summary.saved ? kExitOk : kExitFailure);
}

void addTableCommands(CLI::App& app, CliContext& context)
{
    // CLI11 writes each parsed argument into these fields by reference, and the action runs after
    // this function returns, so the options live in a shared_ptr that the action lambda also
    // holds.
    auto exportOptions = std::make_shared<ExportOptions>();
    CLI::App* exportCsv
        = CliContext::addCommand(app, "export-csv", "Write the message or network table as CSV",
            "qvrctl export-csv messages plant.qvr messages.csv\nqvrctl export-csv network plant.qvr "
            "network.csv --template");
    addKindArgument(exportCsv, exportOptions->kind);
    exportCsv->add_option("FILE.qvr", exportOptions->project, "Project file")->required();
    exportCsv->add_option("OUT.csv", exportOptions->output, "CSV file to write")->required();
    exportCsv->add_flag(
        "--template", exportOptions->templateOnly, "Only the column names and one example row");
    context.setAction(
        exportCsv, [&context, exportOptions] { return runExport(context, *exportOptions, &exportTableCsv); });

    auto importOptions = std::make_shared<ImportOptions>();
    CLI::App* importCsv = CliContext::addCommand(app, "import-csv",
        "Read a CSV file of the message or network table into a project",
        "qvrctl import-csv messages messages.csv plant.qvr --rejected rejected.csv");
    addImportArguments(importCsv, *importOptions, "IN.csv", "CSV file to read");
    context.setAction(importCsv, [&context, importOptions] { return runImportCsv(context, *importOptions); });

    // A separate options object from export-csv's, so the two commands never write into the same
    // fields.
    auto xlsxOptions = std::make_shared<ExportOptions>();
    CLI::App* exportXlsx = CliContext::addCommand(app, "export-xlsx",
        "Write the message or network table as an .xlsx workbook",
        "qvrctl export-xlsx messages plant.qvr messages.xlsx --open");
    addKindArgument(exportXlsx, xlsxOptions->kind);
    exportXlsx->add_option("FILE.qvr", xlsxOptions->project, "Project file")->required();
    exportXlsx->add_option("OUT.xlsx", xlsxOptions->output, "Workbook to write")->required();
    exportXlsx->add_flag(
        "--template", xlsxOptions->templateOnly, "Only the column names and one example row");
    exportXlsx->add_flag("--open", xlsxOptions->open, "Then open it with the desktop's default application");
    context.setAction(
        exportXlsx, [&context, xlsxOptions] { return runExport(context, *xlsxOptions, &exportTableXlsx); });

    // Likewise separate from import-csv's options, although both are ImportOptions.
    auto workbookOptions = std::make_shared<ImportOptions>();
    CLI::App* importXlsx = CliContext::addCommand(app, "import-xlsx",
        "Read the first worksheet of an .xlsx or .xls workbook into a project",
        "qvrctl import-xlsx messages messages.xlsx plant.qvr --start 100");
    addImportArguments(importXlsx, *workbookOptions, "IN.xlsx", "Workbook to read (.xlsx or .xls)");
    context.setAction(
        importXlsx, [&context, workbookOptions] { return runImportXlsx(context, *workbookOptions); });

    auto projectOptions = std::make_shared<ImportProjectOptions>();
    CLI::App* importProject = CliContext::addCommand(app, "import-project",
        "Paste the messages of another project file into a project",
        "qvrctl import-project line2.qvr plant.qvr --start 500");
    importProject->add_option("OTHER.qvr", projectOptions->other, "Project file whose messages are taken")
        ->required();
    importProject->add_option("FILE.qvr", projectOptions->project, "Project file to paste them into")
        ->required();
    addPasteOptions(importProject, projectOptions->paste);
    importProject->add_flag("--json", projectOptions->json,
        "Print {\"saved\", \"imported\", \"rejected\", \"report\"} as one JSON document on stdout");
    context.setAction(
        importProject, [&context, projectOptions] { return runImportProject(context, *projectOptions); });
}

const CommandGroup kTableGroup(35, "tables", &addTableCommands);

} // namespace

} // namespace qvr::cli
