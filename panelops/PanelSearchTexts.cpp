// The words of a found panel, shared by qvrctl's lines and the Find Panel window.
#include "panelops/PanelSearch.h"

namespace qvr {

std::string parityWord(int32_t parityIndex)
{
    // Any parity that maps to neither none nor odd is named "even".
    switch (GetParityFromParityEnum(parityIndex)) {
    case kParityNone:
        return "none";
    case kParityOdd:
        return "odd";
    default:
        return "even";
    }
}

std::string checksumName(int32_t checksum)
{
    // Any checksum other than CHECKSUM_NONE or CHECKSUM_CRC is named "xor".
    switch (checksum) {
    case CHECKSUM_NONE:
        return "none";
    case CHECKSUM_CRC:
        return "crc";
    default:
        return "xor";
    }
}

std::string addressWords(uint16_t address)
{
    // The group is the top 4 bits and the unit the low 12 bits: 0x2005 gives "2:5".
    return std::to_string(address >> 12) + ":" + std::to_string(address & 0x0FFF);
}

std::string foundLinkText(const FoundPanel& found)
{
    return found.tcp ? "tcp:" + found.host + ":" + std::to_string(found.tcpPort) : "serial:" + found.device;
}

std::string identityText(const StatusId& id)
{
    const StatusIdTexts texts = statusIdTexts(id);
    // Falls back to the raw number when statusIdTexts gives no name, for example "device type 5".
    const std::string model
        = texts.deviceType.empty() ? "device type " + std::to_string(id.deviceType) : texts.deviceType;
    return model + ", revision " + texts.revisionCode + ", " + texts.eepromMemory;
}

std::string describeFoundPanel(const FoundPanel& found)
{
    std::string text = foundLinkText(found) + " ";
    // A TCP panel is described by its pacing, a serial one by baud, parity and stop bits; the
    // checksum, address and identity follow in both cases.
    if (found.tcp)
        text += found.pacing == EthernetPacing::Fast ? "fast pacing" : "compatible pacing";
    else
        text += std::to_string(GetBaudRateFromBaudEnum(found.line.baud)) + " baud, parity "
            + parityWord(found.line.parity) + ", " + (found.line.stop != 0 ? "2 stop bits" : "1 stop bit");
    return text + ", checksum " + checksumName(found.line.checksum) + ", address "
        + addressWords(found.address) + ": " + identityText(found.identity);
}

void applyFoundPanel(const FoundPanel& found, PanelLinkSettings& settings)
{
    // Same split as addressWords: 0x2005 sets group 2 and unit 5.
    settings.groupNumber = static_cast<uint8_t>(found.address >> 12);
    settings.unitNumber = static_cast<uint16_t>(found.address & 0x0FFF);
    LinkLineRecord& line = settings.computerInterface.line;
    line.checksum = found.line.checksum;
    // A serial find copies the line settings and returns before the Ethernet part, so the port
    // choice and the TCP port stay as they were.
    if (!found.tcp) {
        line.baud = found.line.baud;
        line.parity = found.line.parity;
        line.stop = found.line.stop != 0 ? STOP_ENUM_TWO : STOP_ENUM_ONE;
        return;
    }
    // A TCP find switches the port to Ethernet and keeps the serial baud, parity and stop bits
    // unchanged.
    settings.computerInterface.port = kLinkPortEthernet;
    settings.ethernet.tcpPort = found.tcpPort;
}

} // namespace qvr
