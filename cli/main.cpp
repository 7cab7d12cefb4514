// qvrctl: QVRPro projects, interchange files and panels from the command line. The commands
// come from the registered command groups (CommandRegistry.h); this file only parses and maps
// the outcome to the exit codes (0 ok, 1 failure, 2 usage).
#include "cli/CliContext.h"
#include "cli/CommandLine.h"
#include "cli/CommandRegistry.h"
#include "cli/HelpFormatter.h"
#include "cli/StandardOutput.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <new>

namespace {

using namespace qvr::cli;

// Builds one CLI11 application with help and version flags, three global flags bound to the
// options of a shared CliContext, and the commands of every registered command group, each moved
// under a heading chosen by its group's name. The raw arguments first go through scanCommandLine,
// which sets aside an unknown command. The rest are reversed and parsed, and each kind of
// exception becomes a message on stderr and an exit code. After a parse that returns normally, a
// failed write to standard output still makes the result a failure; otherwise the context's exit
// code is returned. kFooter is the text shown under the help.
constexpr const char* kFooter
    = "Global and link options are accepted before and after the command.\n"
      "Run 'qvrctl help COMMAND' for a command's arguments, options and an example.\n"
      "Exit status: 0 success, 1 the operation failed (the reason on stderr), 2 usage error.";

// The heading a command group's commands stand under in the command list.
const char* headingOf(const std::string& group)
{
    struct Heading {
        const char* group;
        const char* heading;
    };
    // Several groups share one heading. For example "plc" and "file" both land under "Project
    // commands", and a group missing from this table falls through to "Other commands".
    static constexpr Heading kHeadings[] = {{"file", "Project commands"}, {"check", "Project commands"},
        {"catalog", "Project commands"}, {"plc", "Project commands"}, {"q7t31", "Interchange commands"},
        {"interchange", "Interchange commands"}, {"sheets", "Interchange commands"},
        {"tables", "Interchange commands"}, {"preview", "Preview and print commands"},
        {"print", "Preview and print commands"}, {"panel", "Panel commands"},
        {"panel-messages", "Panel commands"}, {"transfer", "Panel commands"},
        {"find-panel", "Panel commands"}, {"settings", "Settings and help"}, {"help", "Settings and help"}};
    // A linear search where the first matching entry wins; the std::string is compared with the C
    // string by content.
    for (const Heading& h : kHeadings) {
        if (group == h.group)
            return h.heading;
    }
    return "Other commands";
}

void addGlobalOptions(CLI::App& app, GlobalOptions& options)
{
    const char* group = "Global options";
    // The help flag is put in the same group, so -h is listed among the global options.
    app.get_help_ptr()->group(group);
    app.add_flag("--yes", options.yes, "Answer every Yes/No and OK/Cancel question with Yes/OK")
        ->group(group);
    app.add_flag("-q,--quiet", options.quiet, "Print errors only: no progress, no step lines, no notes")
        ->group(group);
    app.add_flag("-v,--verbose", options.verbose, "Also print one line for every exchange with the panel")
        ->group(group);
}

} // namespace

int main(int argc, char** argv)
{
    reportOutputErrorsAsErrors();
    CLI::App app {"QVRPro projects, interchange files and panels from the command line.", "qvrctl"};
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(kFooter);
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", "qvrctl " QVR_PROGRAM_VERSION, "Print the program's version and exit")
        ->group("Global options");
    // Exactly one command must be given; with none, parse throws a ParseError.
    app.require_subcommand(1);
    // An option the command does not know is passed up to this app, which is how the global flags
    // are accepted after the command as well as before it.
    app.fallthrough();

    CliContext context;
    addGlobalOptions(app, context.options());
    for (const auto& group : commandGroups()) {
        group.add(app, context);
        // CLI11 puts new subcommands in the default group "Subcommands". Commands added by earlier
        // groups have already been moved out of it, so only this group's commands get its heading.
        for (CLI::App* command :
            app.get_subcommands([](const CLI::App* c) { return c->get_group() == "Subcommands"; }))
            command->group(headingOf(group.name));
    }

    // argv[0], the program name, is left out of the scan.
    const CommandScan scan = scanCommandLine(app, std::vector<std::string>(argv + 1, argv + argc));
    if (!scan.unknown.empty())
        return reportUnknownCommand(app, scan);
    // CLI11 takes the arguments last first.
    std::vector<std::string> arguments(scan.arguments.rbegin(), scan.arguments.rend());
    try {
        app.parse(arguments);
    } catch (const CLI::Success& e) {
        // CLI::Success is what --help and --version throw; app.exit prints their text and returns
        // 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // When no command was recognised and the scan found no command path, the error is reported
        // as an unknown command rather than as a parse error.
        if (app.get_subcommands().empty() && scan.path.empty())
            return reportUnknownCommand(app, scan);
        return reportParseError(app, e);
    } catch (const std::bad_alloc&) {
        // A library's exception text means nothing to the user; say what happened instead.
        std::fprintf(stderr, "qvrctl: not enough memory to finish the command\n");
        return kExitFailure;
    } catch (const std::exception&) {
        std::fprintf(stderr, "qvrctl: the command stopped on an unexpected internal error\n");
        return kExitFailure;
    }
    // This check runs only after a parse that returned normally, so a command that printed its
    // result but could not write it still ends with exit status 1.
    if (const std::string failure = standardOutputFailure(); !failure.empty()) {
        std::fprintf(stderr, "qvrctl: cannot write the output: %s\n", failure.c_str());
        return kExitFailure;
    }
    return context.exitCode();
}
