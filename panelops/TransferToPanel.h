#pragma once
// "Transfer to QVR Master": writes the open project into the master panel. In Computer
// Interface mode it runs the request sequence - status ID, clear memory, the system attributes
// record with the total size, one record per message, the end record, the time-of-day block,
// the warm boot - showing a status line and a bar, and stopping at the first step that fails
// with that step's message after the link's status message. In Tape mode it writes the project
// as a Q7T31 message file to a temporary file and streams that into the panel's Tape-In mode.
//
// Before anything is sent, every message image is built once and checked to fit a message
// record: a project the panel could not take whole is refused before the panel's memory is
// cleared.
// [UI thread]: runs on the caller's thread; each request runs on the link's worker while the
// caller's progress sink is polled for Cancel (which aborts the running request).
#include "document/QVRProApp.h"
#include "panelops/PanelLink.h"
#include "panelops/PanelProjectImage.h"
#include "panelops/TransferMode.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qvr {

struct TransferOptions {
    TransferMode mode = TransferMode::ComputerInterface;
    // Tape mode: the folder of the temporary Q7T31 file ("~u<number>.tmp", removed afterwards);
    // empty = the system's temporary folder.
    std::filesystem::path temporaryFolder;
    // Called as each step mark of the dialog becomes visible.
    std::function<void(TransferStep)> stepDone;
    // False: the texts that announce success ("Project transferred to panel successfully", the
    // data-log restart notice) are not shown but kept in successTexts(), for a caller that runs
    // more steps after the transfer and tells the user once at the end.
    bool announceSuccess = true;
};

class TransferToPanel {
public:
    // Every reference must outlive the object. The project is only read.
    TransferToPanel(const CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, IProgressSink& progress);

    // The command's question before the dialog: a project without messages goes only on Yes.
    // True to go on (always for a project with messages).
    bool confirmProject();

    // "Start": refuses the Computer Interface mode for a QVRA master, runs the sequence of the
    // mode and, on success, remembers the mode in `memory` (may be null) and shows the data-log
    // restart notice when the project logs data. True when the project reached the panel; on
    // failure every message has been shown and the steps done so far stay marked.
    bool start(const TransferOptions& options, TransferModeMemory* memory = nullptr);

    // The steps marked so far by the last start().
    const std::vector<TransferStep>& stepsDone() const { return m_stepsDone; }
    // The texts the last start() announced its success with (or kept, see announceSuccess).
    const std::vector<std::string>& successTexts() const { return m_successTexts; }

private:
    bool runProtocol(const PanelProjectImage& image);
    bool sendRecords(const PanelProjectImage& image);
    bool sendMessages(const PanelProjectImage& image);
    bool runTape(const std::filesystem::path& folder);
    bool streamTapeIn(std::span<const uint8_t> bytes);
    bool request(
        uint8_t code, std::span<const uint8_t> data, uint8_t* reply = nullptr, uint32_t capacity = 0);
    bool failStep(const char* message, const char* statusLine);
    void announce(const char* text);
    void markDone(TransferStep step);
    void begin(const char* statusLine);

    const CQVRProApp& m_app;
    PanelLink& m_link;
    IUserPrompt& m_prompt;
    IProgressSink& m_progress;
    std::function<void(TransferStep)> m_stepDone;
    std::vector<TransferStep> m_stepsDone;
    bool m_cancelled = false; // Cancel was seen between two requests
    std::vector<std::string> m_successTexts;
    bool m_announce = true;
};

} // namespace qvr
