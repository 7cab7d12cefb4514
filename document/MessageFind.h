#pragma once
// Find in the message list: a message matches when its plain form holds the string (Match
// Exact), any of its space-separated words (Any Word) or all of them (All Words), with or
// without regard to case. The search walks from the row after the current one down (or up) the
// list in its order; running off the end asks whether to go on from the other end.
// [UI thread]
#include "project/MessageList.h"
#include "project/UserPrompt.h"

#include <cstddef>
#include <optional>
#include <string>

namespace qvr {

namespace findtext {
inline constexpr const char* kWrapToTop = "String not found! Do you want to start from top to bottom?";
inline constexpr const char* kWrapToBottom = "String not found! Do you want to start from bottom to top?";
} // namespace findtext

enum class FindMatch { Exact, AnyWord, AllWords };

struct FindOptions {
    std::string what; // trimmed by the search; empty finds nothing
    bool matchCase = false;
    FindMatch match = FindMatch::Exact;
    bool down = true;
};

// Whether a plain text matches (an empty or blank string never does).
bool plainTextMatches(const std::string& plain, const FindOptions& options);

// The index of the next matching message after `current` (nullopt: start at the first row going
// down, the last going up; no question is then needed). Off the end the prompt asks the wrap
// question; No stops (nullopt).
// After one wrap the whole list has been searched: the search then stops rather than asking
// again, so a string found nowhere cannot keep the user in a loop of questions.
std::optional<size_t> findMessage(const CMessageList& messages, std::optional<size_t> current,
    const FindOptions& options, IUserPrompt& prompt);

} // namespace qvr
