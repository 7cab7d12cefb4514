// `qvrctl import-q7t31 FILE.MES OUT.qvr` and `qvrctl export-q7t31 FILE.qvr OUT.MES`: the legacy
// Q7T31 file pair (.MES and the .TOD beside it) to and from a project file.
#include "base/Latin1.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/ImportSummary.h"
#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"
#include "document/ProjectFileNames.h"
#include "document/QVRProApp.h"
#include "interchange/Q7t31Flows.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace qvr::cli {

namespace {

struct Q7t31Paths {
    std::string input;
    std::string output;
    bool json = false; // import: the summary as JSON
};

int runImport(const Q7t31Paths& paths, CliContext& context)
{
    const ProjectLocation target = ProjectLocation::fromPath(paths.output);
    CQVRProApp app;
    const Q7t31ImportRequest request {paths.input, target.folder, target.fileName};
    // Saved with what could be read, a file with skipped or damaged lines is a partial failure:
    // each skipped or damaged line is one warning, and counts as a rejected one.
    bool partial = false;
    const size_t shownBefore = context.prompt().messages().size();
    ImportSummary summary;
    summary.saved = importQ7t31(app, request, context.prompt(), &context.progress(), &partial);
    const auto& shown = context.prompt().messages();
    for (size_t i = shownBefore; i < shown.size(); ++i)
        summary.report.push_back(latin1ToUtf8(shown[i]));
    if (summary.saved) {
        summary.imported = app.GetMessages().GetCount();
        summary.rejected = partial ? summary.report.size() : 0;
    }
    return finishImportCommand(
        context, summary, paths.json, summary.saved && !partial ? kExitOk : kExitFailure);
}

int runExport(const Q7t31Paths& paths, CliContext& context)
{
    CQVRProApp app;
    if (!loadProjectFile(context, paths.input, app))
        return kExitFailure;
    // Both files of the pair are outputs: neither is replaced without the question.
    if (!confirmOverwrite(paths.output, context.prompt())
        || !confirmOverwrite(todPathFor(paths.output), context.prompt()))
        return kExitFailure;
    return exportQ7t31(app, paths.output, context.prompt()) ? kExitOk : kExitFailure;
}

void addQ7t31Commands(CLI::App& app, CliContext& context)
{
    auto importPaths = std::make_shared<Q7t31Paths>();
    CLI::App* import = CliContext::addCommand(app, "import-q7t31",
        "Convert a Q7T31 project (FILE.MES and the .TOD beside it) into a new project file.",
        "qvrctl import-q7t31 OLDPLANT.MES plant.qvr");
    import->add_option("FILE.MES", importPaths->input, "Q7T31 message file")->required();
    import->add_option("OUT.qvr", importPaths->output, "Project file to create")->required();
    import->add_flag("--json", importPaths->json,
        "Print {\"saved\", \"imported\", \"rejected\", \"report\"} as one JSON document on stdout");
    context.setAction(import, [importPaths, &context] { return runImport(*importPaths, context); });

    auto exportPaths = std::make_shared<Q7t31Paths>();
    CLI::App* exportCommand = CliContext::addCommand(app, "export-q7t31",
        "Write a project as a Q7T31 project: OUT.MES and OUT.TOD beside it.",
        "qvrctl export-q7t31 plant.qvr PLANT.MES");
    exportCommand->add_option("FILE.qvr", exportPaths->input, "Project file")->required();
    exportCommand->add_option("OUT.MES", exportPaths->output, "Q7T31 message file to write")->required();
    context.setAction(exportCommand, [exportPaths, &context] { return runExport(*exportPaths, context); });
}

const CommandGroup kQ7t31Group(40, "q7t31", &addQ7t31Commands);

} // namespace

} // namespace qvr::cli
