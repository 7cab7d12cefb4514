// The transfer to the panel in Tape mode: the project as a Q7T31 message file, through a
// temporary file, streamed raw into the panel's Tape-In mode.
#include "interchange/Q7t31MesFile.h"
#include "interchange/Q7t31Texts.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/TemporaryFile.h"
#include "panelops/TransferTexts.h"
#include "panelops/TransferToPanel.h"

#include <future>
#include <string>
#include <vector>

namespace qvr {

namespace {

// Keeps what the link says while the stream runs on a helper thread, so that the operation's
// prompt is only ever called on the operation's thread.
class DeferredPrompt final : public IUserPrompt {
public:
    void Info(const std::string& text) override { m_notices.push_back({0, text}); }
    void Warn(const std::string& text) override { m_notices.push_back({1, text}); }
    void Error(const std::string& text) override { m_notices.push_back({2, text}); }
    // Nothing in a tape-in asks; a question would have no one to answer it.
    bool AskYesNo(const std::string&) override { return false; }
    PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::Cancel; }
    bool AskOkCancel(const std::string&) override { return false; }

    void replay(IUserPrompt& prompt) const
    {
        for (const auto& [kind, text] : m_notices) {
            if (kind == 0)
                prompt.Info(text);
            else if (kind == 1)
                prompt.Warn(text);
            else
                prompt.Error(text);
        }
    }

private:
    std::vector<std::pair<int, std::string>> m_notices;
};

} // namespace

bool TransferToPanel::runTape(const std::filesystem::path& folder)
{
    m_progress.setRange(0, 100);
    m_progress.setValue(0);
    const std::string text = q7t31::writeMesFile(
        m_app.GetHeader(), m_app.GetNetwork(), m_app.GetSystemAttributes(), m_app.GetMessages());
    std::vector<uint8_t> bytes;
    {
        // The file goes as soon as its bytes are in memory.
        TemporaryFile file(folder);
        if (!file.created()) {
            m_prompt.Error(q7t31::kErrCreateMes);
            return false;
        }
        if (!file.write(text)) {
            m_prompt.Error(q7t31::kErrWriteMesTape);
            return false;
        }
        if (!file.readAll(bytes)) {
            m_prompt.Error(transfer::kErrOpenTempFile);
            return false;
        }
    }
    if (!m_prompt.AskOkCancel(transfer::kAskTapeIn))
        return false;
    if (!m_link.initializeTape())
        return false;
    if (!streamTapeIn(bytes))
        return false;
    m_progress.setValue(100);
    m_prompt.Warn(transfer::kCautionTapeNoTimeOfDay);
    return true;
}

bool TransferToPanel::streamTapeIn(std::span<const uint8_t> bytes)
{
    // The stream takes seconds to minutes (the panel's pacing): it runs on a helper thread so
    // that the caller's Cancel is looked at while it goes, and aborts it.
    CSerialComm& comm = m_link.comm();
    DeferredPrompt deferred;
    IUserPrompt* previous = m_link.prompt();
    m_link.setPrompt(&deferred);
    auto stream = std::async(std::launch::async, [&comm, bytes] {
        return comm.SendDataMarqueeTapeIn(bytes.data(), static_cast<uint32_t>(bytes.size()));
    });
    const auto poll = m_link.waitTiming().statusPoll;
    while (stream.wait_for(poll) != std::future_status::ready) {
        // Repeated while the stream runs: an abort raised before it started would be cleared.
        if (m_progress.cancelRequested())
            comm.AbortCommunication();
    }
    const uint32_t outcome = stream.get();
    m_link.setPrompt(previous);
    deferred.replay(m_prompt);
    if (outcome == status::kSuccess)
        return true;
    if (outcome == status::kAborted)
        m_link.showStatus(outcome);
    m_prompt.Error(transfer::kErrTapeIn);
    return false;
}

} // namespace qvr
