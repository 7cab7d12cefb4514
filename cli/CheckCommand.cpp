// `qvrctl check FILE.qvr [--json]`: every message against the memory and the display it is for.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/ProjectFiles.h"
#include "interchange/Latin1.h"
#include "message/MessageChecker.h"
#include "message/TextValidation.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace qvr::cli {

namespace {

struct CheckOptions {
    std::string file;
    bool json = false;
};

// The system's texts carry line breaks for their message boxes; a report line holds one message.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

// A stored text holding bytes the panel cannot show fails the check too (a file written by other
// software, or by this one before texts were checked); its text comes first.
void addTextProblem(const CMessage& message, MessageCheckResult& result)
{
    const auto problem = findStoredTextProblem(message.GetText());
    if (!problem)
        return;
    const std::string text = "stored text, " + describeTextProblem(*problem);
    result.error = result.ok ? text : text + "; " + result.error;
    result.ok = false;
}

int runCheck(CliContext& context, const CheckOptions& options)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.file, app))
        return options.json ? context.failJson() : kExitFailure;
    MessageChecker checker(app.GetHeader(), app.GetNetwork());
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    int failed = 0;
    for (CMessage& message : app.GetMessages().Messages()) {
        MessageCheckResult result = checker.evaluate(message);
        addTextProblem(message, result);
        if (!result.ok) {
            ++failed;
            if (!options.json)
                std::printf("#%d: %s\n", message.GetNumber(), latin1ToUtf8(oneLine(result.error)).c_str());
        }
        if (options.json) {
            nlohmann::ordered_json report = nlohmann::ordered_json::array();
            for (const auto& line : result.report)
                report.push_back(latin1ToUtf8(line));
            messages.push_back({{"number", message.GetNumber()}, {"ok", result.ok}, {"report", report},
                {"error", latin1ToUtf8(result.error)}});
        }
    }
    if (options.json)
        CliContext::printJson({{"messages", messages}, {"failed", failed}});
    return failed > 0 ? kExitFailure : kExitOk;
}

void addCheckCommand(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = CliContext::addCommand(app, "check", "Check every message of a project");
    command->add_option("FILE", options->file, "The project file")->required();
    command->add_flag("--json", options->json, "Print the results as one JSON document");
    context.setAction(command, [&context, options] { return runCheck(context, *options); });
}

const CommandGroup kCheckGroup(11, "check", &addCheckCommand);

} // namespace

} // namespace qvr::cli
