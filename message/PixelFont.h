#pragma once
// One of the panel's pixel fonts (character sizes 1..5): glyphs for the characters 0x21..0x7E
// built of blocks of 6 x 7 dots. Every other character, space included, has no glyph and draws
// nothing.
// [any thread]: fonts are immutable; forSize returns references to static objects.
#include <cstdint>
#include <span>

namespace qvr {

class PixelFont {
public:
    static constexpr uint8_t kFirstGlyph = 0x21;
    static constexpr uint8_t kLastGlyph = 0x7E;
    static constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1; // 94
    static constexpr int kBlockWidth = 6; // dots
    static constexpr int kBlockHeight = 7; // dots, one byte each

    // The font of a character size 1..5; any other value gives the size-1 font.
    static const PixelFont& forSize(int size);

    int size() const { return m_size; }
    int blocksWide() const { return m_blocksWide; }
    int blocksHigh() const { return m_blocksHigh; }
    int widthDots() const { return m_blocksWide * kBlockWidth; }
    int heightDots() const { return m_blocksHigh * kBlockHeight; }
    int bytesPerGlyph() const { return m_blocksWide * m_blocksHigh * kBlockHeight; }

    // The whole table: kGlyphCount glyphs of bytesPerGlyph() bytes.
    std::span<const uint8_t> table() const { return m_table; }

    static constexpr bool hasGlyph(uint8_t ch) { return ch >= kFirstGlyph && ch <= kLastGlyph; }
    // The bytes of a character's glyph; empty when the character has none.
    std::span<const uint8_t> glyph(uint8_t ch) const;
    // Whether dot (x, y) of a character's glyph is lit; x 0..widthDots()-1 from the left,
    // y 0..heightDots()-1 from the top. False outside the glyph and for characters without one.
    bool dot(uint8_t ch, int x, int y) const;

    PixelFont(int size, int blocksWide, int blocksHigh, std::span<const uint8_t> table)
        : m_size(size)
        , m_blocksWide(blocksWide)
        , m_blocksHigh(blocksHigh)
        , m_table(table)
    {
    }

private:
    int m_size;
    int m_blocksWide;
    int m_blocksHigh;
    std::span<const uint8_t> m_table;
};

} // namespace qvr
