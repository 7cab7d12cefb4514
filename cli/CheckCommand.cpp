// `qvrctl check FILE.qvr [--json]`: every message against the memory and the display it is for,
// every stored text against what the panel can show, and the whole project against the memory
// option of its header.
#include "base/Latin1.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/ProjectFiles.h"
#include "cli/StandardOutput.h"
#include "document/ProjectSummary.h"
#include "interchange/JsonWriter.h"
#include "message/MessageChecker.h"
#include "message/TextValidation.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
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

void writeResult(JsonWriter& w, const CMessage& message, const MessageCheckResult& result)
{
    w.beginObject();
    w.key("number").value(int64_t {message.GetNumber()});
    w.key("ok").value(result.ok);
    w.key("report").beginArray();
    for (const auto& line : result.report)
        w.latin1(line);
    w.endArray();
    w.key("error").latin1(result.error);
    w.endObject();
}

void writeSummary(JsonWriter& w, const ProjectSummary& summary)
{
    w.key("memory").beginObject();
    w.key("needed").value(static_cast<int64_t>(summary.bytesUsed));
    w.key("available").value(static_cast<int64_t>(summary.bytesAvailable));
    w.key("free").value(summary.bytesFree());
    w.endObject();
    w.key("summary").beginObject();
    w.key("master").latin1(summary.masterName);
    w.key("plc").latin1(summary.plcName);
    w.key("messages").value(static_cast<int64_t>(summary.messageCount));
    w.key("notes").latin1(summary.notes);
    w.endObject();
}

// One message after another into the output: the results never pile up in memory.
int checkToJson(const CQVRProApp& app, CMessageList& messages, MessageChecker& checker)
{
    JsonWriter w(standardOutput());
    w.beginObject();
    w.key("messages").beginArray();
    int64_t failed = 0;
    for (CMessage& message : messages.Messages()) {
        if (w.failed())
            break;
        MessageCheckResult result = checker.evaluate(message);
        addTextProblem(message, result);
        failed += result.ok ? 0 : 1;
        writeResult(w, message, result);
    }
    w.endArray();
    w.key("failed").value(failed);
    const ProjectSummary summary = summarizeProject(app);
    writeSummary(w, summary);
    w.endObject();
    w.raw("\n");
    const bool written = w.finish();
    return written && failed == 0 && summary.fitsMemoryOption() ? kExitOk : kExitFailure;
}

int runCheck(CliContext& context, const CheckOptions& options)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.file, app))
        return options.json ? context.failJson() : kExitFailure;
    MessageChecker checker(app.GetHeader(), app.GetNetwork());
    if (options.json)
        return checkToJson(app, app.GetMessages(), checker);
    int failed = 0;
    for (CMessage& message : app.GetMessages().Messages()) {
        MessageCheckResult result = checker.evaluate(message);
        addTextProblem(message, result);
        if (!result.ok) {
            ++failed;
            std::printf("#%d: %s\n", message.GetNumber(), latin1ToUtf8(oneLine(result.error)).c_str());
        }
    }
    // The whole project against the memory option, as the project summary counts it.
    const auto overMemory = memoryOptionProblem(summarizeProject(app));
    if (overMemory)
        std::printf("Project: %s\n", overMemory->c_str());
    return failed > 0 || overMemory ? kExitFailure : kExitOk;
}

void addCheckCommand(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = CliContext::addCommand(app, "check",
        "Check every message of a project against its display; prints \"#N: <error>\" for each message "
        "that fails, and fails itself when any does.",
        "qvrctl check plant.qvr\nqvrctl check plant.qvr --json");
    command->add_option("FILE", options->file, "The project file")->required();
    command->add_flag("--json", options->json, "Print the results as one JSON document instead");
    context.setAction(command, [&context, options] { return runCheck(context, *options); });
}

const CommandGroup kCheckGroup(11, "check", &addCheckCommand);

} // namespace

} // namespace qvr::cli
