// `qvrctl help [COMMAND...]`: the help page of the program or of one command, as --help
// prints it.
#include "cli/CliContext.h"
#include "cli/CommandLine.h"
#include "cli/CommandRegistry.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace qvr::cli {

namespace {

// A scan that stops short of the words means one word is not a subcommand of the last one matched.
// For example, `help clock foo` scans to [clock] and reports "foo" as not a command of it.
// Otherwise it prints the deepest command's page, or the program's page when no words are given.
int runHelp(const CLI::App& app, const std::vector<std::string>& words)
{
    CommandScan scan = scanCommandLine(app, words);
    if (!scan.unknown.empty())
        return reportUnknownCommand(app, scan);
    if (scan.path.size() != words.size()) {
        // The parent is the top-level app when not even the first word matched a command.
        const CLI::App& parent = scan.path.empty() ? app : *scan.path.back();
        std::fprintf(stderr, "qvrctl: '%s' is not a command of %s\nThe commands are: %s.\n",
            words[scan.path.size()].c_str(), commandPathName(parent).c_str(), commandList(parent).c_str());
        return kExitUsage;
    }
    const CLI::App& command = scan.path.empty() ? app : *scan.path.back();
    // Uses the command's own formatter, so the page is the same as its --help output.
    std::fputs(command.get_formatter()
                   ->make_help(&command, commandPathName(command), CLI::AppFormatMode::Normal)
                   .c_str(),
        stdout);
    return kExitOk;
}

void addHelpCommand(CLI::App& app, CliContext& context)
{
    // Shared so the collected words outlive this function and reach the action when it runs.
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* help = CliContext::addCommand(app, "help",
        "Print the help page of qvrctl, or of the command named: its arguments, options and an example.",
        "qvrctl help transfer\nqvrctl help clock set");
    help->add_option("COMMAND", *words, "The command (and subcommand) to explain");
    context.setAction(help, [&app, words] { return runHelp(app, *words); });
}

const CommandGroup kHelpGroup(90, "help", &addHelpCommand);

} // namespace

} // namespace qvr::cli
