/*
 * Parses the `--link` text over a copy of the saved settings, changing only the link fields.
 */
#include "app/LinkOverride.h"

#include <cstdio>

std::optional<LinkOverride> parseLinkOverride(
    const std::string& text, const qvr::ComSettings& saved, std::string& error)
{
    LinkOverride result {saved, {}};
    // Needs the "serial:" prefix with at least one character after it; the device text is taken as
    // it stands.
    if (text.rfind("serial:", 0) == 0 && text.size() > 7) {
        result.serialDevice = text.substr(7);
        result.com.ciPort = 1;
        result.com.ethernet = false;
        return result;
    }
    unsigned a = 0, b = 0, c = 0, d = 0, port = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "tcp:%u.%u.%u.%u:%u%c", &a, &b, &c, &d, &port, &tail) == 5 && a < 256
        && b < 256 && c < 256 && d < 256 && port > 0 && port < 65536) {
        result.com.ciPort = qvr::kPortEthernet;
        result.com.ethernet = true;
        result.com.ipAddress = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c),
            static_cast<uint8_t>(d)};
        result.com.ipPort = static_cast<uint16_t>(port);
        return result;
    }
    error = "--link: expected tcp:A.B.C.D:PORT or serial:DEVICE, got \"" + text + "\"";
    return std::nullopt;
}
