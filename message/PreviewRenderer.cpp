/*
 * Draws a DisplaySimulation's current layout into a PixelBuffer: render walks the layout's lines,
 * drawLine scans each line's stored text into items, drawItem applies size and colour changes and
 * expands clock and dataset items, and drawCharacter places glyphs as LED dots. FrameContext
 * carries the pen, size and colour between these calls, so items must be drawn in text order. The
 * field and whole-display entry points only choose the buffer size and origin, from the scroll
 * view or from the display size.
 */
#include "message/PreviewRenderer.h"

#include "message/PixelFont.h"
#include "message/PreviewGeometry.h"
#include "message/StoredTextScanner.h"

#include <algorithm>
#include <string_view>

namespace qvr {

namespace {

using namespace preview;

// Everything drawing one frame needs, and the pen position on the current line.
struct FrameContext {
    const PreviewMessage& message;
    const PreviewDisplay& display;
    const ClockReading& clock;
    bool blinkOn;
    PixelBuffer& out;
    int x = 0; // left edge of the next character, in buffer pixels
    int lineTop = 0; // top of the current line, in buffer pixels
    // Height of the current line in 2-inch units; a cell of fewer units is pushed down to the
    // line's bottom.
    int lineHeight = 1; // units
    int size = textcode::kInitialSize;
    TextColour colour = kInitialColour;
};

void drawGlyph(const PixelFont& font, uint8_t ch, int left, int top, Rgb colour, PixelBuffer& out)
{
    const std::span<const uint8_t> glyph = font.glyph(ch);
    for (int block = 0; block < font.blocksWide() * font.blocksHigh(); ++block) {
        // A block is 6 dots (24 pixels) wide and 7 dots (28 pixels) high, so block 3 of a 2-wide
        // glyph sits 24 pixels right and 28 down.
        const int blockLeft = left + (block % font.blocksWide()) * PixelFont::kBlockWidth * kDotPitch;
        const int blockTop = top + (block / font.blocksWide()) * PixelFont::kBlockHeight * kDotPitch;
        for (int row = 0; row < PixelFont::kBlockHeight; ++row) {
            const uint8_t bits = glyph[static_cast<size_t>(block * PixelFont::kBlockHeight + row)];
            for (int col = 0; bits != 0 && col < PixelFont::kBlockWidth; ++col)
                if (bits & (0x20 >> col))
                    out.drawDot(blockLeft + col * kDotPitch, blockTop + row * kDotPitch, colour);
        }
    }
}

bool isBlank(const FrameContext& f, uint8_t ch, bool blinking)
{
    // In the blink-off phase every character of a blinking message, and any character with its own
    // blink bit, is blank.
    if (!f.blinkOn && (f.message.blink || blinking))
        return true;
    return f.display.numericOnly && !(ch >= '0' && ch <= '9');
}

// Draws one character cell at the pen and moves the pen on. Returns false once the pen has
// passed the right edge, after which nothing more of the line can show.
bool drawCharacter(FrameContext& f, uint8_t ch, bool blinking)
{
    // Checked before drawing, so a character that starts inside the buffer is drawn even if it
    // runs past the right edge.
    if (f.x >= f.out.width())
        return false;
    const int heightUnits = textcode::kSizeHeightUnits[f.size];
    if (PixelFont::hasGlyph(ch) && !isBlank(f, ch, blinking)) {
        const int cellTop = f.lineTop + (f.lineHeight - heightUnits) * kLineHeight;
        // For a 1-unit size in a 2-unit line, cellTop is lineTop + 32 and glyphTop 4 pixels lower,
        // one dot row per height unit.
        const int glyphTop = cellTop + heightUnits * kDotPitch;
        const Rgb colour = f.display.hasColour ? ledColour(f.colour) : kRed;
        drawGlyph(PixelFont::forSize(f.size), ch, f.x, glyphTop, colour, f.out);
    }
    // The pen moves on for blanks and for bytes without a glyph, so they still take their cell's
    // width.
    f.x += textcode::kSizeWidthUnits[f.size] * kCharWidth;
    return true;
}

bool drawItem(FrameContext& f, const TextItem& item)
{
    switch (item.kind) {
    case TextItemKind::Size:
        f.size = item.value;
        return true;
    case TextItemKind::Colour:
        f.colour = item.colour();
        return true;
    case TextItemKind::Clock:
        // Clock fields draw the reading's characters in the current size and colour, ending the
        // line once the pen is past the edge.
        for (char ch : clockFieldValue(item.clockField, f.clock))
            if (!drawCharacter(f, static_cast<uint8_t>(ch), false))
                return false;
        return true;
    case TextItemKind::Dataset:
        // Shows which dataset the byte belongs to: the first kDigitsPerDataset bytes from
        // kFirstDataset give '1', the next group '2', and so on.
        return drawCharacter(f,
            static_cast<uint8_t>('1' + (item.value - textcode::kFirstDataset) / textcode::kDigitsPerDataset),
            false);
    case TextItemKind::Character:
        return drawCharacter(f, item.value, item.blink);
    case TextItemKind::Control:
    case TextItemKind::LineEnd:
        return true;
    }
    return true;
}

void drawLine(FrameContext& f, const LineLayout& line, int originX)
{
    f.x = line.left - originX;
    f.lineHeight = line.height;
    f.size = std::clamp(line.sizeAtStart, textcode::kMinSize, textcode::kMaxSize);
    f.colour = line.colourAtStart;
    const std::string_view text(f.message.text);
    // Only the line's own bytes are scanned, so its start size and colour come from the layout,
    // not from earlier text.
    StoredTextScanner scanner(text.substr(line.begin, line.end - line.begin));
    TextItem item;
    while (scanner.next(item))
        if (!drawItem(f, item))
            return;
}

} // namespace

ScrollRange horizontalScrollRange(const PreviewDisplay& display)
{
    if (display.charsPerLine <= kFieldChars)
        return {};
    // For 24 characters the bar runs 1..5; at 5 the field's 20 columns show characters 5..24.
    return {true, 1, display.charsPerLine - (kFieldChars - 1)};
}

ScrollRange verticalScrollRange(const PreviewDisplay& display)
{
    if (display.lines <= kFieldLines)
        return {};
    return {true, 1, display.lines - (kFieldLines - 1)};
}

PreviewView clampView(const PreviewView& view, const PreviewDisplay& display)
{
    const ScrollRange h = horizontalScrollRange(display), v = verticalScrollRange(display);
    return {
        std::clamp(view.horizontal, h.minimum, h.maximum), std::clamp(view.vertical, v.minimum, v.maximum)};
}

void PreviewRenderer::render(const ClockReading& clock, int originX, int originY, PixelBuffer& out) const
{
    out.fill(kBackground);
    const PreviewLayout layout = m_simulation.layout();
    // Without a message the frame stays all black.
    if (!layout.message)
        return;
    FrameContext frame {*layout.message, m_simulation.display(), clock, m_simulation.blinkOn(), out};
    for (const LineLayout& line : layout.lines) {
        frame.lineTop = line.top - originY;
        // Lines after the first one that starts below the buffer are not drawn.
        if (frame.lineTop >= out.height())
            break;
        drawLine(frame, line, originX);
    }
}

PixelBuffer PreviewRenderer::renderField(const ClockReading& clock, const PreviewView& view) const
{
    const PreviewView v = clampView(view, m_simulation.display());
    PixelBuffer out(kFieldWidth, kFieldHeight);
    // Horizontal position 3 gives originX = 2 * 24 = 48, so the display's third character lands at
    // the field's left edge.
    render(clock, (v.horizontal - 1) * kCharWidth, (v.vertical - 1) * kLineHeight, out);
    return out;
}

PixelSize wholeDisplaySize(const PreviewDisplay& display)
{
    if (display.lines <= 0 || display.charsPerLine <= 0)
        return {kFieldWidth, kFieldHeight};
    return {display.charsPerLine * kCharWidth, display.lines * kLineHeight};
}

PixelBuffer PreviewRenderer::renderWholeDisplay(const ClockReading& clock) const
{
    const PixelSize size = wholeDisplaySize(m_simulation.display());
    PixelBuffer out(size.width, size.height);
    render(clock, 0, 0, out);
    return out;
}

} // namespace qvr
