// File commands: `new`, `to-json` and `from-json`.
#include "base/AtomicFile.h"
#include "base/Latin1.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"
#include "cli/StandardOutput.h"
#include "document/ProjectFileLayout.h"
#include "document/ProjectFileTexts.h"
#include "document/ProjectFlows.h"
#include "document/ProjectPlc.h"
#include "interchange/ProjectJson.h"
#include "panel/Panel.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace qvr::cli {

namespace {

struct NewOptions {
    std::string file;
    std::string master;
    std::string memory;
};

bool sameWords(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A master model named as the catalogue lists it: its family ("QVRD") or its model name
// ("QVRD Keypad Master"), in any letter case.
std::optional<PANELDETAILS> masterByName(const CPanel& panel, const std::string& text)
{
    for (const auto& key : panel.GetAllModels()) {
        PANELDETAILS details;
        if (!panel.IsPanelMaster(key.mainType) || !panel.GetPanelDetails(key.mainType, key.subType, details))
            continue;
        if (sameWords(text, details.mainName) || sameWords(text, details.subName))
            return details;
    }
    return std::nullopt;
}

// "MAIN:SUB" or the name of a master model of the catalogue.
std::optional<PANELDETAILS> parseMaster(const std::string& text)
{
    int main = 0;
    int sub = 0;
    char end = 0;
    const CPanel panel;
    if (std::sscanf(text.c_str(), "%d:%d%c", &main, &sub, &end) != 2)
        return masterByName(panel, text);
    if (sub < 0 || sub > 65535)
        return std::nullopt;
    PANELDETAILS details;
    const auto mainType = static_cast<ENUM_UNITTYPE_MAIN>(main);
    if (!panel.IsPanelMaster(mainType)
        || !panel.GetPanelDetails(mainType, static_cast<uint16_t>(sub), details))
        return std::nullopt;
    return details;
}

// The memory option: its index 0..5, or the size as the memory list shows it ("16 K", "16K",
// "16k" or "16").
std::optional<int32_t> parseMemory(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    const bool withUnit = !text.empty() && (text.back() == 'K' || text.back() == 'k');
    if (withUnit)
        text.pop_back();
    for (size_t i = 0; i < CProjectHeader::kMemoryOptionKb.size(); ++i) {
        if ((!withUnit && text == std::to_string(i))
            || text == std::to_string(CProjectHeader::kMemoryOptionKb[i]))
            return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

void printSaved(const ProjectLocation& location)
{
    std::printf(projectfile::texts::kSavedTo, location.folder.c_str(), location.fileName.c_str());
    std::printf("\n");
}

int runNew(CliContext& context, const NewOptions& options)
{
    CQVRProApp app;
    if (!options.master.empty()) {
        const auto details = parseMaster(options.master);
        if (!details)
            return CliContext::usageError("--master " + options.master
                + " is not a master model of the catalogue: give MAIN:SUB or a name as 'qvrctl catalog' "
                  "lists it (QVRD, \"QVRD Keypad Master\")");
        // As in the project dialog: a new project's master brings its PLC driver's defaults.
        const PlcDriverLoader loader;
        if (ChangeMaster(app, details->mainType, details->subType, true, loader, context.prompt())
            == MasterChangeResult::DefaultsMissing)
            context.prompt().note(
                NoPlcDriverText(app, loader) + " The PLC attributes keep the values of a new project.");
    }
    if (!options.memory.empty()) {
        const auto memory = parseMemory(options.memory);
        if (!memory)
            return CliContext::usageError("--memory takes 8K, 16K, 24K, 32K, 64K or 128K (or the index 0-5)");
        app.GetHeader().SetMemoryOption(*memory);
    }
    const auto location = projectOutput(options.file, context.prompt());
    if (!location || !saveProjectFile(context, app, *location))
        return kExitFailure;
    printSaved(*location);
    return kExitOk;
}

int runToJson(CliContext& context, const std::string& file, const std::string& output)
{
    const bool toStdout = output.empty() || output == "-";
    if (!toStdout && !confirmOverwrite(output, context.prompt()))
        return kExitFailure;
    CQVRProApp app;
    if (!loadProjectFile(context, file, app))
        return kExitFailure;
    // A failed write to stdout is told once, with its cause, at the end of the run.
    if (toStdout)
        return writeProjectJson(projectView(app), standardOutput()) ? kExitOk : kExitFailure;
    // Written as it is produced, as to stdout: a document of any size costs a buffer.
    AtomicFileOutput document(output);
    if (!writeProjectJson(projectView(app), document) || !document.commit()) {
        context.prompt().Error("Unable to write " + output + ": " + document.reason());
        return kExitFailure;
    }
    return kExitOk;
}

// Each value the project file keeps otherwise than given, on its own line; the project is
// saved all the same, as it would be from the window.
void printWarnings(CliContext& context, const std::string& input, const ProjectJsonResult& result)
{
    for (const auto& warning : result.warnings)
        context.prompt().note(input + ": warning: " + warning);
    if (result.moreWarnings > 0)
        context.prompt().note(input + ": warning: " + std::to_string(result.moreWarnings)
            + " more values kept otherwise than given");
}

int runFromJson(CliContext& context, const std::string& input, const std::string& output)
{
    // "-" reads stdin, which stays open.
    const auto close = [](std::FILE* f) { return f == stdin ? 0 : std::fclose(f); };
    const std::unique_ptr<std::FILE, decltype(close)> file(
        input == "-" ? stdin : std::fopen(input.c_str(), "rb"), close);
    if (!file) {
        context.prompt().note("Unable to read " + input + ": " + std::strerror(errno));
        return kExitFailure;
    }
    // A folder opens, and then reads as an empty document: say what it is.
    std::error_code ec;
    if (input != "-" && std::filesystem::is_directory(input, ec)) {
        context.prompt().note("Unable to read " + input + ": is a folder");
        return kExitFailure;
    }
    auto contents = std::make_unique<ProjectFileContents>();
    BuiltMessageImages images;
    const ProjectJsonResult result = projectFromJsonFile(file.get(), *contents, &images);
    if (!result.ok) {
        context.prompt().note(input + ": " + latin1ToUtf8(result.error));
        return kExitFailure;
    }
    printWarnings(context, input, result);
    // Saved as read: the records are written as they are, and no message is built twice.
    const auto location = projectOutput(output, context.prompt());
    if (!location || !saveProjectFile(context, contents->view(), *location, &images))
        return kExitFailure;
    printSaved(*location);
    return kExitOk;
}

void addFileCommands(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<NewOptions>();
    CLI::App* create = CliContext::addCommand(app, "new",
        "Save a new, empty project to FILE (lower-cased, \".qvr\" appended when missing).",
        "qvrctl new plant.qvr --master QVRD --memory 64K");
    create->add_option("FILE", options->file, "The project file to create")->required();
    create
        ->add_option("--master", options->master,
            "Master model: MAIN:SUB or its name as the catalogue lists it (default 2:0)")
        ->option_text("MODEL");
    create
        ->add_option(
            "--memory", options->memory, "Memory option: 8K, 16K, 24K, 32K, 64K or 128K (or the index 0-5)")
        ->option_text("SIZE");
    context.setAction(create, [&context, options] { return runNew(context, *options); });

    auto toJsonPaths = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* toJson = CliContext::addCommand(app, "to-json",
        "Write a project as one JSON document: on stdout, or to OUT (replaced only after the "
        "overwrite question).",
        "qvrctl to-json plant.qvr > plant.json\nqvrctl to-json plant.qvr plant.json");
    toJson->add_option("FILE", toJsonPaths->first, "The project file")->required();
    toJson->add_option("OUT", toJsonPaths->second, "The JSON file to write; - or none for stdout");
    context.setAction(toJson,
        [&context, toJsonPaths] { return runToJson(context, toJsonPaths->first, toJsonPaths->second); });

    auto paths = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* fromJson = CliContext::addCommand(app, "from-json",
        "Save the project of a JSON document (as to-json prints it) as a project file; IN \"-\" reads "
        "stdin.",
        "qvrctl from-json plant.json plant.qvr\nqvrctl to-json a.qvr | jq '.header.description=\"Line 2\"' | "
        "qvrctl from-json - b.qvr");
    fromJson->add_option("IN", paths->first, "The JSON document, or - for stdin")->required();
    fromJson->add_option("OUT", paths->second, "The project file to write")->required();
    context.setAction(
        fromJson, [&context, paths] { return runFromJson(context, paths->first, paths->second); });
}

const CommandGroup kFileGroup(10, "file", &addFileCommands);

} // namespace

} // namespace qvr::cli
