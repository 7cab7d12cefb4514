#pragma once
// Small helpers for the preview tests: stored-text pieces and reading dots back from pixels.
#include "message/DisplaySimulation.h"
#include "message/PixelBuffer.h"
#include "message/PreviewRenderer.h"

#include <string>
#include <vector>

namespace qvr::test {

inline const std::string kLineEnd = "\xFF";
inline std::string sizeCode(int size)
{
    return std::string("\x1B") + static_cast<char>('0' + size - 1);
}
inline std::string colourCode(int colour)
{
    return std::string("\x1B"
                       "C")
        + static_cast<char>('0' + colour);
}

inline PreviewMessage textMessage(std::string text)
{
    PreviewMessage m;
    m.text = std::move(text);
    return m;
}

inline const ClockReading kNoon {2024, 3, 5, 12, 34, 56};

// The field of a message after `ticks` timer ticks.
inline PixelBuffer fieldAfter(const PreviewMessage& message, int ticks = 0, PreviewDisplay display = {},
    std::vector<PreviewMessage> chain = {})
{
    DisplaySimulation simulation(message, std::move(chain), display);
    for (int i = 0; i < ticks; ++i)
        simulation.step();
    return PreviewRenderer(simulation).renderField(kNoon);
}

// Whether the dot at dot column x, dot row y of the picture is lit (its centre pixel is not black).
inline bool dotLit(const PixelBuffer& picture, int x, int y)
{
    return picture.pixel(x * 4 + 1, y * 4 + 1) != Rgb {};
}

// The lit dots of a region, one string per dot row ('#' lit, '.' dark).
inline std::vector<std::string> dotRows(const PixelBuffer& picture, int x0, int y0, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + height; ++y) {
        std::string row;
        for (int x = x0; x < x0 + width; ++x)
            row += dotLit(picture, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The lowest pixel row with a lit pixel in columns [x0, x1), or -1.
inline int lowestLitRow(const PixelBuffer& picture, int x0, int x1)
{
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = x0; x < x1; ++x)
            if (picture.pixel(x, y) != Rgb {})
                return y;
    return -1;
}

inline bool isBlack(const PixelBuffer& picture)
{
    for (uint8_t v : picture.rgb())
        if (v != 0)
            return false;
    return true;
}

} // namespace qvr::test
