// PLC commands: `plc defaults`, `plc show` and `plc set` on the master's driver-owned bytes of a
// project's system attributes. Defaults come from the installed driver plug-in, found as the
// program finds it; show and set use the drivers' own packing code and rules without a dialog.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/ProjectFiles.h"
#include "document/ProjectFileTexts.h"
#include "document/ProjectPlc.h"
#include "drivers/common/PlcDrivers.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace qvr::cli {

namespace {

// Each subcommand owns its own instance: json is read only by show, and assignments only by set.
struct PlcOptions {
    std::string file;
    bool json = false;
    std::vector<std::string> assignments;
};

// The master's driver, or nullptr with the reason on stderr.
const plc::PlcDriverInfo* masterDriver(CliContext& context, const CQVRProApp& app)
{
    // There are two separate reasons for null: the master has no PLC interface, or no known driver
    // matches its manufacturer and model codes. Each gets its own note.
    const PANELDETAILS master = MasterDetails(app);
    if (!MasterHasPlcInterface(app)) {
        context.prompt().note("The QVR Master " + master.mainName + " has no PLC interface.");
        return nullptr;
    }
    const plc::PlcDriverInfo* driver = plc::findPlcDriver(master.plcMfgCode, master.plcModelCode);
    if (!driver)
        context.prompt().note(
            "No PLC driver knows the " + MasterPlcName(app) + " interface of " + master.mainName + ".");
    return driver;
}

// The project is saved over the file it was loaded from; the confirmation goes to stdout only
// after the save succeeds.
bool saveInPlace(CliContext& context, CQVRProApp& app)
{
    if (!saveProjectFile(context, app, {app.GetFolder(), app.GetFileName()}))
        return false;
    std::printf(projectfile::texts::kSavedTo, app.GetFolder().c_str(), app.GetFileName().c_str());
    std::printf("\n");
    return true;
}

// The editor works on a serialized copy of the system attributes, so the project changes only when
// runSet writes the bytes back. isQVRD is passed on, and show uses it to decide which fields are
// enabled.
std::unique_ptr<plc::PlcEditor> openEditor(const plc::PlcDriverInfo& driver, const CQVRProApp& app)
{
    const SystemAttributesBlock block = app.GetSystemAttributes().Serialize();
    const bool isQVRD = CPanel().IsPanelQVRD(app.GetHeader().GetMasterMainType());
    return std::make_unique<plc::PlcEditor>(driver, block.data(), isQVRD);
}

// A check field becomes a JSON bool, a radio field its shown choice text, and any other kind its
// integer value.
nlohmann::ordered_json fieldValue(const plc::PlcPage& page, size_t field)
{
    const int value = page.value(field);
    switch (page.fields()[field].kind) {
    case plc::PlcFieldKind::Check:
        return value != 0;
    case plc::PlcFieldKind::Radio:
        return plc::shownText(page, field);
    default:
        return value;
    }
}

int runShow(CliContext& context, const PlcOptions& options)
{
    CQVRProApp app;
    // The --json flag makes both failure paths go through failJson, so stdout still gets a
    // document.
    if (!loadProjectFile(context, options.file, app))
        return options.json ? context.failJson() : kExitFailure;
    const plc::PlcDriverInfo* driver = masterDriver(context, app);
    if (!driver)
        return options.json ? context.failJson() : kExitFailure;
    const auto editor = openEditor(*driver, app);
    const plc::PlcPage& page = editor->page();
    // The mode name is looked up for every driver but printed only when the driver has modes.
    const std::string mode = plc::kestrel::modeNames()[static_cast<size_t>(editor->mode())];
    if (options.json) {
        // ordered_json keeps insertion order, so the JSON lists the mode and then the fields in
        // the same order as the text output.
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        if (editor->hasModes())
            fields[plc::kModeKey] = mode;
        for (size_t field = 0; field < page.fields().size(); ++field)
            fields[page.fields()[field].key] = fieldValue(page, field);
        CliContext::printJson(
            {{"driver", driver->library}, {"plc_name", MasterPlcName(app)}, {"fields", fields}});
        return kExitOk;
    }
    std::printf("Driver: %s (%s)\n", driver->library, MasterPlcName(app).c_str());
    if (editor->hasModes())
        std::printf("%s: %s\n", plc::kModeKey, mode.c_str());
    for (size_t field = 0; field < page.fields().size(); ++field) {
        // Disabled fields are still listed, marked " (disabled)"; the JSON form carries no such
        // mark.
        std::printf("%s: %s%s\n", page.fields()[field].key.c_str(), plc::shownText(page, field).c_str(),
            page.isEnabled(field, editor->isQVRD()) ? "" : " (disabled)");
    }
    return kExitOk;
}

// Assignments are applied in command-line order, and the file is saved only after every one of
// them and commitPage succeed. Any refusal therefore leaves the file as it was.
int runSet(CliContext& context, const PlcOptions& options)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.file, app))
        return kExitFailure;
    const plc::PlcDriverInfo* driver = masterDriver(context, app);
    if (!driver)
        return kExitFailure;
    const auto editor = openEditor(*driver, app);
    for (const std::string& assignment : options.assignments) {
        // The split is at the first '=', so a key may contain ':' and spaces. "PLC Type: PLC I/O
        // Rack #=3" gives the key "PLC Type: PLC I/O Rack #" and the value "3".
        const auto equals = assignment.find('=');
        if (equals == std::string::npos)
            return CliContext::usageError("\"" + assignment + "\" is not FIELD=VALUE");
        const std::string key = assignment.substr(0, equals);
        const std::string value = assignment.substr(equals + 1);
        // A mode change rewrites the PLC bytes in the new mode's layout: the dialog's question.
        if (editor->hasModes() && key == plc::kModeKey
            && value != plc::kestrel::modeNames()[static_cast<size_t>(editor->mode())]
            && !context.prompt().AskYesNo(plc::kestrel::kModeChangeQuestion)) {
            context.prompt().note("Nothing changed.");
            return kExitFailure;
        }
        if (const auto refusal = editor->set(key, value)) {
            context.prompt().note(*refusal);
            return kExitFailure;
        }
    }
    // commitPage checks the page as a whole after all the single sets have passed.
    if (const auto refusal = editor->commitPage()) {
        context.prompt().note(*refusal);
        return kExitFailure;
    }
    // A fresh block from the current attributes receives the driver bytes, so the bytes the driver
    // does not own keep their values when the block is read back.
    SystemAttributesBlock block = app.GetSystemAttributes().Serialize();
    editor->writeBack(block.data());
    app.GetSystemAttributes().Deserialize(block);
    return saveInPlace(context, app) ? kExitOk : kExitFailure;
}

