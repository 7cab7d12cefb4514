// qvrctl: QVRPro projects, interchange files and panels from the command line. The commands
// come from the registered command groups (CommandRegistry.h); this file only parses and maps
// the outcome to the exit codes (0 ok, 1 failure, 2 usage).
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/StandardOutput.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    using namespace qvr::cli;
    reportOutputErrorsAsErrors();
    CLI::App app {"QVRPro projects, interchange files and panels from the command line.", "qvrctl"};
    app.set_version_flag("--version", "qvrctl " QVR_PROGRAM_VERSION);
    app.require_subcommand(1);
    app.fallthrough();

    CliContext context;
    app.add_flag("--yes", context.options().yes, "Answer every Yes/No and OK/Cancel question with Yes/OK");
    for (const auto& group : commandGroups())
        group.add(app, context);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qvrctl: %s\n", e.what());
        return kExitFailure;
    }
    if (const std::string failure = standardOutputFailure(); !failure.empty()) {
        std::fprintf(stderr, "qvrctl: cannot write the output: %s\n", failure.c_str());
        return kExitFailure;
    }
    return context.exitCode();
}
