#pragma once
// Replace All over the message list: every message that matches the find options gets its
// occurrences replaced (MessageReplace.h), each changed message is checked, and what could not
// be changed is named with its reason. Worked out first as a value, applied as one step, so the
// window records a single undo step and tells the user one summary.
// [UI thread]
#include "document/MessageReplace.h"
#include "project/MessageList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// "Message #N was not changed:\n<reason>": one message a replacement was refused for.
std::string refusedMessageText(uint16_t number, std::string_view reason);
// "The replacement cannot be used: <problem>.": the replacement text itself is refused.
std::string badReplacementText(std::string_view problem);

// More changed messages than this reach the views as one rebuild instead of one change each.
inline constexpr size_t kBulkReplaceThreshold = 64;

struct ReplaceAllChange {
    size_t index; // the message's row in the list when the plan was made
    CMessage message; // the changed message
};

struct ReplaceAllRefusal {
    uint16_t number;
    std::string reason; // the capacity check's text
};

struct ReplaceAllPlan {
    std::vector<ReplaceAllChange> changes; // in list order
    std::vector<ReplaceAllRefusal> refused; // in list order

    // No message matched: the window says "not found" and nothing is recorded.
    bool nothingFound() const { return changes.empty() && refused.empty(); }
    // Whether the views should hear the change as one rebuild.
    bool bulk() const { return changes.size() > kBulkReplaceThreshold; }
    // "Replaced in N message(s)."; with refusals followed by "K message(s) were left unchanged:"
    // and one refusedMessageText per message. Shown as a warning when anything was refused.
    std::string summaryText() const;
};

// The changes Replace All would make; the list is not touched. `replacement` must have passed
// replacementProblem.
ReplaceAllPlan planReplaceAll(const CMessageList& messages, const FindOptions& options,
    std::string_view replacement, MessageChecker& checker);

// Stores every planned change in the list; false when a row no longer holds a message (the
// plan was made on another list), after storing the others.
bool applyReplaceAll(CMessageList& messages, const ReplaceAllPlan& plan);

} // namespace qvr
