/*
 * Finds a character's glyph bytes in a font's table and tests single dots; a glyph is its blocks
 * in row order, seven bytes per block, one byte per dot row.
 */
#include "message/PixelFont.h"

#include "message/PixelFontData.h"

namespace qvr {

const PixelFont& PixelFont::forSize(int size)
{
    static const PixelFont fonts[] = {
        PixelFont(1, 1, 1, fontdata::kSize1),
        PixelFont(2, 2, 2, fontdata::kSize2),
        PixelFont(3, 3, 3, fontdata::kSize3),
        PixelFont(4, 4, 4, fontdata::kSize4),
        PixelFont(5, 2, 4, fontdata::kSize5),
    };
    if (size < 1 || size > 5)
        size = 1;
    return fonts[size - 1];
}

std::span<const uint8_t> PixelFont::glyph(uint8_t ch) const
{
    if (!hasGlyph(ch))
        return {};
    const size_t bytes = static_cast<size_t>(bytesPerGlyph());
    // Glyphs lie back to back from kFirstGlyph, so glyph ch starts at byte (ch - 0x21) *
    // bytesPerGlyph().
    return m_table.subspan(static_cast<size_t>(ch - kFirstGlyph) * bytes, bytes);
}

bool PixelFont::dot(uint8_t ch, int x, int y) const
{
    if (!hasGlyph(ch) || x < 0 || y < 0 || x >= widthDots() || y >= heightDots())
        return false;
    // Size-5 font, 2 blocks wide: dot (7, 9) is in block 1 * 2 + 1 = 3, at byte 3 * 7 + 2 = 23,
    // mask 0x20 >> 1; bit 0x20 is the leftmost of the six dots.
    const int block = (y / kBlockHeight) * m_blocksWide + x / kBlockWidth;
    const uint8_t row = glyph(ch)[static_cast<size_t>(block * kBlockHeight + y % kBlockHeight)];
    return (row & (0x20 >> (x % kBlockWidth))) != 0;
}

} // namespace qvr
