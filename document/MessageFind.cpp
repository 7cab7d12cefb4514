/*
 * plainTextMatches tests one plain text against the find options. findMessage walks the message
 * list from a position, converts each message's stored text to its plain form, and tests it with
 * plainTextMatches. When the walk runs off an end it asks through IUserPrompt before going on from
 * the other end.
 */
#include "document/MessageFind.h"

#include "message/MessageText.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace qvr {
namespace {

std::string folded(std::string text, bool matchCase)
{
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
    if (!matchCase)
        std::transform(text.begin(), text.end(), text.begin(),
            [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    // Only spaces are trimmed; tabs and other whitespace stay.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

bool plainTextMatches(const std::string& plain, const FindOptions& options)
{
    const std::string what = folded(trimmed(options.what), options.matchCase);
    if (what.empty())
        return false;
    const std::string text = folded(plain, options.matchCase);
    if (options.match == FindMatch::Exact)
        return text.find(what) != std::string::npos;
    std::vector<std::string> words;
    std::istringstream split(what);
    // The stream splits on any run of whitespace, so repeated spaces give no empty words.
    for (std::string word; split >> word;)
        words.push_back(word);
    // Words match as substrings: "CAT" matches "CONCATENATE".
    const auto contains = [&](const std::string& word) { return text.find(word) != std::string::npos; };
    return options.match == FindMatch::AnyWord ? std::any_of(words.begin(), words.end(), contains)
                                               : std::all_of(words.begin(), words.end(), contains);
}

std::optional<size_t> findMessage(const CMessageList& messages, std::optional<size_t> current,
    const FindOptions& options, IUserPrompt& prompt)
{
    const size_t count = messages.GetCount();
    if (count == 0 || trimmed(options.what).empty())
        return std::nullopt;
    const auto matches = [&](size_t index) {
        return plainTextMatches(storedTextToPlainForm(messages.GetAt(index)->GetText()), options);
    };
    // Positions as signed steps so that "before the first row" has a value.
    const int64_t last = static_cast<int64_t>(count) - 1;
    // Going down with no current row, the search starts at -1 so the first step lands on row 0.
    // Going up, it starts at count so the first step lands on the last row.
    int64_t index = current ? static_cast<int64_t>(*current) : (options.down ? -1 : last + 1);
    const int64_t step = options.down ? 1 : -1;
    bool wrapped = !current; // from an end the first pass covers the whole list
    // At most count + 1 rows are tested, so after a wrap the current row itself is tested last.
    // Example: count 3, current 1, going down tests rows 2, 0, 1, 2.
    for (int64_t visited = 0; visited <= last + 1;) {
        index += step;
        if (index < 0 || index > last) {
            // A search that has already wrapped, or that started from an end, stops without
            // asking.
            if (wrapped || !prompt.AskYesNo(options.down ? findtext::kWrapToTop : findtext::kWrapToBottom))
                return std::nullopt;
            wrapped = true;
            index = options.down ? 0 : last;
        }
        ++visited;
        if (matches(static_cast<size_t>(index)))
            return static_cast<size_t>(index);
    }
    return std::nullopt;
}

} // namespace qvr