// This command checks the PLC interface itself instead of calling masterDriver. The defaults come
// through the plug-in loader, and its failure text names the missing driver.
int runDefaults(CliContext& context, const PlcOptions& options)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.file, app))
        return kExitFailure;
    if (!MasterHasPlcInterface(app)) {
        context.prompt().note("The QVR Master " + MasterDetails(app).mainName + " has no PLC interface.");
        return kExitFailure;
    }
    const PlcDriverLoader loader;
    if (!ApplyPlcDefaults(app, loader, context.prompt())) {
        context.prompt().note(NoPlcDriverText(app, loader));
        return kExitFailure;
    }
    std::printf("PLC defaults of %s applied\n", MasterPlcName(app).c_str());
    return saveInPlace(context, app) ? kExitOk : kExitFailure;
}

void addPlcCommands(CLI::App& app, CliContext& context)
{
    CLI::App* plc = CliContext::addCommand(app, "plc", "The PLC attributes of a project's master",
        "qvrctl plc show plant.qvr\nqvrctl plc set plant.qvr \"PLC Type: PLC I/O Rack #=3\"");
    // Exactly one of show, defaults or set must follow "plc".
    plc->require_subcommand(1);

    auto show = std::make_shared<PlcOptions>();
    CLI::App* showCommand = CliContext::addCommand(*plc, "show",
        "The driver-owned fields as the driver's dialog shows them", "qvrctl plc show plant.qvr --json");
    showCommand->add_option("FILE", show->file, "The project file")->required();
    showCommand->add_flag("--json", show->json, "Print the fields as one JSON document");
    context.setAction(showCommand, [&context, show] { return runShow(context, *show); });

    auto defaults = std::make_shared<PlcOptions>();
    CLI::App* defaultsCommand = CliContext::addCommand(
        *plc, "defaults", "Apply the master's PLC driver defaults and save", "qvrctl plc defaults plant.qvr");
    defaultsCommand->add_option("FILE", defaults->file, "The project file")->required();
    context.setAction(defaultsCommand, [&context, defaults] { return runDefaults(context, *defaults); });

    auto set = std::make_shared<PlcOptions>();
    CLI::App* setCommand
        = CliContext::addCommand(*plc, "set", "Change driver-owned fields with the dialog's rules and save",
            "qvrctl plc set plant.qvr \"PLC Type: PLC I/O Rack #=3\"");
    setCommand->add_option("FILE", set->file, "The project file")->required();
    // The option is required and binds a vector, so set needs at least one FIELD=VALUE.
    setCommand->add_option("FIELD=VALUE", set->assignments, "Fields as `qvrctl plc show` names them")
        ->required();
    context.setAction(setCommand, [&context, set] { return runSet(context, *set); });
}

const CommandGroup kPlcGroup(45, "plc", &addPlcCommands);

} // namespace

} // namespace qvr::cli
