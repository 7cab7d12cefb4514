#include "cli/LinkOptions.h"

#include "cli/DesktopSettingsFile.h"
#include "cli/SettingsKeys.h"
#include "cli/TerminalOutput.h"
#include "linkcomm/HostResolver.h"
#include "linkcomm/LinkEnums.h"
#include "linkcomm/LinkTrace.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace qvr::cli {

namespace {

constexpr uint32_t kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
constexpr std::pair<uint8_t, uint16_t> kDefaultAddress {0, 1};

std::optional<uint32_t> decimal(const std::string& text, uint32_t max)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value > max)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::optional<LinkTarget> parseTcp(const std::string& rest, std::string& error)
{
    const auto colon = rest.rfind(':');
    const auto port = colon == std::string::npos ? std::nullopt : decimal(rest.substr(colon + 1), 65535);
    if (colon == std::string::npos || colon == 0 || !port || *port == 0) {
        error = "--link tcp:HOST:PORT needs a host and a port 1-65535";
        return std::nullopt;
    }
    LinkTarget target;
    target.tcp = true;
    target.host = unbracketedHost(rest.substr(0, colon));
    target.port = static_cast<uint16_t>(*port);
    return target;
}

bool parseSerialSetting(const std::string& setting, LinkTarget& target)
{
    const auto equals = setting.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string key = setting.substr(0, equals);
    const std::string value = setting.substr(equals + 1);
    if (key == "baud") {
        const auto rate = decimal(value, 1000000);
        for (int32_t i = 0; rate && i < static_cast<int32_t>(std::size(kBaudRates)); ++i)
            if (kBaudRates[i] == *rate)
                target.baud = i;
        return target.baud.has_value();
    }
    if (key == "parity") {
        const std::pair<const char*, int32_t> names[]
            = {{"none", PARITY_ENUM_NONE}, {"odd", PARITY_ENUM_ODD}, {"even", PARITY_ENUM_EVEN}};
        for (const auto& [name, index] : names)
            if (value == name)
                target.parity = index;
        return target.parity.has_value();
    }
    if (key == "stop" && (value == "1" || value == "2")) {
        target.stop = value == "1" ? STOP_ENUM_ONE : STOP_ENUM_TWO;
        return true;
    }
    return false;
}

std::optional<LinkTarget> parseSerial(const std::string& rest, std::string& error)
{
    const std::vector<std::string> parts = split(rest, ',');
    LinkTarget target;
    if (parts.empty() || parts[0].empty()) {
        error = "--link serial:DEVICE needs a device path";
        return std::nullopt;
    }
    target.device = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!parseSerialSetting(parts[i], target)) {
            error = "--link serial: \"" + parts[i]
                + "\" is not one of baud=300...38400, parity=none|odd|even, stop=1|2";
            return std::nullopt;
        }
    }
    return target;
}

void applyTarget(const LinkTarget& target, PanelLink& link)
{
    PanelLinkSettings& s = link.settings();
    if (target.tcp) {
        s.computerInterface.port = kLinkPortEthernet;
        s.ethernet.addressText = target.host;
        s.ethernet.tcpPort = target.port;
        s.ethernet.inUse = true;
    } else {
        s.computerInterface.port = kLinkPortCom1;
        link.setComPortDevice(kLinkPortCom1, target.device);
        LinkLineRecord& line = s.computerInterface.line;
        line.baud = target.baud.value_or(line.baud);
        line.parity = target.parity.value_or(line.parity);
        line.stop = target.stop.value_or(line.stop);
    }
    // Tape mode goes to the same place, at the same speed.
    s.tape.port = s.computerInterface.port;
    s.tape.line.baud = s.computerInterface.line.baud;
}

// A link value as the option gives it, else as the environment gives it; empty when neither
// does (the settings, then the defaults, apply).
struct Given {
    std::string text;
    std::string source; // "--link" or "QVRCTL_LINK"
    bool fromOption = false;
    explicit operator bool() const { return !text.empty(); }
};

Given given(const std::string& option, const char* optionName, const char* variable)
{
    if (!option.empty())
        return {option, optionName, true};
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
        return {value, variable, false};
    return {};
}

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
    const auto ms = decimal(tick, 1000);
    if (ms && *ms > 0)
        link.setLinkTiming(fastLinkTiming(*ms));
}

// --trace prints every frame, --verbose every exchange; on a terminal each retry is said as it
// happens, so a slow panel does not look like a hung program.
void installTraceHook(const LinkOptions& options, PanelLink& link)
{
    TerminalOutput& out = TerminalOutput::stderrOutput();
    const bool retries = !options.quiet && out.isTerminal();
    if (!options.trace && !options.verbose && !retries)
        return;
    const auto start = std::chrono::steady_clock::now();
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
    if (text.empty() || end == nullptr || *end != '\0' || !(seconds >= 0.1 && seconds <= 600))
        return std::nullopt;
    return static_cast<uint32_t>(seconds * 1000 + 0.5);
}

