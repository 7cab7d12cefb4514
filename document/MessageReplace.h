#pragma once
// Replace in message texts, for the find window's replace page. A message is a candidate when
// it matches the find options (MessageFind.h); in it every occurrence of the find string - in
// the word modes, of each of its words - is replaced by the replacement, case ignored unless
// Match Case is on. Replacing works on the characters of the stored text: an occurrence that
// runs over a colour or size code, a line end, a clock field or a dataset digit is left as it
// is, so no code is ever cut in half. The new characters take the blinking of the first
// character they replace; the colour and size codes before them stay.
//
// A replacement never makes a message invalid in silence: the replacement text may hold only
// characters the panel can show (0x20..0x7E, no '<' or '>'), and a changed message must pass
// the capacity check; otherwise that message is refused with the reason.
// [UI thread]
#include "document/MessageFind.h"
#include "message/MessageChecker.h"
#include "project/Message.h"

#include <optional>
#include <string>
#include <string_view>

namespace qvr {

namespace replacetext {
inline constexpr const char* kNotFound = "not found";
// Our own texts: a replacement refused, and the summary of Replace All.
inline constexpr const char* kBadReplacement = "The replacement cannot be used: %s.";
inline constexpr const char* kRefusedMessage = "Message #%d was not changed:\n%s";
inline constexpr const char* kReplacedCount = "Replaced in %d message(s).";
inline constexpr const char* kRefusedCount = "%d message(s) were left unchanged:";
} // namespace replacetext

// Why a replacement text cannot go into a message ("position 2: '<' is not part of a known
// token"), or nullopt when every character can be shown.
std::optional<std::string> replacementProblem(std::string_view replacement);

// The stored text with the occurrences replaced; nullopt when no occurrence lies in plain
// characters (nothing to replace).
std::optional<std::string> replaceInStoredText(
    std::string_view stored, const FindOptions& options, std::string_view replacement);

enum class ReplaceStatus { NoMatch, Replaced, Refused };

struct MessageReplacement {
    ReplaceStatus status = ReplaceStatus::NoMatch;
    CMessage message; // Replaced: the changed message
    std::string reason; // Refused: why (the capacity check's text)
};

// Replaces in one message and checks the result with `checker`. NoMatch for a message that does
// not match the options, a chained message (it has no text) or one whose occurrences all run
// over codes; the replacement text must have passed replacementProblem.
MessageReplacement replaceInMessage(const CMessage& message, const FindOptions& options,
    std::string_view replacement, MessageChecker& checker);

} // namespace qvr
