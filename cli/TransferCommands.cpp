// `qvrctl transfer FILE.qvr [--backup OUT.qvr] [--verify]` and `qvrctl read OUT.qvr [--partial]`: a whole
// project to the master panel and back, over the link the global options name (--tape for the
// panel's tape modes). The dialogs' status lines and step marks go to stderr as lines (on a
// terminal the bar shows the status line instead); Ctrl-C cancels the running request.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/LinkOptions.h"
#include "cli/ProjectFiles.h"
#include "cli/TerminalOutput.h"
#include "document/ProjectFileNames.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferToPanel.h"
#include "panelops/TransferWithBackup.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>

namespace qvr::cli {

namespace {

// The status line as lines on stderr when no bar can show it; the bar and Cancel pass through.
// In a log, a status line that only counts on ("Sending Message ...2 of 5003") is printed once
// per tenth of the bar at most. A status line that only repeats the message just shown (the
// dialogs show both, sometimes in two spellings) is not printed again: each failure is said once.
class StatusLines final : public IProgressSink {
public:
    StatusLines(IProgressSink& bar, const TerminalPrompt& prompt, bool quiet)
        : m_bar(bar)
        , m_prompt(prompt)
        , m_asLines(!TerminalOutput::stderrOutput().isTerminal())
        , m_quiet(quiet)
    {
    }
    void setRange(int minimum, int maximum) override
    {
        m_minimum = minimum;
        m_maximum = maximum;
        m_value = minimum;
        m_printedPercent.reset(); // a new phase: its first status line is printed
        m_bar.setRange(minimum, maximum);
    }
    void setValue(int value) override
    {
        m_value = value;
        m_bar.setValue(value);
    }
    void setText(const std::string& text) override
    {
        if (m_asLines && !m_quiet && !text.empty() && text != m_last && !repeatsLastMessage(text)
            && dueForALine(text)) {
            m_printedPercent = percent();
            m_printedCounter = counterOf(text);
            line(text);
        }
        m_last = text;
        m_bar.setText(text);
    }
    bool cancelRequested() override { return m_bar.cancelRequested(); }

    void line(const std::string& text) const
    {
        if (!m_quiet)
            TerminalOutput::stderrOutput().line(text);
    }

private:
    int percent() const
    {
        const long long span = m_maximum > m_minimum ? m_maximum - m_minimum : 1;
        return static_cast<int>(std::clamp<long long>(m_value - m_minimum, 0, span) * 100 / span);
    }
    // "Sending Message ..." of "Sending Message ...2 of 5003": what stays while the count goes on.
    static std::string counterOf(const std::string& text)
    {
        const auto digit = text.find_first_of("0123456789");
        return digit == std::string::npos ? std::string() : text.substr(0, digit);
    }
    // A new kind of status line is printed; one that only counts on when the phase is new, the
    // bar went back, or a tenth has passed since the last line.
    bool dueForALine(const std::string& text) const
    {
        const std::string counter = counterOf(text);
        if (counter.empty() || counter != m_printedCounter || !m_printedPercent)
            return true;
        return percent() < *m_printedPercent || percent() >= *m_printedPercent + 10;
    }
    static std::string comparable(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (const size_t typo = text.find("sendign"); typo != std::string::npos)
            text.replace(typo, 7, "sending");
        while (!text.empty() && (text.back() == '.' || text.back() == ' '))
            text.pop_back();
        return text;
    }
    bool repeatsLastMessage(const std::string& text) const
    {
        const auto& shown = m_prompt.messages();
        return !shown.empty() && comparable(shown.back()) == comparable(text);
    }

    IProgressSink& m_bar;
    const TerminalPrompt& m_prompt;
    bool m_asLines;
    bool m_quiet;
    std::string m_last;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    std::optional<int> m_printedPercent;
    std::string m_printedCounter;
};

// What a panel command of this file needs: the link set up from the options, and the sinks.
struct LinkSession {
    explicit LinkSession(CliContext& context)
        : interruptible(context.progress())
        , progress(interruptible, context.prompt(), context.options().quiet)
    {
    }
    bool configure(CliContext& context, const CSystemAttributes* project)
    {
        settingsStore = openDesktopSettings();
        return configurePanelLink(
            linkOptionsFor(context), link, settingsStore.get(), project, context.prompt());
    }
    TransferMode mode() const
    {
        return linkOptions().tape ? TransferMode::Tape : TransferMode::ComputerInterface;
    }

