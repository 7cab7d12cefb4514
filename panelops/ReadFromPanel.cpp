// The read from the panel: the dialog's start, the protocol read and its decoding. The tape
// read is in ReadFromPanelTape.cpp.
#include "panelops/ReadFromPanel.h"

#include "document/ProjectFileNames.h"
#include "document/ProjectFlows.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/PanelLinkScope.h"
#include "panelops/PanelRecords.h"
#include "panelops/TransferTexts.h"

#include <algorithm>
#include <cstdio>

namespace qvr {

namespace {

// The request payload is the record type alone; the same message request is sent again for each
// next message.
constexpr uint8_t kReadAttributes[] = {panelrecord::kTypeSystemAttributes};
constexpr uint8_t kReadNextMessage[] = {panelrecord::kTypeMessage};

// The text is formatted into 96 bytes, so anything longer is cut off.
std::string memoryFullText()
{
    char text[96];
    std::snprintf(text, sizeof text, transfer::kErrMessageMemoryFullFormat,
        static_cast<int>(panelrecord::kMessageMemoryCapacity));
    return text;
}

} // namespace

ReadFromPanel::ReadFromPanel(CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, IProgressSink& progress)
    : m_app(app)
    , m_link(link)
    , m_prompt(prompt)
    , m_progress(progress)
{
}

bool ReadFromPanel::start(const std::string& folder, std::string_view typedName, const ReadOptions& options,
    TransferModeMemory* memory)
{
    // Nothing is read when the target-file check is declined. Folder and name are set only after
    // the read succeeds, and only then is the project saved under them.
    const auto location = checkTargetFile(folder, typedName, TargetFileCaller::ReadFromPanel, m_prompt);
    if (!location || !readIntoProject(options))
        return false;
    m_app.SetFolder(location->folder);
    m_app.SetFileName(location->fileName);
    std::string detail;
    if (!SaveProject(m_app, &m_progress, &detail)) {
        // The save's detail, when there is one, goes on a second line under the app's last error.
        m_prompt.Error(detail.empty() ? m_app.GetLastError() : m_app.GetLastError() + "\n" + detail);
        return false;
    }
    if (memory != nullptr)
        memory->remember(options.mode);
    return true;
}

bool ReadFromPanel::readIntoProject(const ReadOptions& options)
{
    // Per-read state is reset so that stepsDone(), lastReadIncomplete() and lastChecksumNote()
    // describe only this read.
    m_stepsDone.clear();
    m_stepDone = options.stepDone;
    m_incomplete = false;
    m_checksumNote.reset();
    const bool protocol = options.mode == TransferMode::ComputerInterface;
    // A QVRA master is refused in protocol mode before the link scope opens; Tape mode is allowed
    // for it.
    if (protocol && m_app.GetMasterMainType() == UNITTYPE_QVRA) {
        m_prompt.Error(transfer::kQvraTapeOnly);
        return false;
    }
    PanelLinkScope scope(m_link, m_prompt, m_progress);
    if (!(protocol ? readProtocol(options) : readTape()))
        return false;
    // The network is completed only after a read succeeded.
    m_app.GetNetwork().CompleteFromMessages(m_app.GetMessages(), m_app.GetMasterMainType());
    return true;
}

bool ReadFromPanel::readPanelMemory(PanelReadBack& out)
{
    PanelLinkScope scope(m_link, m_prompt, m_progress);
    m_stepsDone.clear();
    // out is reset first, so a failed read leaves no replies from an earlier call.
    out = {};
    if (!request(code::kReadRecord, kReadAttributes, out.systemAttributesReply))
        return fail();
    // Each step fills the bar, marks the step, and resets the bar to 0 for the next one.
    m_progress.setValue(100);
    markDone(ReadStep::SystemAttributes);
    m_progress.setValue(0);

    // The dialog's bar runs with the link while the messages come in.
    m_link.attachProgress(&m_progress, 0, 100, 1);
    const bool messagesRead = readMessageMemory(out.messageMemory);
    // Called before the result is checked, so it runs whether the message read succeeded or
    // failed.
    scope.attachCancelOnly();
    if (!messagesRead)
        return false;
    m_progress.setValue(100);
    markDone(ReadStep::Messages);
    m_progress.setValue(0);

    if (!request(code::kReadTimeOfDay, panelrecord::kReadTimeOfDayRequest, out.timeOfDayReply))
        return fail();
    m_progress.setValue(100);
    markDone(ReadStep::TimeOfDay);

    // Last, so that the requests before it go out as they always have.
    std::vector<uint8_t> status;
    if (!request(code::kStatusId, {}, status))
        return fail();
    // A reply shorter than 16 bytes is refused before the fixed-size span is built; a longer one
    // is decoded from its first 16 bytes.
    if (status.size() < kStatusIdBytes)
        return fail(transfer::kErrStatusIdShort);
    out.statusId = StatusId::decode(std::span<const uint8_t, kStatusIdBytes>(status.data(), kStatusIdBytes));
    return true;
}

bool ReadFromPanel::readMessageMemory(std::vector<uint8_t>& memory)
{
    std::vector<uint8_t> reply;
    for (;;) {
        if (!request(code::kReadRecord, kReadNextMessage, reply))
            return fail();
        // Without a first byte the reply can neither end the memory nor add to it.
        if (reply.empty())
            return fail(transfer::kErrEmptyMessageReply);
        if (reply[0] == panelrecord::kTypeEnd)
            return true;
        // Bounded like the panel's own memory, so a panel that never sends the end stops too.
        if (memory.size() + reply.size() - 1 > panelrecord::kMessageMemoryCapacity)
            return fail(memoryFullText());
        // The type byte is dropped: a 10-byte reply adds 9 bytes. The bound above lets the memory
        // reach the capacity exactly.
        memory.insert(memory.end(), reply.begin() + 1, reply.end());
    }
}

bool ReadFromPanel::readProtocol(const ReadOptions& options)
{
    PanelReadBack readBack;
    // The incomplete-read decision comes before decoding, and the project is untouched until
    // applyDecodedProject.
    if (!readPanelMemory(readBack) || !acceptIncomplete(readBack, options.incomplete))
        return false;
    DecodedPanelProject decoded;
    std::string error;
    if (!decodePanelReadBack(readBack, m_app.GetMasterMainType(), decoded, error))
        return fail(error);
    applyDecodedProject(std::move(decoded), m_app);
    // Compares the checksum kind the project stores with the one the link used.
    m_checksumNote = checksumKindNote(m_app.GetSystemAttributes().ciChecksum, m_link.usedChecksum());
    // A read kept although it lost messages has said so; it did not succeed.
    if (!m_incomplete && options.announceSuccess)
        m_prompt.Info(transfer::kReadSucceeded);
    return true;
}

// A read that got fewer messages than the panel holds is never taken silently.
bool ReadFromPanel::acceptIncomplete(const PanelReadBack& readBack, IncompleteRead incomplete)
{
    const auto count = countReadBack(readBack);
    // When countReadBack gives no count, the read is treated as complete.
    m_incomplete = count && !count->complete();
    if (!m_incomplete)
        return true;
    const std::string text = incompleteReadText(*count);
    // Keep warns and accepts. Ask accepts only on yes, and a no shows nothing more. Fail shows the
    // error; it and a declined Ask both return false.
    switch (incomplete) {
    case IncompleteRead::Keep:
        m_prompt.Warn(text + "\n" + transfer::kWarnPartialReadSaved);
        return true;
    case IncompleteRead::Ask:
        if (m_prompt.AskYesNo(text + "\n" + transfer::kAskSavePartialRead))
            return true;
        break;
    case IncompleteRead::Fail:
        m_prompt.Error(text + "\n" + transfer::kErrReadIncompleteNothingSaved);
        break;
    }
    return false;
}

bool ReadFromPanel::request(uint8_t code, std::span<const uint8_t> data, std::vector<uint8_t>& reply)
{
    reply.clear();
    // Cancel is checked before each request, so it takes effect between requests. The caller's
    // fail() then adds the read error.
    if (m_progress.cancelRequested()) {
        m_link.showStatus(status::kAborted);
        return false;
    }
    // The buffer is sized to the reply capacity, then trimmed to the received count, capped at
    // that capacity; a failed request leaves it empty.
    reply.resize(panelrecord::kReplyCapacity);
    uint32_t received = 0;
    const bool ok = m_link.runRequest(code, false, data.data(), static_cast<uint32_t>(data.size()),
        reply.data(), panelrecord::kReplyCapacity, &received);
    reply.resize(ok ? std::min(received, panelrecord::kReplyCapacity) : 0);
    return ok;
}

bool ReadFromPanel::fail(const std::string& detail)
{
    // The detail, when given, is shown before the general read error.
    if (!detail.empty())
        m_prompt.Error(detail);
    m_prompt.Error(transfer::kErrReadingMemory);
    return false;
}

void ReadFromPanel::markDone(ReadStep step)
{
    // The step is recorded even when no callback was given.
    m_stepsDone.push_back(step);
    if (m_stepDone)
        m_stepDone(step);
}

} // namespace qvr
