#pragma once
// What qvrctl does with its command line before and after CLI11 parses it: finds the command
// path (so an unknown command can name itself and list the others), moves a command's own
// options given before the command (`qvrctl --json status`) to after it, and turns a parse
// error into one "qvrctl: ..." line with the command's usage line (exit 2).
// [UI thread]
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
class ParseError;
} // namespace CLI

namespace qvr::cli {

struct CommandScan {
    std::vector<const CLI::App*> path; // the commands named, outermost first
    std::string unknown; // a word that stands where a command was expected; "" when none
    const CLI::App* unknownParent = nullptr; // whose commands `unknown` is not one of
    std::vector<std::string> arguments; // the arguments to parse, in their given order
};

// Reads `arguments` (without the program name) against the commands of `app`.
CommandScan scanCommandLine(const CLI::App& app, const std::vector<std::string>& arguments);

// "qvrctl clock set".
std::string commandPathName(const CLI::App& command);
// "Usage: qvrctl clock set [OPTIONS] [TIME]" (no newline).
std::string usageLine(const CLI::App& command);
// A positional in a usage line: "FILE", "[TIME]" when optional, "VALUES..." when repeated.
std::string positionalUsage(const CLI::Option& option);
// "clock get, clock set" - the commands under `parent`, comma-separated.
std::string commandList(const CLI::App& parent);

// "qvrctl: <text>", then the usage line of `command` and where its help is, on stderr.
// Returns the usage exit code (2).
int reportUsageError(const CLI::App& command, const std::string& text);
// The same for a word that is not a command of `scan.unknownParent`, or no command at all.
int reportUnknownCommand(const CLI::App& app, const CommandScan& scan);
// The same for CLI11's parse errors, in words a user can act on.
int reportParseError(const CLI::App& app, const CLI::ParseError& error);

} // namespace qvr::cli
