// The single panel commands of qvrctl: status, clock get/set, datasets get/set, display,
// clear, warm-start (send-message and upload-driver are in PanelMessageCommands.cpp). This
// group also registers the global link options. Each command runs the core's panel command
// over the link the options name; the system's messages go to stderr, results to stdout;
// Ctrl-C aborts a running request.
#include "panelops/PanelCommands.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/LinkOptions.h"
#include "cli/PanelSession.h"
#include "interchange/Latin1.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qvr::cli {

namespace {

// The system's messages are on stderr already; --json also lists them on stdout.
int failure(CliContext& context, bool json)
{
    return json ? context.failJson() : kExitFailure;
}

nlohmann::json statusIdJson(const StatusId& id)
{
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [label, value] : statusIdFields(id))
        fields[label] = latin1ToUtf8(value);
    return {{"ok", true}, {"device_type", id.deviceType}, {"revision_code", id.revisionCode},
        {"eeprom_kib", id.eepromKiB}, {"largest_message", id.largestMessage},
        {"total_messages", id.totalMessages}, {"bytes_free", id.bytesFree},
        {"deleted_messages", id.deletedMessages}, {"interface_board_id", id.interfaceBoardId},
        {"interface_revision", id.interfaceRevision}, {"keypad_bits", id.keypadBits}, {"fields", fields}};
}

int runStatus(CliContext& context, bool json)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    const auto result = session.commands().readStatusId();
    if (!result.ok())
        return failure(context, json);
    if (json) {
        CliContext::printJson(statusIdJson(result.value));
        return kExitOk;
    }
    for (const auto& [label, value] : statusIdFields(result.value))
        std::printf("%s: %s\n", label.c_str(), latin1ToUtf8(value).c_str());
    return kExitOk;
}

std::string clockLine(const PanelClockReading& clock)
{
    return clock.timeText() + " " + clock.dateText() + (clock.hours24 ? " 24h" : " 12h");
}

int runClockGet(CliContext& context, bool json)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    const auto result = session.commands().readClock();
    if (!result.ok())
        return failure(context, json);
    const PanelClockReading& c = result.value;
    if (json)
        CliContext::printJson({{"ok", true}, {"time", c.timeText()}, {"date", c.dateText()},
            {"hours24", c.hours24}, {"pm", c.pm()}, {"text", clockLine(c)}});
    else
        std::printf("%s\n", clockLine(c).c_str());
    return kExitOk;
}

int runClockSet(CliContext& context, const std::vector<std::string>& timeWords, bool hours12)
{
    ClockTime time = ClockTime::localNow();
    if (!timeWords.empty()) {
        std::string text;
        for (const auto& word : timeWords)
            text += (text.empty() ? "" : " ") + word;
        const auto parsed = parseClockTime(text);
        if (!parsed)
            return CliContext::usageError("TIME must be YYYY-MM-DD HH:MM:SS, e.g. \"2024-05-01 13:45:00\"");
        time = *parsed;
    }
    const auto clock = clockForTime(time, !hours12);
    if (!clock)
        return CliContext::usageError("the panel clock holds the years 2000 to 2255 only");
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    return session.commands().setClock(*clock, true).ok() ? kExitOk : kExitFailure;
}

int runDatasetsGet(CliContext& context, bool json)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    const auto result = session.commands().readDatasets();
    if (!result.ok())
        return failure(context, json);
    const Datasets& v = result.value;
    if (json)
        CliContext::printJson({{"ok", true}, {"datasets", v}});
    else
        std::printf("%u %u %u %u\n", v[0], v[1], v[2], v[3]);
    return kExitOk;
}

Destinations destinations(bool master, bool slaves)
{
    // Without either option the master alone is meant.
    return {master || !slaves, slaves};
}

int runDatasetsSet(CliContext& context, const std::vector<uint32_t>& values, bool master, bool slaves)
{
    Datasets datasets {};
    for (std::size_t i = 0; i < datasets.size(); ++i) {
        if (values[i] > 0xFFFF)
            return CliContext::usageError("dataset values are 0 to 65535");
        datasets[i] = static_cast<uint16_t>(values[i]);
    }
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    return session.commands().writeDatasets(datasets, destinations(master, slaves)).ok() ? kExitOk
                                                                                         : kExitFailure;
}

