/*
 * Maps termios settings to PanelLine values and to text, and derives byte timing and repeatable
 * pseudo-random noise for the simulated serial line.
 */
#include "sim/PanelLine.h"

#include <random>

namespace qvr::sim {

namespace {

struct SpeedName {
    speed_t constant;
    uint32_t rate;
};

// Only rates listed here can be reported; any other speed constant makes lineFromTermios give
// nullopt.
constexpr SpeedName kSpeeds[] = {{B50, 50}, {B75, 75}, {B110, 110}, {B134, 134}, {B150, 150}, {B200, 200},
    {B300, 300}, {B600, 600}, {B1200, 1200}, {B1800, 1800}, {B2400, 2400}, {B4800, 4800}, {B9600, 9600},
    {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};

} // namespace

std::optional<PanelLine> lineFromTermios(const termios& tio)
{
    const speed_t speed = ::cfgetospeed(&tio);
    PanelLine line;
    // Zero marks no match, since no listed rate is zero.
    line.baud = 0;
    for (const SpeedName& s : kSpeeds)
        if (s.constant == speed)
            line.baud = s.rate;
    if (line.baud == 0)
        return std::nullopt;
    const bool checked = (tio.c_iflag & INPCK) != 0;
    const bool odd = (tio.c_cflag & PARODD) != 0;
    // PARODD is tested first, so odd parity is reported even without INPCK.
    line.parity = odd ? LineParity::Odd : checked ? LineParity::Even : LineParity::None;
    line.stopBits = (tio.c_cflag & CSTOPB) != 0 ? 2 : 1;
    return line;
}

std::optional<PanelLine> observeClientLine(int masterFd)
{
    termios tio {};
    if (::tcgetattr(masterFd, &tio) != 0)
        return std::nullopt;
    return lineFromTermios(tio);
}

const char* parityWord(LineParity parity)
{
    switch (parity) {
    case LineParity::Odd:
        return "odd";
    case LineParity::Even:
        return "even";
    case LineParity::None:
        break;
    }
    // Reached by falling out of the switch, so a value outside the enum also reads as "none".
    return "none";
}

std::optional<LineParity> parseParityWord(const std::string& text)
{
    // Reuses parityWord so the words agree in both directions.
    for (const LineParity p : {LineParity::None, LineParity::Odd, LineParity::Even})
        if (text == parityWord(p))
            return p;
    return std::nullopt;
}

std::string lineText(const PanelLine& line)
{
    const char parity = line.parity == LineParity::Odd ? 'O' : line.parity == LineParity::Even ? 'E' : 'N';
    return std::to_string(line.baud) + " 8" + parity + std::to_string(line.stopBits);
}

uint32_t byteTimeUs(const PanelLine& line)
{
    // Example: 9600 8N1 is 10 bits, 10,000,000 / 9600 = 1041 us per byte; 8E2 is 12 bits.
    const uint32_t bits = 1 + 8 + (line.parity == LineParity::None ? 0 : 1) + line.stopBits;
    // Zero baud gives zero instead of dividing by zero.
    return line.baud == 0 ? 0 : bits * 1'000'000 / line.baud;
}

std::vector<uint8_t> lineNoise(std::size_t count, uint32_t seed)
{
    std::minstd_rand generator(seed + 1); // minstd must not start from 0
    std::vector<uint8_t> noise(count);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(generator() >> 7);
    return noise;
}

} // namespace qvr::sim
