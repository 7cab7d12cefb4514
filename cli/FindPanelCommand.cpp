// `find-panel`: the core's panel search over the link the options name, one line per working
// combination as it is confirmed, and with --save the first one kept as the Computer Interface
// settings (as `settings set` keeps them). Ctrl-C ends the search at once.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/DesktopSettingsFile.h"
#include "cli/LinkOptions.h"
#include "cli/SettingsKeys.h"
#include "panelops/PanelSearch.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace qvr::cli {

namespace {

// Filled by the --save and --json flags when the command line is parsed, then read by the
// command's action; it is held through a shared pointer so it outlives the registration function.
struct FindOptions {
    bool save = false;
    bool json = false;
};

// Tests shrink the search's waits (milliseconds for a panel to start its reply); the program
// itself always waits as long as a panel needs.
constexpr const char* kSearchWaitVariable = "QVRCTL_SEARCH_WAIT_MS";

// Returns the default timing unless the variable is set and parses to a positive number. In that
// case the first-byte wait becomes that many milliseconds and the Ethernet pause is dropped.
// strtol stops at the first non-digit, so "250ms" gives 250, while "abc" or "0" give 0 and are
// ignored.
PanelSearchTiming searchTiming()
{
    PanelSearchTiming timing;
    if (const char* wait = std::getenv(kSearchWaitVariable)) {
        const long ms = std::strtol(wait, nullptr, 10);
        if (ms > 0) {
            timing.probe.firstByte = std::chrono::milliseconds(ms);
            timing.ethernetPause = std::chrono::milliseconds(0);
        }
    }
    return timing;
}

// The search's starting point: the link, line, checksum kind, pacing and address that the
// options, the QVRCTL_* variables and the saved settings give, as for every panel command.
bool buildPlan(CliContext& context, PanelLink& link, PanelSearchPlan& plan)
{
    // The store is null when no settings file exists, and configurePanelLink then uses the
    // defaults in its place.
    const std::unique_ptr<ISettingsStore> store = openDesktopSettings();
    const LinkOptions options = linkOptionsFor(context);
    // False means a usage message has already been printed, and the caller turns it into
    // kExitUsage.
    if (!configurePanelLink(options, link, store.get(), nullptr, context.prompt()))
        return false;
    const PanelLinkSettings& s = link.settings();
    // The plan is TCP only when the configured port is the Ethernet one; otherwise the device of
    // the chosen COM port is searched.
    plan.tcp = s.computerInterface.port == kLinkPortEthernet;
    plan.device = link.comPortDevice(s.computerInterface.port);
    plan.host = s.ethernet.addressText;
    plan.tcpPort = s.ethernet.tcpPort;
    plan.line = s.computerInterface.line;
    plan.pacing = link.ethernetPacing();
    // configuredAddress is always filled, but plan.address is set only when --address or a
    // non-empty QVRCTL_ADDRESS gave one. A saved or default address therefore reaches the search
    // only as the configured one, which is asked before every panel.
    plan.configuredAddress = link.panelAddress();
    const char* addressVariable = std::getenv(kAddressVariable);
    if (!options.address.empty() || (addressVariable != nullptr && *addressVariable != '\0'))
        plan.address = link.panelAddress();
    return true;
}

// The COM port whose device the search used (COM1 standing for it when none does).
int comPortOf(const PanelLink& link, const std::string& device)
{
    // The first of COM1 to COM4 whose device string equals the searched one wins, so duplicates
    // resolve to the lowest port.
    for (uint8_t port = kLinkPortCom1; port <= kLinkPortCom4; ++port)
        if (link.comPortDevice(port) == device)
            return port;
    // Reached when the device came from --link or the environment and matches none of the stored
    // COM devices.
    return kLinkPortCom1;
}

// Builds the key=value words that `settings set` takes. Address and checksum always come first,
// followed by the TCP or the serial keys. For example, a serial find on /dev/ttyUSB0 stored as
// COM2 at 9600 gives ci.port=com2, com2.device=/dev/ttyUSB0, ci.baud=9600, a parity word and
// ci.stop-bits=1 or 2.
std::vector<std::string> settingAssignments(const FoundPanel& found, const PanelLink& link)
{
    std::vector<std::string> out {
        "address=" + addressWords(found.address), "ci.checksum=" + checksumName(found.line.checksum)};
    if (found.tcp) {
        out.insert(out.end(),
            {"ci.port=ethernet", "ethernet.address=" + found.host,
                "ethernet.port=" + std::to_string(found.tcpPort),
                std::string("ethernet.pacing=")
                    + (found.pacing == EthernetPacing::Fast ? "fast" : "compatible")});
        return out;
    }
    const std::string com = "com" + std::to_string(comPortOf(link, found.device));
    out.insert(out.end(),
        {"ci.port=" + com, com + ".device=" + found.device,
            "ci.baud=" + std::to_string(GetBaudRateFromBaudEnum(found.line.baud)),
            "ci.parity=" + parityWord(found.line.parity),
            found.line.stop != 0 ? "ci.stop-bits=2" : "ci.stop-bits=1"});
    return out;
}

// Keeps the first combination found as `settings set` would; "" or why it was not kept.
std::string saveFound(const FoundPanel& found, const PanelLink& link, TerminalPrompt& prompt)
{
    // Every assignment is first tried on an in-memory store, so a refused value returns before the
    // settings file is touched and it is never left half-written.
    const std::vector<std::string> assignments = settingAssignments(found, link);
    MemorySettingsStore trial;
    for (const std::string& assignment : assignments)
        if (const std::string refusal = applySetting(trial, assignment); !refusal.empty())
            return "The settings were not saved: " + refusal;
    DesktopSettingsFile file(DesktopSettingsFile::defaultPath());
    for (const std::string& assignment : assignments)
        applySetting(file, assignment);
    // Called after all assignments and before the save, so it sees the complete new settings.
    finishSettings(file);
    if (const std::string problem = file.save(); !problem.empty())
        return "The settings were not saved.\n" + problem;
    // The note is given only when the file was written; each failure returns its message instead.
    prompt.note("Settings saved in " + file.path().string());
    return {};
}

// ordered_json keeps insertion order, so every entry starts with "link", then gives either pacing
// (TCP) or baud, parity and stop bits (serial), then checksum, address and identity.
nlohmann::ordered_json foundJson(const FoundPanel& f)
{
    nlohmann::ordered_json j {{"link", foundLinkText(f)}};
    if (f.tcp) {
        j["pacing"] = f.pacing == EthernetPacing::Fast ? "fast" : "compatible";
    } else {
        j["baud"] = GetBaudRateFromBaudEnum(f.line.baud);
        j["parity"] = parityWord(f.line.parity);
        j["stop_bits"] = f.line.stop != 0 ? 2 : 1;
    }
    const StatusIdTexts texts = statusIdTexts(f.identity);
    j["checksum"] = checksumName(f.line.checksum);
    j["address"] = addressWords(f.address);
    j["identity"] = {{"model", texts.deviceType}, {"device_type", f.identity.deviceType},
        {"memory_kib", f.identity.eepromKiB}, {"revision", texts.revisionCode},
        {"text", identityText(f.identity)}};
    return j;
}

// NotFound breaks to the final return, which also covers any value outside the four listed.
const char* endWord(PanelSearchResult::End end)
{
    switch (end) {
    case PanelSearchResult::End::Found:
        return "found";
    case PanelSearchResult::End::Cancelled:
        return "cancelled";
    case PanelSearchResult::End::Failed:
        return "failed";
    case PanelSearchResult::End::NotFound:
        break;
    }
    return "not found";
}

// Builds the plan, runs the search under a Ctrl-C handler, optionally saves the first find,
// reports errors, and prints the JSON document when asked. The exit code depends only on whether
// something was found and saved.
int runFindPanel(CliContext& context, const FindOptions& options)
{
    PanelLink link;
    PanelSearchPlan plan;
    if (!buildPlan(context, link, plan))
        return kExitUsage;
    // While this object lives, SIGINT sets a flag the search polls instead of killing the program;
    // the previous handler returns when the function ends.
    InterruptibleProgress progress(context.progress());
    const PanelSearchResult result = findPanel(
        plan, progress,
        [&options](const FoundPanel& found) {
            if (!options.json) {
                std::printf("%s\n", describeFoundPanel(found).c_str());
                std::fflush(stdout);
            }
        },
        searchTiming());
    std::string saveProblem;
    // Only the first combination is saved, and it is saved even when the search was cancelled
    // after finding it.
    if (options.save && !result.found.empty())
        saveProblem = saveFound(result.found.front(), link, context.prompt());
    // Cancellation takes precedence: a cancelled search with finds reports only "cancelled" yet
    // can still exit 0. The "no panel" message names the target as tcp:HOST:PORT or serial:DEVICE.
    if (result.end == PanelSearchResult::End::Cancelled)
        context.prompt().Error("The search was cancelled.");
    else if (result.found.empty())
        context.prompt().Error("No panel answered on "
            + (plan.tcp ? "tcp:" + plan.host + ":" + std::to_string(plan.tcpPort) : "serial:" + plan.device)
            + ".\n" + result.detail);
    if (!saveProblem.empty())
        context.prompt().Error(saveProblem);
    // True only with at least one find and no save problem; a failed --save turns a successful
    // search into exit 1.
    const bool ok = !result.found.empty() && saveProblem.empty();
    if (options.json) {
        nlohmann::ordered_json found = nlohmann::ordered_json::array();
        for (const FoundPanel& f : result.found)
            found.push_back(foundJson(f));
        nlohmann::ordered_json errors = nlohmann::ordered_json::array();
        // The JSON errors are the messages the prompt has recorded.
        for (const std::string& message : context.prompt().messages())
            errors.push_back(message);
        CliContext::printJson(
            {{"ok", ok}, {"result", endWord(result.end)}, {"found", found}, {"errors", errors}});
    }
    return ok ? kExitOk : kExitFailure;
}

void addFindPanelCommand(CLI::App& app, CliContext& context)
{
    // Shared so that the flag bindings and the action lambda both refer to the same options after
    // this function returns.
    auto options = std::make_shared<FindOptions>();
    CLI::App* command = CliContext::addCommand(app, "find-panel",
        "Find a panel whose link settings are not known: on a serial port every baud rate the "
        "Communication Setup offers (300-9600) with parity none, odd and even and 1 or 2 stop bits, on "
        "a TCP link both pacings, each with the three checksum kinds. Without --address it asks the "
        "configured address, then every panel (0:0 and unit 0 of each group) and confirms the address "
        "that answered. Prints one line per working combination with the panel's identity; exit 0 when "
        "one was found, 1 when none. The port is locked for the whole search; Ctrl-C stops it.",
        "qvrctl --link serial:/dev/ttyUSB0 find-panel --save\nqvrctl --link tcp:192.168.1.50:10000 "
        "find-panel --json");
    command->add_flag("--save", options->save,
        "Keep the first combination found as the Computer Interface settings (as 'qvrctl settings set' "
        "does)");
    command->add_flag("--json", options->json, "Print one JSON document on stdout instead");
    // The context is captured by reference, so it must outlive the parsed app.
    context.setAction(command, [&context, options] { return runFindPanel(context, *options); });
}

// A namespace-scope object, so the command is registered during static initialisation.
const CommandGroup kFindPanelGroup(52, "find-panel", &addFindPanelCommand);

} // namespace

} // namespace qvr::cli