int runDisplay(CliContext& context, const std::string& number, bool master, bool slaves)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    return session.commands().displayMessage(number, destinations(master, slaves)).ok() ? kExitOk
                                                                                        : kExitFailure;
}

template<typename Command> int runConfirmed(CliContext& context, Command command)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    return command(session.commands()).ok() ? kExitOk : kExitFailure;
}

void addStatus(CLI::App& app, CliContext& context)
{
    auto* status = CliContext::addCommand(app, "status", "The panel's identity (Status ID)");
    auto json = std::make_shared<bool>(false);
    status->add_flag("--json", *json, "One JSON document on stdout");
    context.setAction(status, [&context, json] { return runStatus(context, *json); });
}

void addClock(CLI::App& app, CliContext& context)
{
    auto* clock = CliContext::addCommand(app, "clock", "Read or set the panel clock");
    clock->require_subcommand(1);
    auto* get = CliContext::addCommand(*clock, "get", "HH:MM:SS MM/DD/YY and 24h or 12h");
    auto json = std::make_shared<bool>(false);
    get->add_flag("--json", *json, "One JSON document on stdout");
    context.setAction(get, [&context, json] { return runClockGet(context, *json); });

    auto* set = CliContext::addCommand(*clock, "set", "Set the clock (default: now, local time)");
    auto words = std::make_shared<std::vector<std::string>>();
    auto hours12 = std::make_shared<bool>(false);
    set->add_flag("--12h", *hours12, "Send the time in 12-hour format");
    set->add_option("TIME", *words, "YYYY-MM-DD HH:MM:SS")->expected(0, 2);
    context.setAction(set, [&context, words, hours12] { return runClockSet(context, *words, *hours12); });
}

void addDatasets(CLI::App& app, CliContext& context)
{
    auto* datasets = CliContext::addCommand(app, "datasets", "Read or write the four datasets");
    datasets->require_subcommand(1);
    auto* get = CliContext::addCommand(*datasets, "get", "The four values separated by one space");
    auto json = std::make_shared<bool>(false);
    get->add_flag("--json", *json, "One JSON document on stdout");
    context.setAction(get, [&context, json] { return runDatasetsGet(context, *json); });

    auto* set = CliContext::addCommand(*datasets, "set", "Write the four values");
    auto values = std::make_shared<std::vector<uint32_t>>();
    auto master = std::make_shared<bool>(false);
    auto slaves = std::make_shared<bool>(false);
    set->add_option("VALUES", *values, "A B C D (0-65535 each)")->expected(4)->required();
    set->add_flag("--master", *master, "Send to the master (the default)");
    set->add_flag("--slaves", *slaves, "Send to the slaves");
    context.setAction(set,
        [&context, values, master, slaves] { return runDatasetsSet(context, *values, *master, *slaves); });
}

void addDisplay(CLI::App& app, CliContext& context)
{
    auto* display = CliContext::addCommand(app, "display", "Show a stored message on the panel");
    auto number = std::make_shared<std::string>();
    auto master = std::make_shared<bool>(false);
    auto slaves = std::make_shared<bool>(false);
    display->add_option("N", *number, "Message number")->required();
    display->add_flag("--master", *master, "Show it on the master (the default)");
    display->add_flag("--slaves", *slaves, "Show it on the slaves");
    context.setAction(display,
        [&context, number, master, slaves] { return runDisplay(context, *number, *master, *slaves); });
}

void addPanelCommands(CLI::App& app, CliContext& context)
{
    addLinkOptions(app, linkOptions());
    addStatus(app, context);
    addClock(app, context);
    addDatasets(app, context);
    addDisplay(app, context);
    auto* clear = CliContext::addCommand(app, "clear", "Clear the panel's memory (asks first)");
    context.setAction(clear, [&context] {
        return runConfirmed(context, [](PanelCommands& c) { return c.clearMemoryCommand(); });
    });
    auto* warm = CliContext::addCommand(app, "warm-start", "Restart the panel (asks first)");
    context.setAction(warm,
        [&context] { return runConfirmed(context, [](PanelCommands& c) { return c.warmStartCommand(); }); });
}

const CommandGroup kPanelGroup(50, "panel", &addPanelCommands);

} // namespace

} // namespace qvr::cli
