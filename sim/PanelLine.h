#pragma once
// The serial line settings of the virtual panel on its pseudo-terminal, what it can tell of
// the client's, and the timing and noise of a line.
//
// A pseudo-terminal carries bytes, not bits: the kernel keeps the client's baud rate, stop bits
// and input-parity checking (INPCK) in the terminal's settings, which the master side reads with
// tcgetattr, but it clears PARENB and forces 8 data bits. What survives of the parity is
// PARODD (odd) and INPCK (the client checks parity, so it has switched parity on): INPCK with
// PARODD is odd, INPCK alone is even, neither is none. A client that enables even parity
// without checking it looks like one without parity; our own link always checks it.
// [any thread]: plain values and pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <termios.h>
#include <vector>

namespace qvr::sim {

enum class LineParity : uint8_t { None, Odd, Even };

struct PanelLine {
    uint32_t baud = 9600;
    LineParity parity = LineParity::None;
    uint8_t stopBits = 1; // 1 or 2
    bool operator==(const PanelLine&) const = default;
};

// The client's line as the terminal settings show it; nullopt for a baud rate without a number.
std::optional<PanelLine> lineFromTermios(const termios& tio);
// The client's line on the pty whose master is `masterFd`; nullopt when it cannot be read.
std::optional<PanelLine> observeClientLine(int masterFd);

// "9600 8N1", "1200 8O2": for logs and the display's status line.
std::string lineText(const PanelLine& line);
// "none", "odd", "even" and back.
const char* parityWord(LineParity parity);
std::optional<LineParity> parseParityWord(const std::string& text);

// Microseconds one byte takes on the line: start bit, 8 data bits, parity bit, stop bits.
uint32_t byteTimeUs(const PanelLine& line);

// What a receiver set to another rate or framing makes of `count` bytes sent on the line: a
// few bytes of garbage, deterministic for a given `seed` so that runs can be repeated.
std::vector<uint8_t> lineNoise(std::size_t count, uint32_t seed);

} // namespace qvr::sim
