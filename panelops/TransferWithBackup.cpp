/*
 * Sequences the three phases of run(): takeBackup reads the panel into a throwaway project through
 * ReadFromPanel, transfer drives TransferToPanel with the real project, and verify reads the panel
 * memory back and compares it with an image rebuilt from that project. Each phase fills its part
 * of the shared TransferWithBackupResult and reports through tell(). The first phase to fail ends
 * the run, and failed() turns that phase into the outcome, choosing Cancelled when the link or the
 * sink shows an abort. The summary is ordered by where each line is inserted: transfer texts, then
 * the backup line, then the verdict before any data-log restart notice.
 */
#include "panelops/TransferWithBackup.h"

#include "linkcomm/ProtocolCodes.h"
#include "panelops/PanelProjectImage.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"
#include "panelops/TransferVerify.h"

#include <algorithm>

namespace qvr {

namespace {

// Told through the prompt only when a backup was asked for and failed, so transfer() was never
// called.
constexpr const char* kNoBackupNothingSent
    = "No backup was taken, so nothing was transferred: the panel still holds its project.";
constexpr const char* kVerifiedText = "Verification: the panel holds the project as it was sent.";
constexpr const char* kVerifyFailedPrefix = "Verification failed: ";
constexpr const char* kVerifyReadFailedText = "Verification failed: the project could not be read back.";

} // namespace

// Used for the progress line and event once the backup is saved, and for the summary entry
// transfer() inserts, so both read the same.
std::string backupSavedText(const std::string& path)
{
    return "Backup saved as " + path;
}

TransferWithBackup::TransferWithBackup(
    const CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, IProgressSink& progress)
    : m_app(app)
    , m_link(link)
    , m_prompt(prompt)
    , m_progress(progress)
{
}

// The order is fixed: the backup must see the panel before the transfer replaces its project, and
// verification only has meaning after it. When protocol is false, backup and verify are skipped
// without a word, so Tape mode or a QVRA master ends as Transferred with verify left NotRun.
TransferWithBackupResult TransferWithBackup::run(
    const TransferWithBackupOptions& options, TransferModeMemory* memory)
{
    TransferWithBackupResult result;
    // Backup, transfer and verification are one operation: no other can take the panel between.
    const PanelOperation operation(m_link);
    // The read-backs need the protocol; a QVRA master has only the tape, and the transfer says so.
    const bool protocol
        = options.mode == TransferMode::ComputerInterface && m_app.GetMasterMainType() != UNITTYPE_QVRA;
    // With a backup asked for and takeBackup failing, the result comes back BackupFailed (or
    // Cancelled) with stepsDone and summary still empty.
    if (protocol && options.backup && !takeBackup(options, result)) {
        m_prompt.Warn(kNoBackupNothingSent);
        result.outcome = failed(TransferFlowOutcome::BackupFailed, result);
        return result;
    }
    if (!transfer(options, memory, result)) {
        result.outcome = failed(TransferFlowOutcome::TransferFailed, result);
        return result;
    }
    // A failed verification keeps the summary the transfer filled, so the caller can still say the
    // transfer ran.
    if (protocol && options.verify && !verify(options, result)) {
        result.outcome = failed(TransferFlowOutcome::VerifyFailed, result);
        return result;
    }
    result.outcome = TransferFlowOutcome::Transferred;
    return result;
}

bool TransferWithBackup::takeBackup(
    const TransferWithBackupOptions& options, TransferWithBackupResult& result)
{
    // The backup is read into a fresh project so m_app, the project being sent, is left as it is;
    // the saved file's path is taken from this scratch project afterwards.
    CQVRProApp scratch;
    ReadFromPanel read(scratch, m_link, m_prompt, m_progress);
    ReadOptions readOptions;
    readOptions.mode = TransferMode::ComputerInterface;
    readOptions.stepDone = [&](ReadStep step) {
        tell(options, {TransferFlowEvent::Kind::BackupStep, readStepText(step), step});
    };
    // A backup that lost a message is no backup: the panel's project could not be restored from it.
    readOptions.incomplete = IncompleteRead::Fail;
    readOptions.announceSuccess = false;
    if (!read.start(options.backup->folder, options.backup->name, readOptions))
        return false;
    result.backupPath = scratch.GetFolder() + scratch.GetFileName();
    result.backupChecksumNote = read.lastChecksumNote();
    const std::string line = backupSavedText(result.backupPath);
    m_progress.setText(line);
    tell(options, {TransferFlowEvent::Kind::BackupSaved, line});
    return true;
}

bool TransferWithBackup::transfer(
    const TransferWithBackupOptions& options, TransferModeMemory* memory, TransferWithBackupResult& result)
{
    TransferToPanel transfer(m_app, m_link, m_prompt, m_progress);
    TransferOptions transferOptions;
    transferOptions.mode = options.mode;
    transferOptions.temporaryFolder = options.temporaryFolder;
    // The lambda captures options by reference; it is only called inside transfer.start below,
    // while options is still alive.
    transferOptions.stepDone = [&](TransferStep step) {
        TransferFlowEvent event {TransferFlowEvent::Kind::TransferStep, transferStepText(step)};
        event.transferStep = step;
        tell(options, event);
    };
    transferOptions.announceSuccess = false;
    // The mode worked once the project is on the panel, whatever the verification finds.
    const bool ok = transfer.start(transferOptions, memory);
    // Copied before ok is checked, so a failed transfer still reports how far it got.
    result.stepsDone = transfer.stepsDone();
    if (!ok)
        return false;
    result.summary = transfer.successTexts();
    // The backup line goes second. For example, success texts {A, B} become {A, "Backup saved as
    // …", B}. With no success texts, it becomes the only line.
    if (!result.backupPath.empty()) // after the transfer's own success
        result.summary.insert(
            result.summary.begin() + (result.summary.empty() ? 0 : 1), backupSavedText(result.backupPath));
    return true;
}

bool TransferWithBackup::verify(const TransferWithBackupOptions& options, TransferWithBackupResult& result)
{
    CQVRProApp scratch;
    ReadFromPanel read(scratch, m_link, m_prompt, m_progress);
    PanelReadBack panel;
    // readPanelMemory reports no steps of its own; the marks are the read's, told as they come.
    const bool readBack = read.readPanelMemory(panel);
    for (const ReadStep step : read.stepsDone())
        tell(options, {TransferFlowEvent::Kind::VerifyStep, readStepText(step), step});
    if (!readBack) {
        result.verify = VerifyResult::ReadFailed;
        m_progress.setText(kVerifyReadFailedText);
        tell(options, {TransferFlowEvent::Kind::VerifyFailed, kVerifyReadFailedText});
        return false;
    }
    // The expected bytes are rebuilt from m_app here, and firstTransferDifference reports only the
    // first mismatch.
    result.difference = firstTransferDifference(buildPanelProjectImage(m_app), panel);
    if (result.difference) {
        result.verify = VerifyResult::Differs;
        const std::string text = kVerifyFailedPrefix + *result.difference;
        m_progress.setText(text);
        tell(options, {TransferFlowEvent::Kind::VerifyFailed, text});
        // A mismatch also goes to the prompt, because the summary carries no failure text.
        m_prompt.Error(text);
        return false;
    }
    result.verify = VerifyResult::Same;
    m_progress.setText(kVerifiedText);
    tell(options, {TransferFlowEvent::Kind::Verified, kVerifiedText});
    // After the transfer's own success and the backup, before a restart notice.
    const auto dataLog = std::find(result.summary.begin(), result.summary.end(), transfer::kDataLogRestart);
    result.summary.insert(dataLog, kVerifiedText);
    return true;
}

// onEvent may be empty, so every report goes through this check.
void TransferWithBackup::tell(const TransferWithBackupOptions& options, TransferFlowEvent event) const
{
    if (options.onEvent)
        options.onEvent(event);
}

TransferFlowOutcome TransferWithBackup::failed(
    TransferFlowOutcome phase, TransferWithBackupResult& result) const
{
    // A Cancel between two requests stops the run without a request status of its own.
    const bool cancelled = m_link.lastStatus() == status::kAborted || m_progress.cancelRequested();
    result.failedStatus = cancelled ? status::kAborted : m_link.lastStatus();
    return cancelled ? TransferFlowOutcome::Cancelled : phase;
}

} // namespace qvr
