/*
 * Builds the editor's test texts by driving EditorState the way keystrokes would: each character
 * goes in at the caret with the current typing format, and the format calls in between decide what
 * later characters get.
 */
#include "tests/gui/EditorTyping.h"

namespace guitest {

using namespace qvr;

void typeText(EditorState& state, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        // selection.end is the caret; the character goes in there and start and end are then both
        // set just past it, so any selection collapses and the next character follows this one.
        state.document.insert(
            state.document.begin() + static_cast<long>(state.selection.end), {*c, state.typingFormat});
        state.selection.start = state.selection.end = state.selection.end + 1;
    }
}

void typeColoursSizesAndBlink(EditorState& state)
{
    typeText(state, "RED ");
    applyColour(state, TextColour::Green);
    typeText(state, "GREEN ");
    applyColour(state, TextColour::Yellow);
    typeText(state, "YELLOW\n");
    for (int size = 1; size <= 5; ++size) {
        applySize(state, size);
        typeText(state, "S");
    }
    applySize(state, 1);
    applyColour(state, TextColour::Red);
    typeText(state, "\n");
    toggleBlink(state);
    typeText(state, "PUMP");
    toggleBlink(state);
    typeText(state, " ");
}

} // namespace guitest
