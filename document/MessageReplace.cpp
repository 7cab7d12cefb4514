/*
 * Replaces find-string occurrences inside a message's stored text while leaving its codes intact.
 * targetsOf turns the find options into case-folded targets, longest first; plainCharacters lists
 * the displayable characters with their byte offsets; replaceInStoredText walks them with matchAt
 * and copies the bytes between matches unchanged. replaceInMessage filters the message first and
 * runs the capacity check on the changed copy.
 */
#include "document/MessageReplace.h"

#include "message/MessageText.h"
#include "message/StoredTextScanner.h"
#include "message/TextValidation.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace qvr {
namespace {

// Set on a stored character byte for blinking; it is ORed onto each replacement character so the
// new text blinks like the first character it replaces.
constexpr uint8_t kBlinkBit = 0x80;

char folded(char c, bool matchCase)
{
    return matchCase ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The strings to replace: the whole trimmed string, or each of its words; longest first, so
// that where two words start at one place the longer one wins.
std::vector<std::string> targetsOf(const FindOptions& options)
{
    std::vector<std::string> targets;
    if (options.match == FindMatch::Exact) {
        const size_t first = options.what.find_first_not_of(' ');
        if (first != std::string::npos)
            targets.push_back(options.what.substr(first, options.what.find_last_not_of(' ') - first + 1));
    } else {
        std::istringstream split(options.what);
        for (std::string word; split >> word;)
            targets.push_back(word);
    }
    for (std::string& target : targets)
        std::transform(target.begin(), target.end(), target.begin(),
            [&](char c) { return folded(c, options.matchCase); });
    // stable_sort keeps equal-length words in their typed order. Example: "ab abc" gives ["abc",
    // "ab"], so at "abcd" the three-letter word is the one replaced.
    std::stable_sort(targets.begin(), targets.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return targets;
}

// The plain characters of a stored text: each with its byte offset and blinking.
struct PlainCharacter {
    size_t offset;
    char value;
    bool blink;
};

std::vector<PlainCharacter> plainCharacters(std::string_view stored)
{
    std::vector<PlainCharacter> characters;
    StoredTextScanner scanner(stored);
    // Only Character items are kept, so bytes of anything else between two kept characters show as
    // a gap in their offsets.
    for (TextItem item; scanner.next(item);)
        if (item.kind == TextItemKind::Character)
            characters.push_back({item.offset, static_cast<char>(item.value), item.blink});
    return characters;
}

// The length of the target that starts at character `at` over characters that stand next to
// each other in the stored text (0: none).
size_t matchAt(const std::vector<PlainCharacter>& characters, size_t at,
    const std::vector<std::string>& targets, bool matchCase)
{
    for (const std::string& target : targets) {
        if (target.empty() || at + target.size() > characters.size())
            continue;
        bool matches = true;
        for (size_t i = 0; matches && i < target.size(); ++i) {
            const PlainCharacter& c = characters[at + i];
            // Each character after the first must sit at the byte right after the previous one; a
            // gap means something else lies in between, so that occurrence is not taken.
            matches = folded(c.value, matchCase) == target[i]
                && (i == 0 || c.offset == characters[at + i - 1].offset + 1);
        }
        if (matches)
            return target.size();
    }
    return 0;
}

} // namespace

std::optional<std::string> replacementProblem(std::string_view replacement)
{
    for (size_t i = 0; i < replacement.size(); ++i) {
        const auto c = static_cast<uint8_t>(replacement[i]);
        if (c < 0x20 || c > 0x7E || c == '<' || c == '>')
            return describeTextProblem(TextProblem {i + 1, c, c == '<' || c == '>'});
    }
    return std::nullopt;
}

std::optional<std::string> replaceInStoredText(
    std::string_view stored, const FindOptions& options, std::string_view replacement)
{
    const std::vector<std::string> targets = targetsOf(options);
    const std::vector<PlainCharacter> characters = plainCharacters(stored);
    std::string out;
    size_t copied = 0; // bytes of `stored` already in `out`
    bool replaced = false;
    // The index moves by one past a miss and by the whole length past a replacement, so replaced
    // occurrences never overlap.
    for (size_t at = 0; at < characters.size();) {
        const size_t length = matchAt(characters, at, targets, options.matchCase);
        if (length == 0) {
            ++at;
            continue;
        }
        const PlainCharacter& first = characters[at];
        out.append(stored.substr(copied, first.offset - copied));
        for (char c : replacement)
            out.push_back(first.blink ? static_cast<char>(static_cast<uint8_t>(c) | kBlinkBit) : c);
        // Because matchAt demanded consecutive offsets, the occurrence fills exactly `length`
        // bytes, so this is the first byte after it.
        copied = first.offset + length;
        at += length;
        replaced = true;
    }
    if (!replaced)
        return std::nullopt;
    out.append(stored.substr(copied));
    return out;
}

MessageReplacement replaceInMessage(const CMessage& message, const FindOptions& options,
    std::string_view replacement, MessageChecker& checker)
{
    MessageReplacement result;
    // The find match is tested on the plain form first; a message that fails it stays NoMatch even
    // if its stored text holds a target.
    if (message.GetAttributes().GetChained()
        || !plainTextMatches(storedTextToPlainForm(message.GetText()), options))
        return result;
    std::optional<std::string> text = replaceInStoredText(message.GetText(), options, replacement);
    if (!text)
        return result;
    result.message = message;
    result.message.SetText(std::move(*text));
    // The check runs on the copy, so a refused message leaves the original unchanged; the copy's
    // last error becomes the reason.
    if (!checker.check(result.message)) {
        result.status = ReplaceStatus::Refused;
        result.reason = result.message.GetLastError();
        return result;
    }
    result.status = ReplaceStatus::Replaced;
    return result;
}

} // namespace qvr
