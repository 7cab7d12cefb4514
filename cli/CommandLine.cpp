/*
 * Prepares qvrctl's argument list before CLI11 parses it, and words the failures afterwards.
 * scanCommandLine walks the words once against the command tree. It records the subcommands named
 * and any word standing where a required command was expected. It also moves options that belong
 * only to a deeper command from before that command to just after the last command word. Each
 * report function prints "qvrctl: ..." and then, through printUsageTail, the command's usage line
 * and its "qvrctl help ..." hint on stderr, and returns kExitUsage.
 */
#include "cli/CommandLine.h"

#include "cli/ExitCodes.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace qvr::cli {

namespace {

bool isOptionWord(const std::string& word)
{
    // Needing more than one character means a lone "-" is an ordinary word, so from-json can take
    // it as stdin.
    return word.size() > 1 && word[0] == '-';
}

std::string optionName(const std::string& word)
{
    // "--link=tcp:x" gives "--link"; a word without '=' is returned whole.
    return word.substr(0, word.find('='));
}

bool takesValue(const CLI::Option* option, const std::string& word)
{
    // An attached "=value" already holds the value, so the next word is not consumed; a flag
    // (expected max 0) never takes one.
    return option != nullptr && option->get_expected_max() > 0 && word.find('=') == std::string::npos;
}

// The option `name` of `command` or of a command it falls through to.
const CLI::Option* findOption(const CLI::App* command, const std::string& name)
{
    // Walking up through the parents finds a top-level global option while scanning inside a
    // subcommand, so it stays where it was given.
    for (; command != nullptr; command = command->get_parent()) {
        if (const CLI::Option* option = command->get_option_no_throw(name))
            return option;
    }
    return nullptr;
}

// The option `name` of any command under `command` (first found).
const CLI::Option* findOptionBelow(const CLI::App* command, const std::string& name)
{
    // Depth-first over every subcommand, unnamed ones included (the filter accepts all); the first
    // match in that order wins.
    for (const CLI::App* sub : command->get_subcommands([](const CLI::App*) { return true; })) {
        if (const CLI::Option* option = sub->get_option_no_throw(name))
            return option;
        if (const CLI::Option* option = findOptionBelow(sub, name))
            return option;
    }
    return nullptr;
}

const CLI::App* findSubcommand(const CLI::App* command, const std::string& word)
{
    // Unnamed subcommands are skipped; check_name applies CLI11's own name matching.
    const auto found = command->get_subcommands(
        [&word](const CLI::App* sub) { return !sub->get_name().empty() && sub->check_name(word); });
    return found.empty() ? nullptr : found.front();
}

bool hasNamedSubcommands(const CLI::App* command)
{
    return !command->get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); }).empty();
}

std::size_t rootNameLength(const CLI::App& command)
{
    const CLI::App* root = &command;
    while (root->get_parent() != nullptr)
        root = root->get_parent();
    // The length of the top-level app's name, used to cut the program's name off a command path.
    return root->get_name().size();
}

const CLI::App* deepestParsed(const CLI::App& app)
{
    const CLI::App* command = &app;
    for (;;) {
        // Without a filter, get_subcommands() gives only the subcommands that were parsed;
        // following the first each time reaches the innermost chosen command.
        const auto parsed = command->get_subcommands();
        if (parsed.empty())
            return command;
        command = parsed.front();
    }
}

void printUsageTail(const CLI::App& command)
{
    // "qvrctl help clock set" reads the path after the program's own name.
    std::string path = commandPathName(command);
    // Example: "qvrctl clock set" with a root name of 6 characters becomes "qvrctl help clock
    // set".
    path.replace(0, rootNameLength(command), "qvrctl help");
    std::fprintf(
        stderr, "%s\nRun '%s' for the options and an example.\n", usageLine(command).c_str(), path.c_str());
}

// CLI11's messages, said as a user of this program would say them.
std::string wordedParseError(const CLI::App& command, const CLI::ParseError& error)
{
    std::string text = error.what();
    // Trace: "X: --count = abc" becomes "--count: \"abc\" is not a valid value". If either marker
    // is missing, or " = " comes before ": ", the text falls through unchanged.
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        const auto colon = text.find(": ");
        const auto equals = text.find(" = ");
        if (colon != std::string::npos && equals != std::string::npos && equals > colon)
            return text.substr(colon + 2, equals - colon - 2) + ": \"" + text.substr(equals + 3)
                + "\" is not a valid value";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const auto colon = text.find(": ");
        // Only the first extra word decides the wording: one starting with '-' is an unknown
        // option of the command; otherwise all the extras are listed as surplus arguments.
        const std::string extras = colon == std::string::npos ? text : text.substr(colon + 2);
        const std::string first = extras.substr(0, extras.find(' '));
        if (isOptionWord(first))
            return first + " is not an option of " + commandPathName(command);
        return "too many arguments for " + commandPathName(command) + ": " + extras;
    }
    // Only a missing subcommand is reworded, with the commands that could be given; other required
    // errors keep CLI11's text.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr
        && text.find("subcommand") != std::string::npos)
        return "a command is required: " + commandList(command);
    return text;
}

} // namespace

