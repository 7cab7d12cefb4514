/*
 * Resolves the link options into a configured PanelLink. Each value is taken from its option, then
 * its environment variable, then the stored settings, then a default. The function also attaches
 * trace output, the test timing override and --timeout. InterruptibleProgress turns SIGINT into a
 * polled cancel flag while it lives.
 */
#include "cli/LinkOptions.h"

#include "cli/DesktopSettingsFile.h"
#include "cli/SettingsKeys.h"
#include "cli/TerminalOutput.h"
#include "linkcomm/LinkEnums.h"
#include "linkcomm/LinkTrace.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qvr::cli {

namespace {

// Group 0, unit 1: the address used when neither an option, a variable nor the settings give one.
constexpr std::pair<uint8_t, uint16_t> kDefaultAddress {0, 1};

// Only plain digits are accepted, so signs and spaces are refused. The nine-digit limit keeps
// stoul within 32 bits, so it cannot overflow. "1001" with max 1000 gives nullopt.
std::optional<uint32_t> decimal(const std::string& text, uint32_t max)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value > max)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

// A link value as the option gives it, else as the environment gives it; empty when neither
// does (the settings, then the defaults, apply).
struct Given {
    std::string text;
    std::string source; // "--link" or "QVRCTL_LINK"
    bool fromOption = false;
    // An empty string counts as not given, so an empty option or variable falls through to the
    // next source.
    explicit operator bool() const { return !text.empty(); }
};

// The option always wins; an empty environment variable is treated as unset.
Given given(const std::string& option, const char* optionName, const char* variable)
{
    if (!option.empty())
        return {option, optionName, true};
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
        return {value, variable, false};
    return {};
}

// Returns false so callers can write `return usage(...)`.
bool usage(const std::string& text)
{
    CliContext::usageError(text);
    return false;
}

// Tests shrink the link's time-outs and pauses through the environment so that a time-out
// takes milliseconds; the program itself always runs with the panels' real timing.
void applyTimingOverride(PanelLink& link)
{
    const char* tick = std::getenv(kTickOverrideVariable);
    if (tick == nullptr)
        return;
    // Values must be 1 to 1000 milliseconds; a non-number or 0 leaves the real timing in place.
    const auto ms = decimal(tick, 1000);
    if (ms && *ms > 0)
        link.setLinkTiming(fastLinkTiming(*ms));
}

// --trace prints every frame, --verbose every exchange; on a terminal each retry is said as it
// happens, so a slow panel does not look like a hung program.
void installTraceHook(const LinkOptions& options, PanelLink& link)
{
    TerminalOutput& out = TerminalOutput::stderrOutput();
    // Retry lines are shown only on a terminal and never under --quiet.
    const bool retries = !options.quiet && out.isTerminal();
    if (!options.trace && !options.verbose && !retries)
        return;
    const auto start = std::chrono::steady_clock::now();
    // Trace wins over verbose, which wins over retry lines. When only retries are on, every other
    // event yields an empty line, which is skipped. Trace times are counted from when the hook was
    // installed.
    link.setTraceHook([start, trace = options.trace, verbose = options.verbose, &out](const TraceEvent& e) {
        const std::string line = trace             ? traceLine(e, start)
            : verbose                              ? exchangeLine(e)
            : e.direction == TraceDirection::Retry ? retryLine(e)
                                                   : "";
        if (!line.empty())
            out.line(line);
    });
}

// "5" or "2.5" seconds, 0.1 to 600, in milliseconds.
std::optional<uint32_t> replyTimeoutMs(const std::string& text)
{
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // The whole string must be the number, so "5s" fails. The negated range test also rejects NaN.
    // "2.5" gives 2500 and "0.1234" rounds to 123.
    if (text.empty() || end == nullptr || *end != '\0' || !(seconds >= 0.1 && seconds <= 600))
        return std::nullopt;
    return static_cast<uint32_t>(seconds * 1000 + 0.5);
}

// Written only by the SIGINT handler and read by cancelRequested.
volatile std::sig_atomic_t g_interrupted = 0;

// The first Ctrl-C only sets the flag. The second restores the default action and re-raises the
// signal, so the program terminates even if the search never polls the flag.
void onInterrupt(int)
{
    if (g_interrupted) {
        // A second Ctrl-C ends the program at once.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    g_interrupted = 1;
}

} // namespace

LinkOptions& linkOptions()
{
    // The single instance that the CLI11 bindings fill and linkOptionsFor copies from.
    static LinkOptions options;
    return options;
}

LinkOptions linkOptionsFor(CliContext& context)
{
    // A copy, so setting verbose and quiet does not change the shared options.
    LinkOptions options = linkOptions();
    options.verbose = context.options().verbose;
    options.quiet = context.options().quiet;
    return options;
}

