#include "document/MessageDetailsStore.h"

#include "project/MessageTexts.h"

namespace qvr {

bool storeMessageDetails(CQVRProApp& app, const CMessage& message, std::string& error)
{
    CMessageList& messages = app.GetMessages();
    const int64_t index = messages.IndexOfNumber(message.GetNumber());
    if (index != CMessageList::kNoPosition) {
        // Same number, same place in the list; through the list, so that its views and the edit
        // history see the change.
        messages.ReplaceAt(static_cast<size_t>(index), message);
        messages.SetCurrentIndex(static_cast<size_t>(index));
        return true;
    }
    if (messages.Add(message) == nullptr) {
        error = msgtext::kTotalMessagesLimit;
        return false;
    }
    return true;
}

} // namespace qvr
