#pragma once
// An RGB picture in memory, 3 bytes a pixel, rows top to bottom: what the preview draws into and
// what the GUI shows (as a QImage over rgb()) or the command line saves as PNG.
// [any thread]: a buffer is used by one thread at a time.
#include <cstdint>
#include <span>
#include <vector>

namespace qvr {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    bool operator==(const Rgb&) const = default;
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    // A black picture; negative sizes count as 0.
    PixelBuffer(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Row-major RGB bytes, width() * 3 bytes a row.
    std::span<const uint8_t> rgb() const { return m_rgb; }
    std::span<const uint8_t> row(int y) const;
    // The same bytes, writable, for decoders that fill a whole picture.
    std::span<uint8_t> rgbData() { return m_rgb; }

    void fill(Rgb colour);
    // The pixel at (x, y); black outside the picture.
    Rgb pixel(int x, int y) const;
    // Sets one pixel; nothing happens outside the picture.
    void setPixel(int x, int y, Rgb colour);
    // A filled round LED dot whose 4 x 4 box has its top-left corner at (x, y), clipped to the
    // picture: the box without its four corner pixels.
    void drawDot(int x, int y, Rgb colour);
    // Copies `source` with its top-left corner at (x, y), clipped to this picture.
    void blit(const PixelBuffer& source, int x, int y);

    bool operator==(const PixelBuffer&) const = default;

private:
    uint8_t* at(int x, int y) { return &m_rgb[(static_cast<size_t>(y) * m_width + x) * 3]; }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgb;
};

} // namespace qvr
