// The transfer to the panel: the command's question, the start and the protocol sequence.
// The tape sequence is in TransferToPanelTape.cpp.
#include "panelops/TransferToPanel.h"

#include "linkcomm/ProtocolCodes.h"
#include "message/ImageLayout.h"
#include "panelops/PanelLinkScope.h"
#include "panelops/PanelRecords.h"
#include "panelops/StatusId.h"
#include "panelops/TransferTexts.h"

#include <array>
#include <cstdio>

namespace qvr {

namespace {

// The size of the status ID reply buffer, typed as the uint32_t capacity that request() takes; the
// buffer holds exactly one status ID.
constexpr uint32_t kStatusIdCapacity = kStatusIdBytes;

// The status line for one message, counted from 1: position 3 of 12 gives "Sending Message ...3 of
// 12"; both counts are narrowed to int for the %d format.
std::string sendingMessageText(size_t position, size_t count)
{
    char text[64];
    std::snprintf(text, sizeof text, transfer::kStatusSendingMessageFormat, static_cast<int>(position),
        static_cast<int>(count));
    return text;
}

} // namespace

TransferToPanel::TransferToPanel(
    const CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, IProgressSink& progress)
    : m_app(app)
    , m_link(link)
    , m_prompt(prompt)
    , m_progress(progress)
{
}

bool TransferToPanel::confirmProject()
{
    // The question is asked only for a project without messages; with messages the short-circuit
    // returns true without prompting.
    return !m_app.GetMessages().IsEmpty() || m_prompt.AskYesNo(transfer::kAskEmptyProject);
}

bool TransferToPanel::start(const TransferOptions& options, TransferModeMemory* memory)
{
    // Results of an earlier start() are dropped, so stepsDone() and successTexts() describe only
    // this run, including a run refused below.
    m_stepsDone.clear();
    m_successTexts.clear();
    m_stepDone = options.stepDone;
    m_announce = options.announceSuccess;
    m_progress.setText("");
    const bool protocol = options.mode == TransferMode::ComputerInterface;
    // Both refusals come before the link scope is opened, so nothing reaches the panel for them.
    if (protocol && m_app.GetMasterMainType() == UNITTYPE_QVRA) {
        m_prompt.Error(transfer::kQvraTapeOnly);
        return false;
    }
    const PanelProjectImage image = buildPanelProjectImage(m_app);
    // The protocol caps each message image at kMaxSendableImage and tape at
    // image::kMaxImageLength; the built image is passed only to the protocol sequence, while
    // runTape writes its file from the project.
    const size_t maxImage = protocol ? kMaxSendableImage : image::kMaxImageLength;
    if (const auto refusal = findUnsendableMessage(image, maxImage)) {
        m_prompt.Error(*refusal);
        return false;
    }
    bool ok = false;
    {
        // The scope object lives only for the sequence and is destroyed before the mode is
        // remembered or the data-log notice is shown.
        PanelLinkScope scope(m_link, m_prompt, m_progress);
        ok = protocol ? runProtocol(image) : runTape(options.temporaryFolder);
    }
    if (!ok)
        return false;
    if (memory != nullptr)
        memory->remember(options.mode);
    if (m_app.GetSystemAttributes().dataLogging)
        announce(transfer::kDataLogRestart);
    return true;
}

bool TransferToPanel::runProtocol(const PanelProjectImage& image)
{
    // Reset so that a Cancel seen in an earlier run does not make this run's failures read as
    // aborts.
    m_cancelled = false;
    begin(transfer::kStatusGettingInfo);
    std::array<uint8_t, kStatusIdCapacity> statusId {};
    if (!request(code::kStatusId, {}, statusId.data(), kStatusIdCapacity))
        return failStep(transfer::kErrGettingInfo, transfer::kStatusErrGettingInfo);
    markDone(TransferStep::StatusId);
    m_progress.setValue(100);
    // The panel says how much memory it has: a project that cannot fit is refused before the
    // memory is cleared, so the panel keeps what it held.
    if (const auto refusal = projectTooLargeForPanel(image, StatusId::decode(statusId))) {
        m_prompt.Error(*refusal);
        return false;
    }

    begin(transfer::kStatusClearing);
    if (!request(code::kClearMemory, {}))
        return failStep(transfer::kErrClearing, transfer::kErrClearing);
    m_progress.setValue(100);
    return sendRecords(image);
}

bool TransferToPanel::sendRecords(const PanelProjectImage& image)
{
    begin(transfer::kStatusSendingAttributes);
    if (!request(code::kWriteRecord, image.systemAttributesRecord()))
        return failStep(transfer::kErrSendingAttributes, nullptr);
    markDone(TransferStep::SystemAttributes);
    m_progress.setValue(100);

    if (!sendMessages(image))
        return false;
    // The end record follows the last message and has no mark of its own; its failure is reported
    // with the Messages texts.
    if (!request(code::kWriteRecord, panelrecord::endRecord()))
        return failStep(transfer::kErrSendingMessages, transfer::kStatusErrSendingEnd);

    begin(transfer::kStatusSendingTimeOfDay);
    std::array<uint8_t, panelrecord::kReplyCapacity> reply {};
    if (!request(code::kWriteTimeOfDay, panelrecord::timeOfDayRequest(image.timeOfDayBlock), reply.data(),
            panelrecord::kReplyCapacity))
        return failStep(transfer::kErrSendingTimeOfDay, transfer::kErrSendingTimeOfDay);
    markDone(TransferStep::TimeOfDay);
    m_progress.setValue(100);

    // The warm boot's failure has only its status line: the link has shown why.
    m_progress.setText(transfer::kStatusSendingWarmBoot);
    // The range stays at 0 to 100, as set by the time-of-day step.
    m_progress.setValue(0);
    if (!request(code::kWarmBoot, {}))
        return failStep(nullptr, transfer::kStatusErrWarmBoot);
    markDone(TransferStep::WarmBoot);
    m_progress.setValue(100);

    m_progress.setRange(0, 100);
    m_progress.setValue(100);
    m_progress.setText(transfer::kStatusUploaded);
    announce(transfer::kTransferSucceeded);
    return true;
}

bool TransferToPanel::sendMessages(const PanelProjectImage& image)
{
    const size_t count = image.messages.size();
    // With no messages, the range stays at 0 to 100 from the attributes step, no per-message text
    // is shown, and Messages is still marked done.
    if (count > 0) {
        m_progress.setRange(0, static_cast<int>(count));
        m_progress.setText(transfer::kStatusSendingMessages);
    }
    for (size_t i = 0; i < count; ++i) {
        const PanelMessageRecord& message = image.messages[i];
        m_progress.setText(sendingMessageText(i + 1, count));
        if (!request(code::kWriteRecord, panelrecord::messageRecord(message.number, message.image)))
            return failStep(transfer::kErrSendingMessage, transfer::kErrSendingMessages);
        m_progress.setValue(static_cast<int>(i + 1));
    }
    markDone(TransferStep::Messages);
    return true;
}

// Callers that need no reply pass no buffer; the count of bytes received is not passed back.
bool TransferToPanel::request(uint8_t code, std::span<const uint8_t> data, uint8_t* reply, uint32_t capacity)
{
    // A Cancel between two requests stops the sequence as one during a request does.
    if (m_progress.cancelRequested()) {
        // The link reports the abort as it would for a Cancel during a request, and m_cancelled
        // tells failStep that this failure is the cancel.
        m_link.showStatus(status::kAborted);
        m_cancelled = true;
        return false;
    }
    uint32_t received = 0;
    return m_link.runRequest(
        code, false, data.data(), static_cast<uint32_t>(data.size()), reply, capacity, &received);
}

// Always returns false, so each step can end with return failStep(...); a null message or status
// line skips that part.
bool TransferToPanel::failStep(const char* message, const char* statusLine)
{
    // A cancel is told once, by the link ("User aborted communication"): the step's own text
    // would tell it again as if the panel had failed. The status line says the same.
    if (m_cancelled || m_link.lastStatus() == status::kAborted) {
        m_progress.setText(m_link.statusText(status::kAborted));
        return false;
    }
    if (message != nullptr)
        m_prompt.Error(message);
    if (statusLine != nullptr)
        m_progress.setText(statusLine);
    return false;
}

void TransferToPanel::announce(const char* text)
{
    // Each success text is kept whether it is shown or not, so a caller with announceSuccess false
    // can show them later.
    m_successTexts.emplace_back(text);
    if (m_announce)
        m_prompt.Info(text);
}

void TransferToPanel::markDone(TransferStep step)
{
    // The step is recorded before the callback, so stepsDone() already holds it when stepDone
    // runs.
    m_stepsDone.push_back(step);
    if (m_stepDone)
        m_stepDone(step);
}

void TransferToPanel::begin(const char* statusLine)
{
    m_progress.setText(statusLine);
    m_progress.setRange(0, 100);
    m_progress.setValue(0);
}

} // namespace qvr