volatile std::sig_atomic_t g_interrupted = 0;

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
    static LinkOptions options;
    return options;
}

LinkOptions linkOptionsFor(CliContext& context)
{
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

std::optional<LinkTarget> parseLinkTarget(const std::string& text, std::string& error)
{
    if (text.rfind("tcp:", 0) == 0)
        return parseTcp(text.substr(4), error);
    if (text.rfind("serial:", 0) == 0)
        return parseSerial(text.substr(7), error);
    error = "--link must be tcp:HOST:PORT or serial:DEVICE[,baud=N][,parity=P][,stop=S]";
    return std::nullopt;
}

std::optional<CHECKSUM_TYPE> parseChecksumKind(const std::string& text)
{
    if (text == "none")
        return CHECKSUM_NONE;
    if (text == "crc")
        return CHECKSUM_CRC;
    if (text == "xor")
        return CHECKSUM_XOR;
    return std::nullopt;
}

std::optional<std::pair<uint8_t, uint16_t>> parseGroupUnit(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const auto group = decimal(text.substr(0, colon), 15);
    const auto unit = decimal(text.substr(colon + 1), 4095);
    if (!group || !unit)
        return std::nullopt;
    return std::make_pair(static_cast<uint8_t>(*group), static_cast<uint16_t>(*unit));
}

bool configurePanelLink(const LinkOptions& options, PanelLink& link, const ISettingsStore* store,
    const CSystemAttributes* project, IUserPrompt& prompt)
{
    PanelLinkSettings& s = link.settings();
    s = PanelLinkSettings {};
    link.setEthernetPacing(EthernetPacing::Compatible);
    CSystemAttributes stored;
    if (store != nullptr) {
        link.loadSettings(*store, stored);
        loadComDevices(*store, link);
    }
    if (const Given target = given(options.link, "--link", kLinkVariable)) {
        std::string error;
        const auto parsed = parseLinkTarget(target.text, error);
        if (!parsed)
            return usage(target.fromOption ? error : target.source + "=\"" + target.text + "\": " + error);
        applyTarget(*parsed, link);
    }
    s.computerInterface.line.checksum = project != nullptr ? project->ciChecksum : stored.ciChecksum;
    if (const Given checksum = given(options.checksum, "--checksum", kChecksumVariable)) {
        const auto kind = parseChecksumKind(checksum.text);
        if (!kind)
            return usage(checksum.source + " must be none, crc or xor");
        s.computerInterface.line.checksum = *kind;
    }
    if (const Given address = given(options.address, "--address", kAddressVariable)) {
        const auto parsed = parseGroupUnit(address.text);
        if (!parsed)
            return usage(address.source + " must be GROUP:UNIT, group 0-15 and unit 0-4095");
        link.setGroupAndUnit(parsed->first, parsed->second);
    } else if (store == nullptr || !settingsHoldAddress(*store)) {
        link.setGroupAndUnit(kDefaultAddress.first, kDefaultAddress.second);
    }
    if (!options.ethernetPacing.empty()) {
        if (options.ethernetPacing != "compatible" && options.ethernetPacing != "fast")
            return usage("--ethernet-pacing must be compatible or fast");
        link.setEthernetPacing(
            options.ethernetPacing == "fast" ? EthernetPacing::Fast : EthernetPacing::Compatible);
    }
    installTraceHook(options, link);
    applyTimingOverride(link);
    if (!options.timeout.empty()) {
        const auto ms = replyTimeoutMs(options.timeout);
        if (!ms)
            return usage("--timeout takes seconds from 0.1 to 600, e.g. --timeout 5");
        LinkTiming timing = link.comm().timing();
        timing.minReplyMs = *ms;
        link.setLinkTiming(timing);
    }
    link.setPrompt(&prompt);
    return true;
}

std::unique_ptr<ISettingsStore> openDesktopSettings()
{
    return DesktopSettingsFile::open(DesktopSettingsFile::defaultPath());
}

struct InterruptibleProgress::SavedHandler {
    struct sigaction previous { };
};

InterruptibleProgress::InterruptibleProgress(IProgressSink& terminal)
    : m_terminal(terminal)
    , m_saved(std::make_unique<SavedHandler>())
{
    g_interrupted = 0;
    struct sigaction action { };
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_saved->previous);
}

InterruptibleProgress::~InterruptibleProgress()
{
    sigaction(SIGINT, &m_saved->previous, nullptr);
}

bool InterruptibleProgress::cancelRequested()
{
    return g_interrupted != 0 || m_terminal.cancelRequested();
}

} // namespace qvr::cli
