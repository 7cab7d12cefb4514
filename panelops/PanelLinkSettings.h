#pragma once
// The panel link's settings as plain values: the panel address, the Computer Interface,
// terminal, tape and printer ports with their line records, and the Ethernet details. The
// Communication Setup dialog edits a copy of this record; the link applies it.
// [any thread]: plain values.
#include "linkcomm/Checksum.h"
#include "linkcomm/LinkEnums.h"

#include <array>
#include <cstdint>
#include <string>

namespace qvr {

// Ports of the link: 1-4 are COM1-COM4, 5 is the Ethernet (TCP) link.
inline constexpr uint8_t kLinkPortCom1 = 1;
inline constexpr uint8_t kLinkPortCom4 = 4;
inline constexpr uint8_t kLinkPortEthernet = 5;
inline constexpr uint16_t kDefaultTcpPort = 10000;
inline constexpr uint16_t kMinTcpPort = 10000;
inline constexpr uint16_t kMaxTcpPort = 10999;

// One line record: indexes into the enumerations of the link (BAUD_ENUM_QVR ...).
struct LinkLineRecord {
    int32_t baud = BAUD_9600;
    int32_t parity = PARITY_ENUM_NONE;
    int32_t dataBits = DATA_ENUM_8; // always 8 bits
    int32_t stop = STOP_ENUM_ONE; // 0 one, 2 two
    int32_t cts = REQUIRECTS_NO; // always 0
    int32_t checksum = CHECKSUM_XOR; // CHECKSUM_TYPE; only the Computer Interface line uses it
    bool operator==(const LinkLineRecord&) const = default;
};

struct PortSettings {
    uint8_t port = kLinkPortCom1;
    LinkLineRecord line;
    bool operator==(const PortSettings&) const = default;
};

struct EthernetSettings {
    uint16_t tcpPort = kDefaultTcpPort;
    bool inUse = false; // an Ethernet address has been entered and accepted
    std::array<uint8_t, 4> address {0, 0, 0, 0};
    std::string addressText = "0.0.0.0"; // "%d.%d.%d.%d" of address
    bool operator==(const EthernetSettings&) const = default;
};

struct PanelLinkSettings {
    uint8_t groupNumber = 0; // 0-15
    uint16_t unitNumber = 0; // 0-4095
    PortSettings computerInterface;
    PortSettings terminal; // kept and edited; no operation uses it
    PortSettings tape;
    PortSettings printer {kLinkPortEthernet, {}}; // kept and edited; no operation uses it
    EthernetSettings ethernet;
    bool operator==(const PanelLinkSettings&) const = default;
};

// group x 4096 + unit.
constexpr uint16_t panelAddressOf(uint8_t group, uint16_t unit)
{
    return static_cast<uint16_t>(((group & 0x0F) << 12) | (unit & 0x0FFF));
}

// "%d.%d.%d.%d".
std::string ipAddressText(const std::array<uint8_t, 4>& address);

} // namespace qvr
