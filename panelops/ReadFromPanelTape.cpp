// The read from the panel in Tape mode: the panel's tape-out stream, a Q7T31 message file,
// captured and read into the project. The capture is read where it lies in memory; no
// temporary file is needed for it.
#include "interchange/Q7t31MesFile.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/PanelRecords.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferTexts.h"

#include <string_view>
#include <vector>

namespace qvr {

bool ReadFromPanel::readTape()
{
    if (!m_link.initializeTape()) {
        m_prompt.Error(transfer::kErrTapeInit);
        return false;
    }
    std::vector<uint8_t> capture(panelrecord::kMessageMemoryCapacity);
    uint32_t received = 0;
    const uint32_t outcome = m_link.comm().ReceiveDataMarqueeTapeOut(
        capture.data(), static_cast<uint32_t>(capture.size()), &received);
    // Cancel at the operator's prompt: nothing was asked of the panel, nothing to report.
    if (outcome == status::kAborted && received == 0)
        return false;
    if (received <= panelrecord::kTapeMinimumBytes) {
        m_prompt.Error(transfer::kErrTapeIncomplete);
        return false;
    }
    q7t31::MesContent content;
    const std::string_view text(reinterpret_cast<const char*>(capture.data()), received);
    const q7t31::MesReadResult result = q7t31::readMesFile(text, content);
    for (const std::string& message : result.messages) {
        if (result.ok)
            m_prompt.Warn(message);
        else
            m_prompt.Error(message);
    }
    if (!result.ok)
        return false;
    m_app.GetHeader().SetMasterModel(content.masterMainType, 0);
    m_app.GetSystemAttributes() = content.systemAttributes;
    CMessageList& messages = m_app.GetMessages();
    messages.RemoveAll();
    for (const CMessage& message : content.messages.Messages())
        messages.Add(message);
    messages.ClearCurrent();
    m_prompt.Info(transfer::kTapeNoTimeOfDay);
    return true;
}

} // namespace qvr
