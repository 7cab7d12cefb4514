/*
 * Finds the first character of a code form or a stored text that the panel cannot show, and words
 * that finding. The code form is walked with matchCodeFormSequence, which consumes whole tokens
 * and codes, so only the characters left outside them are tested. The stored text is walked with
 * StoredTextScanner, and only its Character items are tested. Positions are reported 1-based.
 */
#include "message/TextValidation.h"

#include "message/MessageText.h"
#include "message/StoredTextScanner.h"
#include "project/TextCodes.h"

#include <cstdio>

namespace qvr {

namespace {

using namespace textcode;

bool isTokenBracket(uint8_t c)
{
    return c == kTokenOpen || c == kTokenClose;
}

bool panelShows(uint8_t c)
{
    // The printable range without '<' and '>', which in both forms belong only to tokens.
    return c >= kFirstPrintable && c <= kLastPrintable && !isTokenBracket(c);
}

} // namespace

std::optional<TextProblem> findCodeFormProblem(std::string_view codeForm)
{
    std::string bytes;
    for (size_t pos = 0; pos < codeForm.size();) {
        // A span above zero means a sequence starting at pos was recognised, and it is stepped
        // over whole.
        if (const size_t span = matchCodeFormSequence(codeForm, pos, bytes); span > 0) {
            pos += span;
            continue;
        }
        const auto c = static_cast<uint8_t>(codeForm[pos]);
        if (!panelShows(c))
            return TextProblem {pos + 1, c, isTokenBracket(c)};
        ++pos;
    }
    return std::nullopt;
}

std::optional<TextProblem> findStoredTextProblem(std::string_view stored)
{
    StoredTextScanner scanner(stored);
    TextItem item;
    while (scanner.next(item)) {
        if (item.kind != TextItemKind::Character || panelShows(item.value))
            continue;
        // A blinking bracket is named as the bracket; any other byte as itself.
        const bool bracket = isTokenBracket(item.value);
        // item.value has the blink bit cleared. A bracket is reported by that value, and any other
        // byte by its raw stored value, so a blinking 0xC9 is named as 0xC9.
        return TextProblem {
            item.offset + 1, bracket ? item.value : static_cast<uint8_t>(stored[item.offset]), bracket};
    }
    return std::nullopt;
}

std::string describeTextProblem(const TextProblem& problem)
{
    std::string text = "position " + std::to_string(problem.position) + ": ";
    if (problem.tokenBracket) {
        text += '\'';
        text += static_cast<char>(problem.character);
        return text + "' is not part of a known token";
    }
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", problem.character);
    // A character that has a glyph of its own is shown with its code; a control byte only by code.
    if (problem.character >= 0xA0 || (problem.character >= kFirstPrintable && problem.character < 0x7F)) {
        text += '\'';
        text += static_cast<char>(problem.character);
        text += "' (";
        text += code;
        text += ')';
    } else {
        text += code;
    }
    return text + " is not a character the panel can show";
}

} // namespace qvr
