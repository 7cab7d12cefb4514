// `settings show` and `settings set`: the link settings that QVRPro keeps for the user, which
// qvrctl uses where no option and no QVRCTL_* variable gives a value.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/DesktopSettingsFile.h"
#include "cli/SettingsKeys.h"
#include "cli/StandardOutput.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace qvr::cli {

namespace {

// CLI11 fills these options while parsing. `show` reads only json and `set` reads only
// assignments, and each subcommand has its own instance.
struct SettingsOptions {
    bool json = false;
    std::vector<std::string> assignments;
};

// Strings are printed bare, so the port prints as ethernet, not "ethernet". Numbers and every
// other value go through dump.
std::string shownValue(const nlohmann::ordered_json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

int runShow(CliContext& context, const SettingsOptions& options)
{
    const DesktopSettingsFile file(DesktopSettingsFile::defaultPath());
    // ordered_json keeps the insertion order of settingValues, so the JSON and the text both list
    // the keys in that order.
    const nlohmann::ordered_json values = settingValues(file);
    if (options.json) {
        CliContext::printJson(
            {{"ok", true}, {"file", file.path().string()}, {"saved", file.exists()}, {"settings", values}});
        return kExitOk;
    }
    // This is only a note on stderr: the values are still printed and the exit code stays success.
    if (!file.exists())
        context.prompt().note(
            "No settings are saved in " + file.path().string() + " yet: these are the defaults.");
    std::string text;
    // Each line is KEY=VALUE, e.g. ethernet.port=10000 or ci.port=com1, and the whole text goes to
    // stdout in one write.
    for (const auto& [key, value] : values.items())
        text += key + "=" + shownValue(value) + "\n";
    standardOutput().write(text);
    return kExitOk;
}

int runSet(CliContext& context, const SettingsOptions& options)
{
    // Every assignment is checked before anything is written, so a bad one changes nothing.
    MemorySettingsStore trial;
    // A non-empty string is a refusal. The first refusal ends the command as a usage error, before
    // the settings file is even opened.
    for (const std::string& assignment : options.assignments) {
        if (const std::string refusal = applySetting(trial, assignment); !refusal.empty())
            return CliContext::usageError(refusal);
    }
    DesktopSettingsFile file(DesktopSettingsFile::defaultPath());
    // The results are ignored because these same assignments already passed on the trial store.
    for (const std::string& assignment : options.assignments)
        applySetting(file, assignment);
    // This runs after every assignment so the derived values follow the final port choices,
    // whatever order the words came in.
    finishSettings(file);
    // An empty string from save means success. Any other string is the reason, shown under the
    // error line.
    if (const std::string problem = file.save(); !problem.empty()) {
        context.prompt().Error("The settings were not saved.\n" + problem);
        return kExitFailure;
    }
    context.prompt().note("Settings saved in " + file.path().string());
    return kExitOk;
}

// The help is built from settingKeys, so it lists the keys in table order with the same wording of
// values that applySetting uses in its refusals.
std::string keysHelp()
{
    std::string text = "Keys:";
    for (const SettingKey& key : settingKeys())
        text += "\n  " + std::string(key.name) + ": " + key.values + " (" + key.meaning + ")";
    return text;
}

void addSettingsCommands(CLI::App& app, CliContext& context)
{
    CLI::App* settings = CliContext::addCommand(app, "settings",
        "Show or change the link settings that QVRPro keeps for you (its Communication Setup) in "
        "$XDG_CONFIG_HOME/QvrPro/1.0.conf (default ~/.config). The panel commands use them where no "
        "option and no QVRCTL_LINK, QVRCTL_ADDRESS or QVRCTL_CHECKSUM variable gives a value.",
        "qvrctl settings show\nqvrctl settings set ci.port=ethernet ethernet.address=192.168.10.20 "
        "ethernet.port=10000");
    // Exactly one of show or set must follow, so `qvrctl settings` alone is a usage error.
    settings->require_subcommand(1);

    // The options are held by a shared_ptr so the lambda below keeps them alive after this
    // function returns, until CLI11 parses into them.
    auto show = std::make_shared<SettingsOptions>();
    CLI::App* showCommand = CliContext::addCommand(*settings, "show",
        "Print every setting as KEY=VALUE, as QVRPro and qvrctl use it (the defaults where none is saved).",
        "qvrctl settings show --json");
    showCommand->add_flag("--json", show->json, "Print the settings as one JSON document");
    context.setAction(showCommand, [&context, show] { return runShow(context, *show); });

    auto set = std::make_shared<SettingsOptions>();
    CLI::App* setCommand = CliContext::addCommand(*settings, "set",
        "Change settings, keeping every other value of the file as it is. All or nothing: a key or "
        "value that is not valid changes nothing. Change them while QVRPro is closed: the window "
        "saves its own values when it closes.\n\n"
            + keysHelp(),
        "qvrctl settings set ci.port=com1 com1.device=/dev/ttyUSB0 ci.baud=9600 ci.checksum=crc");
    // Takes one or more KEY=VALUE words. CLI11 does not check them; runSet does.
    setCommand->add_option("KEY=VALUE", set->assignments, "The settings to change")->required();
    context.setAction(setCommand, [&context, set] { return runSet(context, *set); });
}

const CommandGroup kSettingsGroup(80, "settings", &addSettingsCommands);

} // namespace

} // namespace qvr::cli
