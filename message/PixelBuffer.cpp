/*
 * Implements an RGB picture held in one row-major byte vector, 3 bytes a pixel. Each public reader
 * or writer checks or clips its coordinates, so positions outside the picture read black or change
 * nothing. The private at() does no checking and is reached only after that clipping.
 */
#include "message/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace qvr {

namespace {

// Pixels of a 4 x 4 round dot, row by row: each row's first lit column and its length.
struct DotRow {
    int from;
    int count;
};
// For a dot placed at (10, 5), rows 5 and 8 light x 11..12, and rows 6 and 7 light x 10..13.
constexpr DotRow kDotRows[4] = {{1, 2}, {0, 4}, {0, 4}, {1, 2}};

} // namespace

// The sizes are clamped before the vector is sized, so width * height * 3 is never formed from a
// negative value.
PixelBuffer::PixelBuffer(int width, int height)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_rgb(static_cast<size_t>(m_width) * m_height * 3, 0)
{
}

std::span<const uint8_t> PixelBuffer::row(int y) const
{
    if (y < 0 || y >= m_height)
        return {};
    return std::span<const uint8_t>(m_rgb).subspan(
        static_cast<size_t>(y) * m_width * 3, static_cast<size_t>(m_width) * 3);
}

void PixelBuffer::fill(Rgb colour)
{
    // Black is every byte 0, so a single memset replaces the per-pixel loop.
    if (colour == Rgb {}) {
        std::memset(m_rgb.data(), 0, m_rgb.size());
        return;
    }
    for (size_t i = 0; i < m_rgb.size(); i += 3) {
        m_rgb[i] = colour.r;
        m_rgb[i + 1] = colour.g;
        m_rgb[i + 2] = colour.b;
    }
}

Rgb PixelBuffer::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    const uint8_t* p = &m_rgb[(static_cast<size_t>(y) * m_width + x) * 3];
    return {p[0], p[1], p[2]};
}

void PixelBuffer::setPixel(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* p = at(x, y);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

void PixelBuffer::drawDot(int x, int y, Rgb colour)
{
    for (int dy = 0; dy < 4; ++dy) {
        const int py = y + dy;
        if (py < 0 || py >= m_height)
            continue;
        // Each row is clipped on its own; when it lies wholly off the picture, `to` is not above
        // `from` and the inner loop does not run.
        const int from = std::max(x + kDotRows[dy].from, 0);
        const int to = std::min(x + kDotRows[dy].from + kDotRows[dy].count, m_width);
        for (int px = from; px < to; ++px) {
            uint8_t* p = at(px, py);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
}

void PixelBuffer::blit(const PixelBuffer& source, int x, int y)
{
    // With x = -2, a source 5 wide and this picture 10 wide, fromX is 2 and toX is 5, so source
    // columns 2..4 land on columns 0..2.
    const int fromX = std::max(0, -x), toX = std::min(source.m_width, m_width - x);
    if (fromX >= toX)
        return;
    // A negative y skips source rows above the picture, and the loop also stops at the bottom of
    // either picture.
    for (int sy = std::max(0, -y); sy < source.m_height && y + sy < m_height; ++sy) {
        const uint8_t* src = &source.m_rgb[(static_cast<size_t>(sy) * source.m_width + fromX) * 3];
        // Each clipped row is contiguous in both buffers, so one memcpy copies it.
        std::memcpy(at(x + fromX, y + sy), src, static_cast<size_t>(toX - fromX) * 3);
    }
}

} // namespace qvr