CommandScan scanCommandLine(const CLI::App& app, const std::vector<std::string>& arguments)
{
    CommandScan scan;
    const CLI::App* current = &app;
    std::size_t commandEnd = 0; // index after the last command word
    std::vector<std::size_t> early; // command options seen before their command, and their values
    // The scan stops at "--", at the first word that is neither an option nor a subcommand, or at
    // the end.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--")
            break;
        if (isOptionWord(word)) {
            const std::string name = optionName(word);
            const CLI::Option* option = findOption(current, name);
            // An option found on current or a parent stays in place; one found only below current
            // is recorded as early, with its value word when it takes one, so that both move
            // together.
            const CLI::Option* later = option == nullptr ? findOptionBelow(current, name) : nullptr;
            if (later != nullptr)
                early.push_back(i);
            // The value word is skipped even if it spells a subcommand name; the bound check keeps
            // a trailing option from reading past the end.
            if (takesValue(option != nullptr ? option : later, word) && i + 1 < arguments.size()) {
                ++i;
                if (later != nullptr)
                    early.push_back(i);
            }
            continue;
        }
        if (const CLI::App* sub = findSubcommand(current, word)) {
            scan.path.push_back(sub);
            current = sub;
            commandEnd = i + 1;
            continue;
        }
        // A stray word is recorded as unknown only where current has named subcommands and
        // requires one; otherwise it is taken as a positional and the scan ends quietly.
        if (hasNamedSubcommands(current) && current->get_require_subcommand_min() > 0) {
            scan.unknown = word;
            scan.unknownParent = current;
        }
        break;
    }
    std::vector<std::string> moved;
    // Early words at or after commandEnd are left where they are; with no command word (commandEnd
    // 0), nothing moves.
    for (const std::size_t i : early) {
        if (i < commandEnd)
            moved.push_back(arguments[i]);
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i == commandEnd)
            scan.arguments.insert(scan.arguments.end(), moved.begin(), moved.end());
        const bool wasMoved = i < commandEnd && std::find(early.begin(), early.end(), i) != early.end();
        if (!wasMoved)
            scan.arguments.push_back(arguments[i]);
    }
    // When the command words end the list, i never reaches commandEnd inside the loop, so the
    // moved words are appended here.
    if (commandEnd == arguments.size())
        scan.arguments.insert(scan.arguments.end(), moved.begin(), moved.end());
    return scan;
}

std::string positionalUsage(const CLI::Option& option)
{
    // Example: a required "FILE" stays "FILE"; an optional repeated "VALUES" becomes
    // "[VALUES...]".
    std::string text = option.get_name(true, false);
    if (option.get_expected_max() > 1)
        text += "...";
    return option.get_required() ? text : "[" + text + "]";
}

std::string commandPathName(const CLI::App& command)
{
    std::string name = command.get_name();
    // Each parent's name is prepended, so the root's own name comes first.
    for (const CLI::App* parent = command.get_parent(); parent != nullptr; parent = parent->get_parent())
        name = parent->get_name() + " " + name;
    return name;
}

std::string usageLine(const CLI::App& command)
{
    std::string line = "Usage: " + commandPathName(command);
    bool optional = false;
    std::string required;
    // Every optional option collapses into one "[OPTIONS]", placed before the required ones even
    // when it comes later. Each required option is listed as name plus its option text, or "VALUE"
    // when none is set; help is left out.
    for (const CLI::Option* option : command.get_options()) {
        if (option->get_positional() || option == command.get_help_ptr())
            continue;
        if (!option->get_required()) {
            optional = true;
            continue;
        }
        const std::string text = option->get_option_text();
        required += " " + option->get_name(false, false) + " " + (text.empty() ? "VALUE" : text);
    }
    if (optional)
        line += " [OPTIONS]";
    line += required;
    for (const CLI::Option* option :
        command.get_options([](const CLI::Option* o) { return o->get_positional(); }))
        line += " " + positionalUsage(*option);
    if (hasNamedSubcommands(&command))
        line += command.get_require_subcommand_min() > 0 ? " COMMAND" : " [COMMAND]";
    return line;
}

std::string commandList(const CLI::App& parent)
{
    std::string list;
    // Below the top level each name carries the parent's name ("clock get, clock set"); the result
    // is "" when there are no named subcommands.
    const std::string prefix = parent.get_parent() == nullptr ? "" : parent.get_name() + " ";
    for (const CLI::App* sub :
        parent.get_subcommands([](const CLI::App* s) { return !s->get_name().empty(); }))
        list += (list.empty() ? "" : ", ") + prefix + sub->get_name();
    return list;
}

int reportUsageError(const CLI::App& command, const std::string& text)
{
    std::fprintf(stderr, "qvrctl: %s\n", text.c_str());
    printUsageTail(command);
    return kExitUsage;
}

int reportUnknownCommand(const CLI::App& app, const CommandScan& scan)
{
    const CLI::App& parent = scan.unknownParent != nullptr ? *scan.unknownParent : app;
    // Below the top level the program's name and its space are cut off: "qvrctl clock" becomes
    // "clock", giving "'sett' is not a clock command".
    const std::string where = parent.get_parent() == nullptr
        ? "qvrctl"
        : commandPathName(parent).substr(rootNameLength(parent) + 1);
    // An empty unknown means the scan found no command where one was required.
    const std::string text = scan.unknown.empty() ? "a command is required"
                                                  : "'" + scan.unknown + "' is not a " + where + " command";
    std::fprintf(stderr, "qvrctl: %s\nThe commands are: %s.\n", text.c_str(), commandList(parent).c_str());
    printUsageTail(parent);
    return kExitUsage;
}

int reportParseError(const CLI::App& app, const CLI::ParseError& error)
{
    // The deepest parsed command is the one whose usage matters, for example "clock set" rather
    // than "qvrctl".
    const CLI::App& command = *deepestParsed(app);
    return reportUsageError(command, wordedParseError(command, error));
}

} // namespace qvr::cli
