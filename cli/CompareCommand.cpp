// `qvrctl compare FILE.qvr [--json]`: reads the master panel's memory as `read` does (nothing is
// saved) and shows what differs from what a transfer of the project would write; exit 0 when
// the panel holds the project, 1 when it differs, 2 when the panel could not be read.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/DiffOutput.h"
#include "cli/LinkOptions.h"
#include "cli/ProjectFiles.h"
#include "panelops/PanelCompare.h"
#include "panelops/ReadFromPanel.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace qvr::cli {

namespace {

// Filled by CLI11 from the command line before runCompare reads it.
struct CompareOptions {
    std::string file;
    bool json = false;
};

// In JSON mode the messages already shown are also printed as {"ok": false, ...} on stdout; either
// way the exit code is 2.
int fail(CliContext& context, const CompareOptions& options)
{
    if (options.json)
        context.failJson();
    return kExitUsage;
}

int runCompare(CliContext& context, const CompareOptions& options)
{
    CQVRProApp project;
    if (!loadProjectFile(context, options.file, project))
        return fail(context, options);
    // Checked after the project has loaded, so a bad file is reported before a wrong mode.
    if (linkOptions().tape)
        return CliContext::usageError("compare reads the panel's memory and needs the Computer Interface "
                                      "mode, not --tape");
    PanelLink link;
    const auto store = openDesktopSettings();
    // The link is configured from the link options, the desktop settings and the project's own
    // system attributes; failure exits 2.
    if (!configurePanelLink(
            linkOptionsFor(context), link, store.get(), &project.GetSystemAttributes(), context.prompt()))
        return kExitUsage;
    InterruptibleProgress progress(context.progress());
    // The panel is read into a separate scratch project, so the loaded project stays exactly as
    // its file gave it for the comparison.
    CQVRProApp scratch;
    ReadFromPanel read(scratch, link, context.prompt(), progress);
    PanelReadBack panel;
    if (!read.readPanelMemory(panel))
        return fail(context, options);
    std::string error;
    // An empty result means the comparison itself failed, and `error` says why; an empty list
    // means the panel holds the project.
    const auto items = comparePanelWithProject(project, panel, error);
    if (!items) {
        context.prompt().Error(error);
        return fail(context, options);
    }
    if (options.json)
        CliContext::printJson(diffJson(*items));
    else if (items->empty())
        context.prompt().note("The panel holds the project.");
    else
        printDiffLines(*items);
    // The exit code follows only from the list: 0 when it is empty, 1 for any difference.
    return items->empty() ? kExitOk : kExitFailure;
}

void addCompareCommand(CLI::App& app, CliContext& context)
{
    // The shared_ptr keeps the variables CLI11 writes into alive after this function returns,
    // until the action runs; `context` is captured by reference and must outlive the app.
    auto options = std::make_shared<CompareOptions>();
    CLI::App* command = CliContext::addCommand(app, "compare",
        "Read the master panel's memory (nothing is saved) and show what differs from the project, "
        "counting only what a transfer sends: the message images, the system attributes and the "
        "time-of-day table. A line per difference gives the panel's value, then the project's. Exits "
        "0 when the panel holds the project, 1 when it differs and 2 on an error.",
        "qvrctl --link tcp:192.168.1.50:10000 compare plant.qvr\nqvrctl compare plant.qvr --json");
    command->add_option("FILE.qvr", options->file, "The project to compare the panel with")->required();
    command->add_flag("--json", options->json, "Print the differences as one JSON document instead");
    context.setAction(command, [&context, options] { return runCompare(context, *options); });
}

// Registered during static initialisation; order 61 places compare after every group with a lower
// number.
const CommandGroup kCompareGroup(61, "compare", &addCompareCommand);

} // namespace

} // namespace qvr::cli
