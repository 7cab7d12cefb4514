#pragma once
// A transfer to the panel as one operation with its two read-backs: an optional backup of what
// the panel holds (saved as a project file before the panel's memory is cleared; without a whole
// backup nothing is sent), the transfer itself, and an optional verification that reads the
// project back and compares it byte for byte with what was sent.
//
// Both programs run the same flow and only show what it reports: each step as it happens (the
// window as step marks and step lines, the command line as status lines) and a result with the
// backup file, the comparison and the verification's verdict. Nothing is told through the prompt
// in the middle of a run: the texts that announce a success are collected into the result's
// summary, for the caller to show once at the end. Failures are told through the prompt as they
// happen - each ends the run.
//
// Everything the flow uses is passed in: the project, the link with its settings, the prompt and
// the progress sink (whose cancelRequested() aborts the running request). It keeps no state of
// its own between runs and touches nothing process-wide, so several flows may run at once on
// different threads, each with its own link, prompt and sink.
// [any thread]: each run on one thread, the thread that owns its link, prompt and sink.
#include "document/QVRProApp.h"
#include "panelops/PanelLink.h"
#include "panelops/TransferMode.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

// What happened, as it happens.
struct TransferFlowEvent {
    enum class Kind {
        BackupStep, // a step of the backup read (readStep)
        BackupSaved, // the backup is saved (line names the file)
        TransferStep, // a step mark of the transfer (transferStep)
        VerifyStep, // a step of the verification read (readStep)
        Verified, // the panel holds what was sent
        VerifyFailed, // it does not, or could not be read back (line says which)
    };
    Kind kind;
    // One line for a person: the step mark's text, or a sentence for the others.
    std::string line;
    ReadStep readStep = ReadStep::SystemAttributes;
    TransferStep transferStep = TransferStep::StatusId;
};

struct TransferWithBackupOptions {
    TransferMode mode = TransferMode::ComputerInterface;
    // Where to save the backup (the file-name rule of a project applies to `name`; an existing
    // file is replaced only after the prompt's question); nullopt: no backup. The backup and the
    // verification need the protocol: in Tape mode, or for a QVRA master (which has nothing
    // else), they are not run.
    struct Backup {
        std::string folder; // ends with "/"
        std::string name;
    };
    std::optional<Backup> backup;
    bool verify = false;
    // Tape mode: the folder of the temporary file (see TransferOptions).
    std::filesystem::path temporaryFolder;
    // Called on the running thread as each step happens; may be empty.
    std::function<void(const TransferFlowEvent&)> onEvent;
};

enum class TransferFlowOutcome {
    Transferred, // every step that was asked for succeeded
    BackupFailed, // nothing was sent: the panel still holds its project
    TransferFailed, // the panel may hold part of the project
    VerifyFailed, // the transfer ran; the panel does not hold what was sent, or could not be read
    Cancelled, // the user cancelled a running request (in any phase)
};

enum class VerifyResult { NotRun, Same, Differs, ReadFailed };

struct TransferWithBackupResult {
    TransferFlowOutcome outcome = TransferFlowOutcome::TransferFailed;
    bool ok() const { return outcome == TransferFlowOutcome::Transferred; }
    // The backup's project file, empty when none was saved.
    std::string backupPath;
    // When the backup stores another checksum kind than the link talked (see checksumKindNote).
    std::optional<std::string> backupChecksumNote;
    VerifyResult verify = VerifyResult::NotRun;
    // The first difference the verification found ("Message 12 differs at byte 5: ...").
    std::optional<std::string> difference;
    // The transfer's step marks reached.
    std::vector<TransferStep> stepsDone;
    // The link's status of the request that failed (0 when none failed).
    uint32_t failedStatus = 0;
    // What to tell the user once at the end, one sentence per line: the transfer's success, where
    // the backup went, the verification's verdict, the data-log restart notice. Empty when the
    // transfer failed; after a failed verification it still says that the transfer ran (the
    // verification's failure has been told through the prompt).
    std::vector<std::string> summary;
};

class TransferWithBackup {
public:
    // Every reference must outlive the object. The project is only read.
    TransferWithBackup(const CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, IProgressSink& progress);

    // Runs the flow as one panel operation (no other operation takes the panel between its
    // steps). When the transfer succeeds its mode is remembered in `memory` (may be null). The question for a
    // project without messages (TransferToPanel::confirmProject) is the caller's, before this.
    TransferWithBackupResult run(
        const TransferWithBackupOptions& options, TransferModeMemory* memory = nullptr);

private:
    bool takeBackup(const TransferWithBackupOptions& options, TransferWithBackupResult& result);
    bool transfer(const TransferWithBackupOptions& options, TransferModeMemory* memory,
        TransferWithBackupResult& result);
    bool verify(const TransferWithBackupOptions& options, TransferWithBackupResult& result);
    void tell(const TransferWithBackupOptions& options, TransferFlowEvent event) const;
    // The outcome of a failed phase: Cancelled when the user aborted the request.
    TransferFlowOutcome failed(TransferFlowOutcome phase, TransferWithBackupResult& result) const;

    const CQVRProApp& m_app;
    PanelLink& m_link;
    IUserPrompt& m_prompt;
    IProgressSink& m_progress;
};

// The sentences of the flow's own (also the command line's).
std::string backupSavedText(const std::string& path);

} // namespace qvr
