// The single panel commands of qvrctl: status, clock get/set, datasets get/set, display,
// clear, warm-start (send-message and upload-driver are in PanelMessageCommands.cpp). This
// group also registers the global link options. Each command runs the core's panel command
// over the link the options name; the system's messages go to stderr, results to stdout;
// Ctrl-C aborts a running request.
#include "panelops/PanelCommands.h"
#include "base/Latin1.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/LinkOptions.h"
#include "cli/PanelSession.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvr::cli {

namespace {

// The system's messages are on stderr already; --json also lists them on stdout.
int failure(CliContext& context, bool json)
{
    // Only the JSON path needs the context: it still emits a document on stdout, while the plain
    // path ends with the exit code alone.
    return json ? context.failJson() : kExitFailure;
}

// The numeric members keep their raw values. "fields" holds the same labelled texts that the plain
// output prints, converted from Latin-1 because a JSON string must be UTF-8.
nlohmann::json statusIdJson(const StatusId& id)
{
    nlohmann::json fields = nlohmann::json::object();
    // The fields go into an object keyed by label, so a label that appeared twice would keep only
    // its last value.
    for (const auto& [label, value] : statusIdFields(id))
        fields[label] = latin1ToUtf8(value);
    return {{"ok", true}, {"device_type", id.deviceType}, {"revision_code", id.revisionCode},
        {"eeprom_kib", id.eepromKiB}, {"largest_message", id.largestMessage},
        {"total_messages", id.totalMessages}, {"bytes_free", id.bytesFree},
        {"deleted_messages", id.deletedMessages}, {"interface_board_id", id.interfaceBoardId},
        {"interface_revision", id.interfaceRevision}, {"keypad_bits", id.keypadBits}, {"fields", fields}};
}

// There is no project here, so configure gets null and the checksum kind comes from --checksum or
// the saved settings.
int runStatus(CliContext& context, bool json)
{
    PanelSession session(context);
    // A false result means a link option was malformed and the usage message has already been
    // printed, so the exit code is the usage code rather than a failure.
    if (!session.configure(nullptr))
        return kExitUsage;
    const auto result = session.commands().readStatusId();
    if (!result.ok())
        return failure(context, json);
    if (json) {
        CliContext::printJson(statusIdJson(result.value));
        return kExitOk;
    }
    // The plain output prints one "Label: value" line per field, in the order statusIdFields gives
    // them.
    for (const auto& [label, value] : statusIdFields(result.value))
        std::printf("%s: %s\n", label.c_str(), latin1ToUtf8(value).c_str());
    return kExitOk;
}

// The 12-hour format adds AM or PM at the end, so that the first three words read the same in
// both formats.
std::string clockLine(const PanelClockReading& clock)
{
    // pm() is consulted only when hours24 is false, so a 24-hour reading always ends in " 24h".
    return clock.timeText() + " " + clock.dateText()
        + (clock.hours24 ? " 24h" : (clock.pm() ? " 12h PM" : " 12h AM"));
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
    // The JSON carries pm even for a 24-hour reading; "text" is the same line that the plain
    // output prints.
    if (json)
        CliContext::printJson({{"ok", true}, {"time", c.timeText()}, {"date", c.dateText()},
            {"hours24", c.hours24}, {"pm", c.pm()}, {"text", clockLine(c)}});
    else
        std::printf("%s\n", clockLine(c).c_str());
    return kExitOk;
}

// Everything about TIME is checked before the session opens, so a bad argument never touches the
// link.
int runClockSet(CliContext& context, const std::vector<std::string>& timeWords, bool hours12)
{
    ClockTime time = ClockTime::localNow();
    // With no words the computer's local time is used as it is.
    if (!timeWords.empty()) {
        std::string text;
        // Joining with single spaces makes "2031-07-04 13:05:30" given as one argument and the
        // same text given as two words produce one identical string.
        for (const auto& word : timeWords)
            text += (text.empty() ? "" : " ") + word;
        const auto parsed = parseClockTime(text);
        if (!parsed)
            return CliContext::usageError("TIME must be YYYY-MM-DD HH:MM:SS, e.g. \"2024-05-01 13:45:00\"");
        time = *parsed;
    }
    // The second argument is true for the 24-hour format. A time in 1999 yields nullopt and the
    // usage error below, before any link is set up.
    const auto clock = clockForTime(time, !hours12);
    if (!clock)
        return CliContext::usageError("the panel clock holds the years 2000 to 2255 only");
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    // This command has no --json, so the exit code is its only result on stdout's side.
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
    // "datasets" is serialized from the Datasets value; the plain form prints the four values in
    // order, separated by single spaces.
    if (json)
        CliContext::printJson({{"ok", true}, {"datasets", v}});
    else
        std::printf("%u %u %u %u\n", v[0], v[1], v[2], v[3]);
    return kExitOk;
}

// The four cases work out as: neither flag gives {true,false}, --slaves alone gives {false,true},
// --master alone gives {true,false}, and both flags give {true,true}.
Destinations destinations(bool master, bool slaves)
{
    // Without either option the master alone is meant.
    return {master || !slaves, slaves};
}

// A dataset value: 0-65535 in decimal.
std::optional<uint16_t> datasetValue(const std::string& text)
{
    // Capping the length at five digits keeps stoul from throwing on an empty or huge string.
    // Rejecting every non-digit also refuses signs and spaces that stoul would accept. For
    // example, "65536" passes this test and is refused below, while "070" is read as 70.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

// All four values are checked before the session opens. The error names the value by its position:
// i = 2 gives 'C'.
int runDatasetsSet(CliContext& context, const std::array<std::string, 4>& values, bool master, bool slaves)
{
    // The array starts zeroed, and every element is overwritten before it is used.
    Datasets datasets {};
    for (std::size_t i = 0; i < datasets.size(); ++i) {
        const auto value = datasetValue(values[i]);
        if (!value)
            return CliContext::usageError(std::string(1, static_cast<char>('A' + i)) + ": \"" + values[i]
                + "\" is not a dataset value 0-65535");
        datasets[i] = *value;
    }
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    return session.commands().writeDatasets(datasets, destinations(master, slaves)).ok() ? kExitOk
                                                                                         : kExitFailure;
}

// N stays text throughout. checkDisplayNumber judges it, and the same string, not a parsed number,
// is what displayMessage receives.
int runDisplay(CliContext& context, const std::string& number, bool master, bool slaves)
{
    const DisplayNumberCheck check = PanelCommands::checkDisplayNumber(number);
    if (!check.number)
        return CliContext::usageError(std::string(check.message) + ": \"" + number + "\" (0-65534)");
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    return session.commands().displayMessage(number, destinations(master, slaves)).ok() ? kExitOk
                                                                                        : kExitFailure;
}

// This wrapper asks nothing itself. It opens the session, runs the given panel command and maps
// the command's result to an exit code.
template<typename Command> int runConfirmed(CliContext& context, Command command)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    return command(session.commands()).ok() ? kExitOk : kExitFailure;
}

// The action runs after parsing, long after this function has returned. The flag therefore lives
// in a shared_ptr owned by the lambda, and the context is captured by reference, so it must
// outlive the parse.
void addStatus(CLI::App& app, CliContext& context)
{
    auto* status = CliContext::addCommand(app, "status",
        "Read the panel's identity (Status ID): one \"Label: value\" line per field, labelled as in the "
        "Status ID dialog.",
        "qvrctl --link tcp:192.168.1.50:10000 status");
    auto json = std::make_shared<bool>(false);
    status->add_flag("--json", *json, "Print one JSON document on stdout instead");
    context.setAction(status, [&context, json] { return runStatus(context, *json); });
}

void addClock(CLI::App& app, CliContext& context)
{
    auto* clock = CliContext::addCommand(app, "clock", "Read or set the panel's clock.",
        "qvrctl clock get\nqvrctl clock set \"2031-07-04 13:05:30\"");
    // CLI11 then requires exactly one of get or set; "clock" alone is a usage error.
    clock->require_subcommand(1);
    auto* get = CliContext::addCommand(*clock, "get",
        "Read the panel's clock: HH:MM:SS MM/DD/YY as the Time and Date dialog shows it, then 24h, or 12h "
        "followed by AM or PM.",
        "qvrctl clock get --json");
    auto json = std::make_shared<bool>(false);
    get->add_flag("--json", *json, "Print one JSON document on stdout instead");
    context.setAction(get, [&context, json] { return runClockGet(context, *json); });

    auto* set = CliContext::addCommand(*clock, "set",
        "Set the panel's clock to TIME, or to the computer's local time when TIME is not given.",
        "qvrctl clock set\nqvrctl clock set --12h \"2031-07-04 13:05:30\"");
    auto words = std::make_shared<std::vector<std::string>>();
    auto hours12 = std::make_shared<bool>(false);
    set->add_flag("--12h", *hours12, "Set the panel to the 12-hour format (default: 24-hour)");
    // expected(0, 2) allows no TIME (now), one quoted argument, or the date and the time as two
    // words; runClockSet joins them.
    set->add_option("TIME", *words, "YYYY-MM-DD HH:MM:SS, one argument or two (default: now)")
        ->expected(0, 2);
    context.setAction(set, [&context, words, hours12] { return runClockSet(context, *words, *hours12); });
}

void addDatasets(CLI::App& app, CliContext& context)
{
    auto* datasets = CliContext::addCommand(app, "datasets",
        "Read the master's four PLC datasets, or write them to the master or the slaves.",
        "qvrctl datasets get\nqvrctl datasets set 10 20 30 40 --slaves");
    // As with clock, exactly one of get or set must follow.
    datasets->require_subcommand(1);
    auto* get = CliContext::addCommand(*datasets, "get",
        "Read the master's four datasets and print them separated by one space.",
        "qvrctl datasets get --json");
    auto json = std::make_shared<bool>(false);
    get->add_flag("--json", *json, "Print one JSON document on stdout instead");
    context.setAction(get, [&context, json] { return runDatasetsGet(context, *json); });

    auto* set = CliContext::addCommand(*datasets, "set",
        "Write the four datasets A B C D (each 0-65535) to the master, the slaves, or both.",
        "qvrctl datasets set 10 20 30 40\nqvrctl datasets set 0 0 0 1 --master --slaves");
    auto values = std::make_shared<std::array<std::string, 4>>();
    auto master = std::make_shared<bool>(false);
    auto slaves = std::make_shared<bool>(false);
    // The positionals are named A to D by index and are all required, so "set" needs all four
    // values.
    for (std::size_t i = 0; i < values->size(); ++i)
        set->add_option(std::string(1, static_cast<char>('A' + i)), (*values)[i], "Dataset value 0-65535")
            ->required();
    set->add_flag("--master", *master, "Write them to the master (the default without --slaves)");
    set->add_flag("--slaves", *slaves, "Write them to the slaves");
    context.setAction(set,
        [&context, values, master, slaves] { return runDatasetsSet(context, *values, *master, *slaves); });
}

void addDisplay(CLI::App& app, CliContext& context)
{
    auto* display = CliContext::addCommand(app, "display",
        "Show message N, stored on the panel, on the master, the slaves, or both.",
        "qvrctl display 12\nqvrctl display 12 --slaves");
    // N is bound as a string so that CLI11 does no numeric conversion; all range checking and its
    // message happen in runDisplay.
    auto number = std::make_shared<std::string>();
    auto master = std::make_shared<bool>(false);
    auto slaves = std::make_shared<bool>(false);
    display->add_option("N", *number, "Message number 0-65534")->required();
    display->add_flag("--master", *master, "Show it on the master (the default without --slaves)");
    display->add_flag("--slaves", *slaves, "Show it on the slaves");
    context.setAction(display,
        [&context, number, master, slaves] { return runDisplay(context, *number, *master, *slaves); });
}

// The link options are added to the root app, so they are written before the command name, as in
// "qvrctl --link ... status". PanelSession reads them later through the context.
void addPanelCommands(CLI::App& app, CliContext& context)
{
    addLinkOptions(app, linkOptions());
    addStatus(app, context);
    addClock(app, context);
    addDatasets(app, context);
    addDisplay(app, context);
    auto* clear = CliContext::addCommand(app, "clear",
        "Clear the panel's memory: every message on the panel is lost. Asks first; --yes answers.",
        "qvrctl --yes clear");
    // Both clear and warm-start have no options of their own; --yes is global.
    context.setAction(clear, [&context] {
        return runConfirmed(context, [](PanelCommands& c) { return c.clearMemoryCommand(); });
    });
    auto* warm = CliContext::addCommand(app, "warm-start",
        "Restart the panel (a warm start). Asks whether the panel is in Display Mode first; --yes answers.",
        "qvrctl --yes warm-start");
    context.setAction(warm,
        [&context] { return runConfirmed(context, [](PanelCommands& c) { return c.warmStartCommand(); }); });
}

const CommandGroup kPanelGroup(50, "panel", &addPanelCommands);

} // namespace

} // namespace qvr::cli
