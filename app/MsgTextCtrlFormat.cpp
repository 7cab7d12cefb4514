/*
 * Keeps a character's size, colour and blink in custom properties of its character format and
 * derives the drawn font size, stretch, colour and underline from them. charFormat writes both the
 * properties and the drawing, and editorFormat reads only the properties back. twoInchPointSize
 * sets the base size from which the drawing is scaled.
 */
#include "app/MsgTextCtrlFormat.h"

#include "project/TextCodes.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>

using namespace qvr;

namespace msgtextformat {

namespace {

// The attributes' own properties in the character format.
constexpr int kSizeProperty = QTextFormat::UserProperty + 1;
// Stored as the colour enum's integer value; editorFormat accepts only the three known values.
constexpr int kColourProperty = QTextFormat::UserProperty + 2;
constexpr int kBlinkProperty = QTextFormat::UserProperty + 3;

int validSize(int size)
{
    // Any size outside the known range falls back to the initial size, which also keeps the
    // unit-table lookups in charFormat in bounds.
    return size >= textcode::kMinSize && size <= textcode::kMaxSize ? size : textcode::kInitialSize;
}

qreal pointSizeOf(const QFont& font)
{
    // A font set in pixels has no point size of its own; ask what it came out as.
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

} // namespace

qreal twoInchPointSize(const QFont& boxFont, const QFont& desktopFont)
{
    const qreal points = pointSizeOf(desktopFont);
    QFont measured = boxFont;
    // The box's font is measured at the desktop's point size and compared with the desktop font's
    // own height.
    measured.setPointSizeF(points);
    const qreal boxHeight = QFontMetricsF(measured).height();
    const qreal desktopHeight = QFontMetricsF(desktopFont).height();
    // A box font that is already tall enough keeps the desktop size; otherwise the size is scaled
    // by the height ratio. For example, 10 pt with a desktop height of 16 and a box height of 14
    // gives about 11.43 pt. A zero or negative height also keeps the desktop size.
    return boxHeight >= desktopHeight || boxHeight <= 0 ? points : points * desktopHeight / boxHeight;
}

QTextCharFormat charFormat(const EditorFormat& format, qreal twoInchPoints)
{
    QTextCharFormat chars;
    const int size = validSize(format.size);
    chars.setProperty(kSizeProperty, size);
    chars.setProperty(kColourProperty, static_cast<int>(format.colour));
    chars.setProperty(kBlinkProperty, format.blink);

    const int heightUnits = textcode::kSizeHeightUnits[size];
    const int widthUnits = textcode::kSizeWidthUnits[size];
    chars.setFontPointSize(twoInchPoints * heightUnits);
    // Integer stretch in percent: width units half the height units give 50.
    chars.setFontStretch(100 * widthUnits / heightUnits);
    const RgbColour rgb = rgbForColour(format.colour);
    chars.setForeground(QColor(rgb.red, rgb.green, rgb.blue));
    chars.setFontUnderline(format.blink);
    return chars;
}

EditorFormat editorFormat(const QTextCharFormat& chars)
{
    EditorFormat format;
    if (chars.hasProperty(kSizeProperty))
        format.size = validSize(chars.intProperty(kSizeProperty));
    if (chars.hasProperty(kColourProperty)) {
        const int colour = chars.intProperty(kColourProperty);
        for (const TextColour known : {TextColour::Red, TextColour::Green, TextColour::Yellow})
            if (colour == static_cast<int>(known))
                format.colour = known;
    }
    // A format with no blink property reads as not blinking.
    format.blink = chars.boolProperty(kBlinkProperty);
    return format;
}

} // namespace msgtextformat
