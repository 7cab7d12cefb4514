#pragma once
// The global link options of qvrctl (--link, --checksum, --address, --ethernet-pacing,
// --trace, --tape) and how they set up a panel link. The options are registered once, by the
// panel commands' group; every command that talks to a panel (the panel commands, transfer,
// read) reads them through linkOptions() and builds its link with configurePanelLink().
// [UI thread]
#include "cli/CliContext.h"
#include "document/SettingsStore.h"
#include "panelops/FrameTrace.h"
#include "panelops/LinkTargetSpec.h"
#include "panelops/PanelLink.h"
#include "project/ProgressSink.h"
#include "project/SystemAttributes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace qvr::cli {

// The options as typed (empty: not given).
struct LinkOptions {
    std::string link; // "tcp:HOST:PORT" or "serial:DEVICE[,baud=N][,parity=P][,stop=S]"
    std::string checksum; // "none", "crc" or "xor"
    std::string address; // "GROUP:UNIT"
    std::string ethernetPacing; // "compatible" or "fast"
    std::string timeout; // seconds to wait at least for each reply
    bool trace = false;
    bool tape = false;
    bool verbose = false; // the global --verbose: one line per exchange
    bool quiet = false; // the global --quiet: not even the retry lines on a terminal
};

// The one set of link options of this run.
LinkOptions& linkOptions();
// The link options with the global --verbose and --quiet of `context`.
LinkOptions linkOptionsFor(CliContext& context);
// Adds the options to the top-level app (accepted before and after the command).
void addLinkOptions(CLI::App& app, LinkOptions& options);

// The link words (tcp:/serial:, none|crc|xor, GROUP:UNIT) are read by panelops/LinkTargetSpec.h.
using qvr::LinkTarget;
using qvr::parseChecksumKind;
using qvr::parseGroupUnit;
using qvr::parseLinkTarget;

// The environment's link values, used where the option is not given and before the settings.
inline constexpr const char* kLinkVariable = "QVRCTL_LINK";
inline constexpr const char* kAddressVariable = "QVRCTL_ADDRESS";
inline constexpr const char* kChecksumVariable = "QVRCTL_CHECKSUM";

// For tests only: milliseconds per protocol tick, with every pause of the link dropped.
inline constexpr const char* kTickOverrideVariable = "QVRCTL_TICK_MS";

// Sets up `link` for this run. Each link value comes from the first of: its option
// (--link, --checksum, --address, --ethernet-pacing), its environment variable (QVRCTL_LINK,
// QVRCTL_CHECKSUM, QVRCTL_ADDRESS), the checksum kind of `project` (may be null; checksum
// only), the settings store (the desktop program's, when it has saved any; may be null), and
// the defaults (serial COM1 at 9600 8N1, XOR, address 0:1, compatible pacing). Then the trace,
// --timeout and `prompt`. Returns false after a usage message on stderr when an option or a
// variable is malformed.
bool configurePanelLink(const LinkOptions& options, PanelLink& link, const ISettingsStore* store,
    const CSystemAttributes* project, IUserPrompt& prompt);

// The terminal's bar (drawn only when stderr is a terminal), cancelled by Ctrl-C: while the
// object lives, SIGINT sets a flag instead of ending the program, so the running request is
// aborted and the link is left tidy. The previous handler comes back afterwards.
class InterruptibleProgress final : public IProgressSink {
public:
    explicit InterruptibleProgress(IProgressSink& terminal);
    ~InterruptibleProgress() override;
    InterruptibleProgress(const InterruptibleProgress&) = delete;
    InterruptibleProgress& operator=(const InterruptibleProgress&) = delete;

    void setRange(int minimum, int maximum) override { m_terminal.setRange(minimum, maximum); }
    void setValue(int value) override { m_terminal.setValue(value); }
    void setText(const std::string& text) override { m_terminal.setText(text); }
    bool cancelRequested() override;

private:
    IProgressSink& m_terminal;
    struct SavedHandler;
    std::unique_ptr<SavedHandler> m_saved;
};

// The desktop program's settings file (the "COM Settings" it saved, and `qvrctl settings set`);
// null when there is none. $XDG_CONFIG_HOME/QvrPro/1.0.conf (default ~/.config).
std::unique_ptr<ISettingsStore> openDesktopSettings();

} // namespace qvr::cli
