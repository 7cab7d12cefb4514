/*
 * Formats four address bytes as dotted decimal text.
 */
#include "panelops/PanelLinkSettings.h"

#include <cstdio>

namespace qvr {

std::string ipAddressText(const std::array<uint8_t, 4>& address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    return text;
}

} // namespace qvr
