#pragma once
// The message editor's text commands as rules over the editor model: colour, size and blink on the
// selection, and insertion of tokens at the caret. A token behaves as one unit: formatting applies
// to a selection with no '<' or '>' that does not lie inside a token, or (colour and size) to one
// that begins with '<' and ends with '>'; a token is inserted only where no token is cut.
// The text box calls the can... functions to decide, or runs the commands on a copy of its content.
// [any thread]: pure functions; the state belongs to the caller.
#include "message/EditorText.h"

#include <cstddef>
#include <string_view>

namespace qvr {

// A selection of document positions [start, end); start == end is the caret alone. The caret is at
// `end`. Positions beyond the document are taken as its end; start after end is taken swapped.
struct EditorSelection {
    size_t start = 0;
    size_t end = 0;

    bool operator==(const EditorSelection&) const = default;
};

// The box's content: document, selection, and the format that typing at the caret uses.
struct EditorState {
    EditorDocument document;
    EditorSelection selection;
    EditorFormat typingFormat;
};

// Whether `pos` lies strictly inside a token: after its '<' and before the position after its '>'.
bool isInsideToken(const EditorDocument& document, size_t pos);

// The rules of the commands; all false when the command must do nothing.
bool canApplyColourOrSize(const EditorDocument& document, EditorSelection selection);
bool canToggleBlink(const EditorDocument& document, EditorSelection selection);
bool canInsertToken(const EditorDocument& document, EditorSelection selection);

// Colour or size of the selection, or of the typing format when nothing is selected. Return false
// and change nothing when the rules refuse (or, for the size, when it is not 1..5).
bool applyColour(EditorState& state, TextColour colour);
bool applySize(EditorState& state, int size);

// Blink of the selection: a selection underlined throughout becomes plain, any other underlined.
// With nothing selected it toggles the typing format. False and no change when refused.
bool toggleBlink(EditorState& state);

// Replaces the selection by `token` (which must be one whole token) in the typing format without
// blink, and leaves the caret after it. False and no change when refused or when `token` is not a token.
bool insertToken(EditorState& state, std::string_view token);

// The insert commands by index: time 0..2 ("<HH:MM:SS>", "<HH:MM>", "<HH>"), date 0..2
// ("<DD:MMM:YY>", "<DD:MMM>", "<DD>"), control 0..30 (0x01..0x1F), dataset 0..19 ("<1.1>".."<4.5>").
// False and no change for an index out of range or when insertion is refused.
bool insertTimeToken(EditorState& state, int index);
bool insertDateToken(EditorState& state, int index);
bool insertControlToken(EditorState& state, int index);
bool insertDatasetToken(EditorState& state, int index);

// Every character 2-inch and red, blink kept: what is left when a message stops going to slaves.
void resetSizeAndColour(EditorDocument& document);

} // namespace qvr
