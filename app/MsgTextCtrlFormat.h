#pragma once
// How the message text box keeps a character's attributes and how it draws them. The size, the
// colour and the blink mark are the model: they live in the character format as properties of
// their own, and reading the box back never looks at the font or the colour it draws with.
// The drawing is derived from them and from the desktop's font, so the display can change
// (another desktop font, another scaling) without touching what the message says.
//
// Drawing: the 2-inch size is at least as tall as the desktop's own text; the larger sizes are
// as many times taller as they are inches (4" twice, 6" three times, 8" four times); 8" narrow
// is as tall as 8" and half as wide. Colours as the panel's lights; blinking underlined.
// [UI thread]
#include "message/EditorText.h"

#include <QFont>
#include <QTextCharFormat>

namespace msgtextformat {

// The character format of a character with these attributes, the 2-inch size drawn at
// `twoInchPoints` (see twoInchPointSize).
QTextCharFormat charFormat(const qvr::EditorFormat& format, qreal twoInchPoints);

// The attributes a character format carries; the defaults (2", red, steady) when it carries none.
qvr::EditorFormat editorFormat(const QTextCharFormat& chars);

// The point size the 2-inch size is drawn at: the desktop font's point size, raised until the
// box's font is at least as tall as the desktop's text.
qreal twoInchPointSize(const QFont& boxFont, const QFont& desktopFont);

} // namespace msgtextformat
