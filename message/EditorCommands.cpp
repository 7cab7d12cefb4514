/*
 * Implements the editor's formatting and token-insertion commands over a document of characters,
 * each carrying a format. Each command clamps and orders the selection first. It then applies the
 * bracket rule so that no command splits a token or lands inside one. Formatting changes each
 * selected character and also the typing format that the next typed characters take. Inserting a
 * token replaces the selection and leaves the caret after the token.
 */
#include "message/EditorCommands.h"

#include "message/TextTokens.h"

#include <algorithm>

namespace qvr {
namespace {

using namespace textcode;

constexpr char kOpen = static_cast<char>(kTokenOpen);
constexpr char kClose = static_cast<char>(kTokenClose);

EditorSelection normalised(const EditorDocument& document, EditorSelection selection)
{
    // Clamped, then ordered: {12, 3} in an 8-character document becomes {3, 8}.
    selection.start = std::min(selection.start, document.size());
    selection.end = std::min(selection.end, document.size());
    if (selection.start > selection.end)
        std::swap(selection.start, selection.end);
    return selection;
}

bool holdsBracket(const EditorDocument& document, EditorSelection selection)
{
    // An empty selection holds no bracket.
    return std::any_of(document.begin() + static_cast<std::ptrdiff_t>(selection.start),
        document.begin() + static_cast<std::ptrdiff_t>(selection.end),
        [](const EditorChar& c) { return c.ch == kOpen || c.ch == kClose; });
}

// The bracket rule shared by every command: no '<' or '>' selected and not inside a token.
bool isOutsideTokens(const EditorDocument& document, EditorSelection selection)
{
    // A selection starting inside a token fails even when it holds no bracket.
    return !holdsBracket(document, selection) && !isInsideToken(document, selection.start);
}

template<typename Change> void changeSelection(EditorState& state, EditorSelection selection, Change change)
{
    // The typing format is changed too, so a command with an empty selection still affects the
    // next typed text.
    for (size_t i = selection.start; i < selection.end; ++i)
        change(state.document[i].format);
    change(state.typingFormat);
}

bool insertByIndex(EditorState& state, const std::string& token)
{
    // An empty token means the index has no token, so the command fails and the document is
    // unchanged.
    return !token.empty() && insertToken(state, token);
}

} // namespace

// A token holds no '<' or '>' inside, so looking back from pos, the first bracket decides: a '>'
// closes any token before pos; a '<' is the only place a token around pos can start.
bool isInsideToken(const EditorDocument& document, size_t pos)
{
    pos = std::min(pos, document.size());
    // A '<' more than the longest token's length back cannot open a token that reaches pos, so the
    // search stops there.
    const size_t lowest = pos >= kLongestTokenLength ? pos - kLongestTokenLength : 0;
    for (size_t i = pos; i > lowest; --i) {
        const char c = document[i - 1].ch;
        // A line break before pos, like a '>', ends any token that could surround pos.
        if (c == kClose || c == kEditorLineBreak)
            return false;
        if (c == kOpen) {
            // Reads at most the longest token's length from the '<' and asks whether a token
            // starts there.
            std::string text;
            for (size_t j = i - 1; j < std::min(document.size(), i - 1 + kLongestTokenLength); ++j)
                text += document[j].ch;
            const std::optional<TokenMatch> token = matchToken(text, 0);
            // Inside only when the token ends past pos: a 4-character token at 4 holds pos 6 (8 >
            // 6), not pos 8. A caret right before the '<' is outside, since scanning starts at pos
            // - 1.
            return token && i - 1 + token->length > pos;
        }
    }
    return false;
}

bool canApplyColourOrSize(const EditorDocument& document, EditorSelection selection)
{
    selection = normalised(document, selection);
    if (isOutsideTokens(document, selection))
        return true;
    // Otherwise allowed only for a selection that starts with '<' and ends with '>', as when one
    // whole token is selected.
    return selection.end > selection.start && document[selection.start].ch == kOpen
        && document[selection.end - 1].ch == kClose;
}

bool canToggleBlink(const EditorDocument& document, EditorSelection selection)
{
    return isOutsideTokens(document, normalised(document, selection));
}

bool canInsertToken(const EditorDocument& document, EditorSelection selection)
{
    return isOutsideTokens(document, normalised(document, selection));
}

bool applyColour(EditorState& state, TextColour colour)
{
    if (!canApplyColourOrSize(state.document, state.selection))
        return false;
    changeSelection(
        state, normalised(state.document, state.selection), [colour](EditorFormat& f) { f.colour = colour; });
    return true;
}

bool applySize(EditorState& state, int size)
{
    // A size outside kMinSize..kMaxSize is refused before anything changes.
    if (size < kMinSize || size > kMaxSize || !canApplyColourOrSize(state.document, state.selection))
        return false;
    changeSelection(
        state, normalised(state.document, state.selection), [size](EditorFormat& f) { f.size = size; });
    return true;
}

bool toggleBlink(EditorState& state)
{
    if (!canToggleBlink(state.document, state.selection))
        return false;
    const EditorSelection selection = normalised(state.document, state.selection);
    // Blink is switched off only when every selected character but line breaks already blinks;
    // otherwise it is switched on for all.
    bool allUnderlined = true;
    for (size_t i = selection.start; i < selection.end; ++i) {
        if (state.document[i].ch != kEditorLineBreak && !state.document[i].format.blink)
            allUnderlined = false;
    }
    // With nothing selected the typing format's blink alone decides.
    if (selection.start == selection.end)
        allUnderlined = state.typingFormat.blink;
    const bool blink = !allUnderlined;
    changeSelection(state, selection, [blink](EditorFormat& f) { f.blink = blink; });
    return true;
}

bool insertToken(EditorState& state, std::string_view token)
{
    const std::optional<TokenMatch> match = matchToken(token, 0);
    // The whole string must be one token: "<HH>x" matches only a prefix, so its length differs and
    // it is refused.
    if (!match || match->length != token.size() || !canInsertToken(state.document, state.selection))
        return false;
    const EditorSelection selection = normalised(state.document, state.selection);
    EditorFormat format = state.typingFormat;
    // The token keeps the typing size and colour but never blinks.
    format.blink = false;
    const EditorDocument inserted = makeEditorDocument(token, format);
    auto& document = state.document;
    // Erasing before inserting at the same start replaces the selection.
    document.erase(document.begin() + static_cast<std::ptrdiff_t>(selection.start),
        document.begin() + static_cast<std::ptrdiff_t>(selection.end));
    document.insert(
        document.begin() + static_cast<std::ptrdiff_t>(selection.start), inserted.begin(), inserted.end());
    // Start 5 and a 10-character token put the caret at 15, with nothing selected.
    const size_t caret = selection.start + inserted.size();
    state.selection = {caret, caret};
    return true;
}

bool insertTimeToken(EditorState& state, int index)
{
    return insertByIndex(state, timeTokenByIndex(index));
}

bool insertDateToken(EditorState& state, int index)
{
    return insertByIndex(state, dateTokenByIndex(index));
}

bool insertControlToken(EditorState& state, int index)
{
    return insertByIndex(state, controlTokenByIndex(index));
}

bool insertDatasetToken(EditorState& state, int index)
{
    return insertByIndex(state, datasetTokenByIndex(index));
}

void resetSizeAndColour(EditorDocument& document)
{
    // Every character's size and colour are reset; blink and the typing format are left as they
    // are.
    for (EditorChar& c : document) {
        c.format.size = kInitialSize;
        c.format.colour = kInitialColour;
    }
}

} // namespace qvr
