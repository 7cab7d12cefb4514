#pragma once
// Message texts for the editor's tests, built through the core's editor model the way a user
// types and formats them, so that every token and format comes out as the editor would store it.
#include "message/EditorCommands.h"

namespace guitest {

// Types `text` at the caret in the typing format, one keystroke per character.
void typeText(qvr::EditorState& state, const char* text);

// "RED GREEN YELLOW" in those three colours, "SSSSS" in the five character sizes, then on a
// third line, red and at the smallest size, a blinking "PUMP" and a space; the caret is left
// after the space.
void typeColoursSizesAndBlink(qvr::EditorState& state);

} // namespace guitest