    PanelLink link;
    std::unique_ptr<ISettingsStore> settingsStore;
    InterruptibleProgress interruptible;
    StatusLines progress;
};

const char* checksumOptionName(CHECKSUM_TYPE kind)
{
    return kind == CHECKSUM_NONE ? "none" : kind == CHECKSUM_CRC ? "crc" : "xor";
}

ReadOptions readOptions(TransferMode mode, const StatusLines& lines, IncompleteRead incomplete)
{
    return {mode, [&lines](ReadStep step) { lines.line(readStepText(step)); }, incomplete};
}

// " To send it back to this panel: qvrctl --checksum xor transfer FILE" after the note.
std::string checksumFix(const std::string& note, CHECKSUM_TYPE used, const std::string& file)
{
    return note + " To send it back to this panel: qvrctl --checksum " + checksumOptionName(used)
        + " transfer " + file;
}

// Reads the panel's project as it is and saves it under `output`. A read kept although it lost
// messages is saved and still a failure (a partial one).
bool readPanelInto(const std::string& output, TransferMode mode, IncompleteRead incomplete,
    LinkSession& session, CliContext& context)
{
    CQVRProApp app;
    ReadFromPanel read(app, session.link, context.prompt(), session.progress);
    const ProjectLocation location = ProjectLocation::fromPath(output);
    if (!read.start(location.folder, location.fileName, readOptions(mode, session.progress, incomplete)))
        return false;
    if (const auto& note = read.lastChecksumNote())
        context.prompt().note(
            checksumFix(*note, session.link.usedChecksum(), app.GetFolder() + app.GetFileName()));
    return !read.lastReadIncomplete();
}

struct TransferArgs {
    std::string file;
    std::string backup;
    bool verify = false;
};

int runTransfer(const TransferArgs& args, CliContext& context)
{
    const bool tape = linkOptions().tape;
    if (tape && (!args.backup.empty() || args.verify))
        return CliContext::usageError("--backup and --verify read the panel back and need the Computer "
                                      "Interface mode, not --tape");
    CQVRProApp app;
    if (!loadProjectFile(context, args.file, app))
        return kExitFailure;
    LinkSession session(context);
    if (!session.configure(context, &app.GetSystemAttributes()))
        return kExitUsage;
    if (!TransferToPanel(app, session.link, context.prompt(), session.progress).confirmProject())
        return kExitFailure;
    TransferWithBackupOptions options;
    options.mode = session.mode();
    if (!args.backup.empty()) {
        const ProjectLocation location = ProjectLocation::fromPath(args.backup);
        options.backup = TransferWithBackupOptions::Backup {location.folder, location.fileName};
    }
    options.verify = args.verify;
    options.onEvent = [&session](const TransferFlowEvent& event) {
        // The verdict is told once, in the summary or by the failure's message.
        if (event.kind != TransferFlowEvent::Kind::Verified
            && event.kind != TransferFlowEvent::Kind::VerifyFailed
            && event.kind != TransferFlowEvent::Kind::VerifyStep)
            session.progress.line(event.line);
    };
    const TransferWithBackupResult result
        = TransferWithBackup(app, session.link, context.prompt(), session.progress).run(options);
    if (result.backupChecksumNote)
        context.prompt().note(
            checksumFix(*result.backupChecksumNote, session.link.usedChecksum(), result.backupPath));
    for (const std::string& line : result.summary) {
        if (line != backupSavedText(result.backupPath)) // a status line said so when it happened
            context.prompt().note(line);
    }
    return result.ok() ? kExitOk : kExitFailure;
}

struct ReadArgs {
    std::string output;
    bool partial = false;
};

int runRead(const ReadArgs& args, CliContext& context)
{
    LinkSession session(context);
    if (!session.configure(context, nullptr))
        return kExitUsage;
    const IncompleteRead incomplete = args.partial ? IncompleteRead::Keep : IncompleteRead::Fail;
    return readPanelInto(args.output, session.mode(), incomplete, session, context) ? kExitOk : kExitFailure;
}

void addTransferCommands(CLI::App& app, CliContext& context)
{
    auto transferArgs = std::make_shared<TransferArgs>();
    CLI::App* transfer = CliContext::addCommand(app, "transfer",
        "Transfer a project to the master panel (Transfer to QVR Master): the panel's memory is cleared, "
        "the system attributes, every message and the time-of-day table are sent, and the panel is "
        "warm-booted (the network design is not sent: it stays in the project).",
        "qvrctl --link tcp:192.168.1.50:10000 transfer plant.qvr --verify\nqvrctl --yes transfer plant.qvr "
        "--backup before.qvr");
    transfer->add_option("FILE.qvr", transferArgs->file, "Project file to transfer")->required();
    transfer->add_option("--backup", transferArgs->backup,
        "Read the panel's project and save it to OUT.qvr before its memory is cleared");
    transfer->add_flag(
        "--verify", transferArgs->verify, "Read the project back afterwards and report the first difference");
    context.setAction(transfer, [transferArgs, &context] { return runTransfer(*transferArgs, context); });

    auto readArgs = std::make_shared<ReadArgs>();
    CLI::App* read = CliContext::addCommand(app, "read",
        "Read the master panel's project and save it as a new project file (Read from QVR).",
        "qvrctl --link serial:/dev/ttyUSB0,baud=19200 read panel.qvr");
    read->add_option("OUT.qvr", readArgs->output, "Project file to create")->required();
    read->add_flag("--partial", readArgs->partial,
        "Save what was read even when the panel holds messages that could not be read (with a warning)");
    context.setAction(read, [readArgs, &context] { return runRead(*readArgs, context); });
}

const CommandGroup kTransferGroup(60, "transfer", &addTransferCommands);

} // namespace

} // namespace qvr::cli
