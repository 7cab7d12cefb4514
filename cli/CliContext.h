#pragma once
// What every qvrctl command shares: the global options, the prompt and progress of the
// terminal, the exit code of the command that ran, and the JSON and usage-error helpers.
// [UI thread]: one context for the one command of a run.
#include "cli/ExitCodes.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalPrompt.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace qvr::cli {

struct GlobalOptions {
    bool yes = false;
    bool quiet = false; // errors only: no progress, no step lines, no notes
    bool verbose = false; // also one line per exchange with the panel
};

class CliContext {
public:
    CliContext();

    GlobalOptions& options() { return m_options; }
    TerminalPrompt& prompt() { return m_prompt; }
    TerminalProgress& progress() { return m_progress; }

    // Adds a subcommand that also accepts the global options after it. `description` is the
    // help page's prose; `example` one or more lines of "qvrctl ..." shown under "Example:".
    static CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& description,
        const std::string& example = {});
    // Runs `action` when `command` was chosen; its result becomes the exit code.
    void setAction(CLI::App* command, std::function<int()> action);
    int exitCode() const { return m_exitCode; }

    // One JSON document on stdout.
    static void printJson(const nlohmann::ordered_json& document);
    // {"ok": false, "errors": [every message shown]} on stdout; returns kExitFailure.
    int failJson();
    // "qvrctl: <text>" and the running command's usage line on stderr; returns kExitUsage.
    static int usageError(const std::string& text);

private:
    GlobalOptions m_options;
    TerminalPrompt m_prompt;
    TerminalProgress m_progress;
    int m_exitCode = kExitOk;
};

} // namespace qvr::cli