void addLinkOptions(CLI::App& app, LinkOptions& o)
{
    const char* group = "Link options";
    app.add_option("--link", o.link,
           "tcp:HOST:PORT or serial:DEVICE[,baud=N][,parity=none|odd|even][,stop=1|2] "
           "(default: $QVRCTL_LINK, else the desktop program's Computer Interface settings, else serial COM1 "
           "at 9600 8N1)")
        ->group(group);
    app.add_option("--checksum", o.checksum,
           "none|crc|xor (default: $QVRCTL_CHECKSUM, else the project's, else the settings', else xor)")
        ->group(group);
    app.add_option("--address", o.address,
           "GROUP:UNIT of the panel (default: $QVRCTL_ADDRESS, else the settings', else 0:1)")
        ->group(group);
    app.add_option("--ethernet-pacing", o.ethernetPacing,
           "compatible (one connection per exchange, with the panel's pauses) or fast (one connection kept "
           "open, no pauses) (default: the settings', else compatible)")
        ->group(group);
    app.add_option("--timeout", o.timeout,
           "Wait at least this long for each reply, for a panel slower than the protocol's time-outs "
           "(0.1-600; default: the protocol's own, 0.1 to 3 s by request)")
        ->option_text("SECONDS")
        ->group(group);
    app.add_flag("--trace", o.trace, "Every frame on stderr: time, direction, hex, code, address")
        ->group(group);
    app.add_flag("--tape", o.tape, "Tape mode, where a command has one")->group(group);
}

bool configurePanelLink(const LinkOptions& options, PanelLink& link, const ISettingsStore* store,
    const CSystemAttributes* project, IUserPrompt& prompt)
{
    // Settings and pacing are reset first, so nothing from an earlier configuration survives.
    PanelLinkSettings& s = link.settings();
    s = PanelLinkSettings {};
    link.setEthernetPacing(EthernetPacing::Compatible);
    CSystemAttributes stored;
    if (store != nullptr) {
        link.loadSettings(*store, stored);
        loadComDevices(*store, link);
    }
    // A parsed target replaces the stored port and line settings.
    if (const Given target = given(options.link, "--link", kLinkVariable)) {
        std::string error;
        const auto parsed = parseLinkTarget(target.text, error);
        if (!parsed)
            return usage(target.fromOption ? error : target.source + "=\"" + target.text + "\": " + error);
        applyLinkTarget(*parsed, link);
    }
    // With no project and no store, the checksum is that of a default-constructed
    // CSystemAttributes.
    s.computerInterface.line.checksum = project != nullptr ? project->ciChecksum : stored.ciChecksum;
    if (const Given checksum = given(options.checksum, "--checksum", kChecksumVariable)) {
        const auto kind = parseChecksumKind(checksum.text);
        if (!kind)
            return usage(checksum.source + " must be none, crc or xor");
        s.computerInterface.line.checksum = *kind;
    }
    // When no address is given but the settings hold one, the address loaded from the store is
    // kept.
    if (const Given address = given(options.address, "--address", kAddressVariable)) {
        const auto parsed = parseGroupUnit(address.text);
        if (!parsed)
            return usage(address.source + " must be GROUP:UNIT, group 0-15 and unit 0-4095");
        link.setGroupAndUnit(parsed->first, parsed->second);
    } else if (store == nullptr || !settingsHoldAddress(*store)) {
        link.setGroupAndUnit(kDefaultAddress.first, kDefaultAddress.second);
    }
    // Pacing has no environment variable: option, else the stored or reset value.
    if (!options.ethernetPacing.empty()) {
        if (options.ethernetPacing != "compatible" && options.ethernetPacing != "fast")
            return usage("--ethernet-pacing must be compatible or fast");
        link.setEthernetPacing(
            options.ethernetPacing == "fast" ? EthernetPacing::Fast : EthernetPacing::Compatible);
    }
    installTraceHook(options, link);
    applyTimingOverride(link);
    // Applied after the tick override, starting from the current timing, so it changes only the
    // minimum reply wait.
    if (!options.timeout.empty()) {
        const auto ms = replyTimeoutMs(options.timeout);
        if (!ms)
            return usage("--timeout takes seconds from 0.1 to 600, e.g. --timeout 5");
        LinkTiming timing = link.comm().timing();
        timing.minReplyMs = *ms;
        link.setLinkTiming(timing);
    }
    // Only a pointer is kept, so the prompt must outlive the link's use.
    link.setPrompt(&prompt);
    return true;
}

std::unique_ptr<ISettingsStore> openDesktopSettings()
{
    return DesktopSettingsFile::open(DesktopSettingsFile::defaultPath());
}

// Keeps struct sigaction out of the header.
struct InterruptibleProgress::SavedHandler {
    struct sigaction previous { };
};

InterruptibleProgress::InterruptibleProgress(IProgressSink& terminal)
    : m_terminal(terminal)
    , m_saved(std::make_unique<SavedHandler>())
{
    // Cleared so that a Ctrl-C from an earlier request does not cancel this one.
    g_interrupted = 0;
    struct sigaction action { };
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // The previous handler is saved for the destructor to restore.
    sigaction(SIGINT, &action, &m_saved->previous);
}

InterruptibleProgress::~InterruptibleProgress()
{
    sigaction(SIGINT, &m_saved->previous, nullptr);
}

bool InterruptibleProgress::cancelRequested()
{
    // Cancelled by Ctrl-C or by the terminal sink's own request.
    return g_interrupted != 0 || m_terminal.cancelRequested();
}

} // namespace qvr::cli
