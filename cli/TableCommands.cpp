// The table exchange commands: `export-csv`, `import-csv` (messages or network) and
// `import-project`. Message imports go through the import buffer and are pasted into the
// project, at each row's own number or from --start consecutively; the project is saved only
// when something was imported.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"
#include "cli/TableCommandSupport.h"
#include "interchange/CsvFlows.h"
#include "project/MessagePaste.h"
#include "project/ProjectFlows.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace qvr::cli {

namespace {

struct ExportOptions {
    std::string kind;
    std::string project;
    std::string output;
    bool templateOnly = false;
};

int runExportCsv(CliContext& context, const ExportOptions& options)
{
    const TableKind kind = tableKindOf(options.kind);
    CQVRProApp app;
    if (!options.templateOnly && !loadProjectFile(context, options.project, app))
        return kExitFailure;
    if (!confirmOverwrite(options.output, context.prompt()))
        return kExitFailure;
    const ChooseFile choose = [&options] { return std::filesystem::path(options.output); };
    const TableOutcome outcome
        = exportTableCsv(app, kind, choose, {context.prompt(), context.progress()}, options.templateOnly);
    return outcome == TableOutcome::Done ? kExitOk : kExitFailure;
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
};

int runImportProject(CliContext& context, const ImportProjectOptions& options)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.project, app))
        return kExitFailure;
    const ProjectLocation target = ProjectLocation::fromPath(options.project);
    PasteResult pasted;
    ProjectFlowHooks hooks;
    hooks.askProjectFile = [&options](AskProjectMode) { return std::filesystem::path(options.other); };
    hooks.pasteImportBuffer
        = [&] { pasted = pasteMessages(app, pasteOptions(options.paste), context.prompt()); };
    ProjectFlows flows(app, context.prompt(), context.progress(), std::move(hooks));
    if (!flows.ImportFromProject() || !pasted.done)
        return kExitFailure;
    reportPaste(context, pasted);
    return saveProjectFile(context, app, target) ? kExitOk : kExitFailure;
}

void addTableCommands(CLI::App& app, CliContext& context)
{
    auto exportOptions = std::make_shared<ExportOptions>();
    CLI::App* exportCsv
        = CliContext::addCommand(app, "export-csv", "Write the message or network table as CSV");
    addKindArgument(exportCsv, exportOptions->kind);
    exportCsv->add_option("FILE.qvr", exportOptions->project, "Project file")->required();
    exportCsv->add_option("OUT.csv", exportOptions->output, "CSV file to write")->required();
    exportCsv->add_flag(
        "--template", exportOptions->templateOnly, "Only the column names and one example row");
    context.setAction(exportCsv, [&context, exportOptions] { return runExportCsv(context, *exportOptions); });

    auto importOptions = std::make_shared<ImportOptions>();
    CLI::App* importCsv = CliContext::addCommand(
        app, "import-csv", "Read a CSV file of the message or network table into a project");
    addImportArguments(importCsv, *importOptions, "IN.csv", "CSV file to read");
    context.setAction(importCsv, [&context, importOptions] { return runImportCsv(context, *importOptions); });

    auto projectOptions = std::make_shared<ImportProjectOptions>();
    CLI::App* importProject = CliContext::addCommand(
        app, "import-project", "Paste the messages of another project file into a project");
    importProject->add_option("OTHER.qvr", projectOptions->other, "Project file whose messages are taken")
        ->required();
    importProject->add_option("FILE.qvr", projectOptions->project, "Project file to paste them into")
        ->required();
    addPasteOptions(importProject, projectOptions->paste);
    context.setAction(
        importProject, [&context, projectOptions] { return runImportProject(context, *projectOptions); });
}

const CommandGroup kTableGroup(35, "tables", &addTableCommands);

} // namespace

} // namespace qvr::cli
