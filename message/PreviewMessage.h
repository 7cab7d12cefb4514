#pragma once
// What the preview needs to know of a message and of the display that shows it. Filled from the
// project's records by PreviewSetup (or by a test); the preview never touches the records.
// [any thread]: plain values.
#include <string>

namespace qvr {

// The display model the preview simulates, from the catalogue's PANELDETAILS.
struct PreviewDisplay {
    int lines = 4; // display lines, in 2-inch units
    int charsPerLine = 20; // characters per line, in 2-inch units
    bool hasColour = true; // false: every character shows red
    bool numericOnly = false; // true: anything but '0'..'9' shows as a blank
};

// A message as the preview draws it: its stored text and the display options that move it.
struct PreviewMessage {
    std::string text = std::string(1, '\xFF'); // stored text
    bool chained = false; // shows its chain members in turn instead of a text
    bool scrolling = false;
    bool scrollLeft = true; // direction when scrolling: left, else upwards
    int scrollLine = 1; // 1..4: the 2-inch row that a left-scrolling line sits on
    int scrollRate = 1; // 1..100: sets the timer interval
    bool center = false;
    bool blink = false; // "Blink Message": every character blinks
};

} // namespace qvr
