/*
 * Creates subcommands with an indented example footer and wraps each action so its return value
 * becomes the exit code. While an action runs, the command is remembered so that a usage error can
 * show that command's usage. It also prints JSON documents, including the failure document built
 * from the prompt's collected messages.
 */
#include "cli/CliContext.h"

#include "base/Latin1.h"
#include "cli/CommandLine.h"
#include "cli/StandardOutput.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace qvr::cli {

// The prompt and progress take their settings from m_options, so m_options must be declared before
// them to be initialised first.
CliContext::CliContext()
    : m_prompt(m_options.yes, m_options.quiet)
    , m_progress(m_options.quiet)
{
}

namespace {

// The command whose action runs, so that a usage error found by the action can show its usage.
const CLI::App* g_runningCommand = nullptr;

// For example, "a\nb" becomes "Example:\n  a\n  b"; a trailing newline adds no empty line, because
// start then equals the size.
std::string exampleFooter(const std::string& example)
{
    std::string footer = "Example:";
    std::size_t start = 0;
    while (start < example.size()) {
        const auto end = example.find('\n', start);
        footer += "\n  " + example.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? example.size() : end + 1;
    }
    return footer;
}

} // namespace

CLI::App* CliContext::addCommand(
    CLI::App& app, const std::string& name, const std::string& description, const std::string& example)
{
    CLI::App* command = app.add_subcommand(name, description);
    // CLI11 passes options this subcommand does not know on to its parent.
    command->fallthrough();
    if (!example.empty())
        command->footer(exampleFooter(example));
    return command;
}

void CliContext::setAction(CLI::App* command, std::function<int()> action)
{
    command->callback([this, command, action = std::move(action)] {
        // Set only for the duration of the action, so a usageError raised at any other time gets
        // the generic message.
        g_runningCommand = command;
        m_exitCode = action();
        g_runningCommand = nullptr;
    });
}

void CliContext::printJson(const nlohmann::ordered_json& document)
{
    // A text cut inside a character (a file's over-long cell) is shown with U+FFFD, never thrown.
    standardOutput().write(
        document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n');
    standardOutput().flush();
}

int CliContext::failJson()
{
    nlohmann::ordered_json errors = nlohmann::ordered_json::array();
    // Each message the prompt collected becomes one UTF-8 string in "errors".
    for (const auto& message : m_prompt.messages())
        errors.push_back(latin1ToUtf8(message));
    printJson({{"ok", false}, {"errors", errors}});
    return kExitFailure;
}

int CliContext::usageError(const std::string& text)
{
    if (g_runningCommand != nullptr)
        return reportUsageError(*g_runningCommand, text);
    std::fprintf(stderr, "qvrctl: %s\nRun 'qvrctl help' for more information.\n", text.c_str());
    return kExitUsage;
}

} // namespace qvr::cli
