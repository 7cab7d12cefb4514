#include "cli/CliContext.h"

#include "cli/StandardOutput.h"
#include "interchange/Latin1.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace qvr::cli {

CliContext::CliContext()
    : m_prompt(m_options.yes)
{
}

CLI::App* CliContext::addCommand(CLI::App& app, const std::string& name, const std::string& description)
{
    CLI::App* command = app.add_subcommand(name, description);
    command->fallthrough();
    return command;
}

void CliContext::setAction(CLI::App* command, std::function<int()> action)
{
    command->callback([this, action = std::move(action)] { m_exitCode = action(); });
}

void CliContext::printJson(const nlohmann::ordered_json& document)
{
    standardOutput().write(document.dump(2) + '\n');
    standardOutput().flush();
}

int CliContext::failJson()
{
    nlohmann::ordered_json errors = nlohmann::ordered_json::array();
    for (const auto& message : m_prompt.messages())
        errors.push_back(latin1ToUtf8(message));
    printJson({{"ok", false}, {"errors", errors}});
    return kExitFailure;
}

int CliContext::usageError(const std::string& text)
{
    std::fprintf(stderr, "qvrctl: %s\nRun with --help for more information.\n", text.c_str());
    return kExitUsage;
}

} // namespace qvr::cli
