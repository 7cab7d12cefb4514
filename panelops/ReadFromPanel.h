#pragma once
// "Read from QVR and Edit Message Database": builds the project from what the master panel
// holds and saves it as a new project file. In Computer Interface mode three things are read
// over the protocol - the system attributes record, the message memory (one request per
// message until the end reply) and the time-of-day block - and decoded; in Tape mode the
// panel's tape-out stream (a Q7T31 message file) is captured and read.
//
// The project is changed only when everything has been read and decoded, so a read that fails
// part-way leaves it as it was. After a read the network gains the groups and units that the
// messages address.
// [UI thread]: runs on the caller's thread; each request runs on the link's worker while the
// caller's progress sink is polled for Cancel.
#include "document/QVRProApp.h"
#include "panelops/PanelLink.h"
#include "panelops/PanelReadBack.h"
#include "panelops/TransferMode.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// What to do with a read that got fewer messages than the panel reports holding.
enum class IncompleteRead {
    Fail, // nothing is taken, after the message (the command line's read, every backup)
    Ask, // the user is asked whether to keep what was read (the window)
    Keep, // what was read is taken, with the warning (qvrctl read --partial)
};

struct ReadOptions {
    TransferMode mode = TransferMode::ComputerInterface;
    // Called as each step mark of the dialog becomes visible.
    std::function<void(ReadStep)> stepDone;
    IncompleteRead incomplete = IncompleteRead::Ask;
    // False: "Project read successfully from panel" is not shown; the caller tells the user in
    // its own summary (a backup inside a transfer, a window that names what it saved).
    bool announceSuccess = true;
};

class ReadFromPanel {
public:
    // Every reference must outlive the object.
    ReadFromPanel(CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, IProgressSink& progress);

    // "Start Download": the target-file check of `typedName` in `folder` (which may ask before
    // overwriting), the QVRA refusal of the Computer Interface mode, the read into the project,
    // the network completed from the messages, and the save under the checked name. On success
    // the mode is remembered in `memory` (may be null). False when anything failed or was
    // declined; every message has been shown.
    bool start(const std::string& folder, std::string_view typedName, const ReadOptions& options,
        TransferModeMemory* memory = nullptr);

    // The read alone, into the open project (no file is written). False on failure.
    bool readIntoProject(const ReadOptions& options);

    // The three protocol reads, the panel's replies as they come, then the status ID with the
    // panel's own count of messages (also the backup and the verification of a transfer). False
    // on failure, after the link's status message and "Error in reading the memory from panel".
    bool readPanelMemory(PanelReadBack& out);

    const std::vector<ReadStep>& stepsDone() const { return m_stepsDone; }
    // Whether the last read took fewer messages than the panel holds (kept or asked to keep).
    bool lastReadIncomplete() const { return m_incomplete; }
    // After a protocol read into the project: the sentence saying that the project stores another
    // checksum kind than the link just talked (checksumKindNote), nullopt when they agree.
    const std::optional<std::string>& lastChecksumNote() const { return m_checksumNote; }

private:
    bool readProtocol(const ReadOptions& options);
    bool acceptIncomplete(const PanelReadBack& readBack, IncompleteRead incomplete);
    bool readMessageMemory(std::vector<uint8_t>& memory);
    bool readTape();
    bool request(uint8_t code, std::span<const uint8_t> data, std::vector<uint8_t>& reply);
    bool fail(const std::string& detail = {});
    void markDone(ReadStep step);

    CQVRProApp& m_app;
    PanelLink& m_link;
    IUserPrompt& m_prompt;
    IProgressSink& m_progress;
    std::function<void(ReadStep)> m_stepDone;
    std::vector<ReadStep> m_stepsDone;
    bool m_incomplete = false;
    std::optional<std::string> m_checksumNote;
};

} // namespace qvr
