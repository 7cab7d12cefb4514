/*
 * Builds the arguments shared by the table import commands and runs one import: load the project,
 * confirm the output files, run the given import function, write the report and rejected-rows
 * files, paste message rows, and save. Every exit goes through finishImportCommand with the
 * summary gathered so far, so the printed summary or --json shows whatever was set before a
 * failure. Network rows count as a change as soon as one is accepted; message rows count only once
 * the paste has put at least one into the project.
 */
#include "cli/TableCommandSupport.h"

#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"

#include <CLI/CLI.hpp>

namespace qvr::cli {

namespace {

// Every output of the command is confirmed before the work starts, so a refusal loses nothing.
bool confirmOutputs(CliContext& context, const ImportOptions& options)
{
    // Report file first, then rejected-rows file; the first refusal stops the loop and fails the
    // command.
    for (const std::string* path : {&options.reportPath, &options.rejectedPath}) {
        if (!path->empty() && !confirmOverwrite(*path, context.prompt()))
            return false;
    }
    return true;
}

// Stops at the first file that cannot be saved, so a failed report file leaves the rejected-rows
// file unwritten.
bool writeReportFiles(CliContext& context, const ImportOptions& options, const ImportReport& report)
{
    std::string reason;
    if (!options.reportPath.empty() && !saveImportReport(report, options.reportPath, reason)) {
        context.prompt().Error(unableToOpenText(options.reportPath, reason));
        return false;
    }
    if (!options.rejectedPath.empty() && !saveRejectedRows(report, options.rejectedPath, reason)) {
        context.prompt().Error(unableToOpenText(options.rejectedPath, reason));
        return false;
    }
    return true;
}

} // namespace

TableKind tableKindOf(const std::string& word)
{
    // Any word other than "network" gives Messages; addKindArgument restricts the word to the two
    // members.
    return word == "network" ? TableKind::Network : TableKind::Messages;
}

PasteOptions pasteOptions(const PasteChoice& choice)
{
    PasteOptions options;
    options.startNumber = choice.start;
    // Only "no" skips numbers in use; "yes" and the default both overwrite.
    options.overwrite = choice.overwrite == "no" ? PasteOverwrite::Skip : PasteOverwrite::Overwrite;
    return options;
}

void addKindArgument(CLI::App* command, std::string& kind)
{
    command->add_option("KIND", kind, "messages or network")
        ->required()
        ->check(CLI::IsMember({"messages", "network"}));
}

void addPasteOptions(CLI::App* command, PasteChoice& paste)
{
    command->add_option("--start", paste.start, "Paste the messages from this number on, consecutively");
    command
        ->add_option(
            "--overwrite", paste.overwrite, "Replace messages whose numbers are in use (default yes)")
        ->check(CLI::IsMember({"yes", "no"}));
}

void addImportArguments(
    CLI::App* command, ImportOptions& options, const char* inputName, const char* inputHelp)
{
    addKindArgument(command, options.kind);
    command->add_option(inputName, options.input, inputHelp)->required();
    command->add_option("FILE.qvr", options.project, "Project file to import into")->required();
    addPasteOptions(command, options.paste);
    command->add_option("--report", options.reportPath, "Also write the import report to this file");
    command->add_option(
        "--rejected", options.rejectedPath, "Write the rejected rows, with the reason, as CSV");
    command->add_flag("--json", options.json,
        "Print {\"saved\", \"imported\", \"rejected\", \"report\"} as one JSON document on stdout");
}

void reportPaste(CliContext& context, const PasteResult& pasted)
{
    context.prompt().note("Pasted " + std::to_string(pasted.pasted())
        + " message(s): " + std::to_string(pasted.added) + " added, " + std::to_string(pasted.replaced)
        + " replaced, " + std::to_string(pasted.skipped) + " skipped.");
}

int runTableImport(CliContext& context, const ImportOptions& options, const TableImportFn& import)
{
    const TableKind kind = tableKindOf(options.kind);
    ImportSummary summary;
    // Captures summary by reference, so each exit reports the fields filled in up to that point.
    const auto finish
        = [&](int exitCode) { return finishImportCommand(context, summary, options.json, exitCode); };
    CQVRProApp app;
    // The project is loaded before the overwrite questions, so a missing or unreadable project
    // fails without asking anything.
    if (!loadProjectFile(context, options.project, app) || !confirmOutputs(context, options))
        return finish(kExitFailure);
    // The import's file question is answered with the INPUT argument instead of being asked.
    const ChooseFile choose = [&options] { return std::filesystem::path(options.input); };
    const TableImportResult result = import(app, kind, choose);
    summary.imported = result.accepted;
    summary.rejected = result.report.rejectedCount();
    summary.report = result.report.entries();
    // A stopped import or a report file that cannot be written fails before any paste or save, so
    // the project file stays untouched.
    if (result.outcome != TableOutcome::Done || !writeReportFiles(context, options, result.report))
        return finish(kExitFailure);
    bool changed = result.accepted > 0;
    if (kind == TableKind::Messages && changed) {
        const PasteResult pasted = pasteMessages(app, pasteOptions(options.paste), context.prompt());
        if (!pasted.done)
            return finish(kExitFailure);
        reportPaste(context, pasted);
        // Recomputed from the paste: with --overwrite no and every number in use, nothing is
        // pasted and the project is not saved.
        changed = pasted.pasted() > 0;
    }
    if (changed && !saveProjectFile(context, app, ProjectLocation::fromPath(options.project)))
        return finish(kExitFailure);
    summary.saved = changed;
    // Rejected rows or an import that stopped early still end in exit 1, even though the accepted
    // rows were saved and the summary says so.
    return finish(result.report.complete() ? kExitOk : kExitFailure);
}

} // namespace qvr::cli
