// `qvrctl diff A.qvr B.qvr [--json]`: what differs between two projects, a line per difference
// (or one JSON document); exit 0 when they are the same, 1 when they differ, 2 on an error.
#include "base/Latin1.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/DiffOutput.h"
#include "cli/ProjectFiles.h"
#include "document/ProjectDiff.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace qvr::cli {

namespace {

// Filled by CLI11 from the two positionals and the flag.
struct DiffOptions {
    std::string first;
    std::string second;
    bool json = false;
};

int runDiff(CliContext& context, const DiffOptions& options)
{
    CQVRProApp a;
    CQVRProApp b;
    // Short-circuit: the second file is loaded only when the first loaded; either failure exits 2,
    // after the JSON failure document in JSON mode.
    if (!loadProjectFile(context, options.first, a) || !loadProjectFile(context, options.second, b)) {
        if (options.json)
            context.failJson();
        return kExitUsage;
    }
    // The same list feeds both outputs, and same() decides the exit code.
    const ProjectDiff diff = diffProjects(a, b);
    if (options.json)
        CliContext::printJson(diffJson(diff.items));
    else
        printDiffLines(diff.items);
    // 0 when the projects are the same, 1 when they differ.
    return diff.same() ? kExitOk : kExitFailure;
}

void addDiffCommand(CLI::App& app, CliContext& context)
{
    // Shared so the variables bound below live until the action runs.
    auto options = std::make_shared<DiffOptions>();
    CLI::App* command = CliContext::addCommand(app, "diff",
        "Show what differs between two projects: messages added, removed and changed (the text before "
        "and after, each option by its label in Message Details), the network, the time-of-day table, "
        "the system and PLC attributes and the master. Exits 0 when they are the same, 1 when they "
        "differ and 2 on an error.",
        "qvrctl diff plant.qvr plant-new.qvr\nqvrctl diff plant.qvr plant-new.qvr --json");
    // A is the before and B the after, so each difference reads as a change from A to B.
    command->add_option("A.qvr", options->first, "The first project (before)")->required();
    command->add_option("B.qvr", options->second, "The second project (after)")->required();
    command->add_flag("--json", options->json, "Print the differences as one JSON document instead");
    context.setAction(command, [&context, options] { return runDiff(context, *options); });
}

// Order 12 places diff among the early groups in help and setup.
const CommandGroup kDiffGroup(12, "diff", &addDiffCommand);

} // namespace

} // namespace qvr::cli
