// PanelLink: the status messages, and the description of the settings a failing request used.
#include "panelops/PanelLink.h"

#include "linkcomm/LinkEnums.h"
#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/StatusKind.h"
#include "linkcomm/TcpTransport.h"

#include <cstdio>

namespace qvr {

namespace {

const char* checksumName(CHECKSUM_TYPE type)
{
    switch (type) {
    case CHECKSUM_NONE:
        return "none";
    case CHECKSUM_CRC:
        return "CRC";
    case CHECKSUM_XOR:
        return "XOR";
    case CHECKSUM_OR:
        return "OR";
    case CHECKSUM_SUM:
        return "SUM";
    }
    return "unknown";
}

const char* parityName(uint8_t parity)
{
    switch (parity) {
    case kParityNone:
        return "none";
    case kParityOdd:
        return "odd";
    default:
        return "even";
    }
}

const char* stopBitsName(uint8_t stopBits)
{
    switch (stopBits) {
    case kStopBitsOneAndHalf:
        return "1.5 stop bits";
    case kStopBitsTwo:
        return "2 stop bits";
    default:
        return "1 stop bit";
    }
}

// Statuses whose usual cause is a wrong port, address, line setting or checksum kind.
bool pointsAtSettings(uint32_t s)
{
    const StatusKind kind = statusKind(s);
    return kind == StatusKind::LinkSettings || kind == StatusKind::PortAccess;
}

} // namespace

std::string PanelLink::describe(const PortSettings& port, CHECKSUM_TYPE checksum, uint16_t address) const
{
    std::string text;
    if (port.port == kLinkPortEthernet) {
        text = "Ethernet " + hostForDisplay(m_settings.ethernet.addressText) + ":"
            + std::to_string(m_settings.ethernet.tcpPort);
    } else {
        // The device path says which port; "COM1" is only the slot it was chosen for.
        const std::string device = m_comm->comPortDevice(port.port);
        text = (device.empty() ? "COM" + std::to_string(port.port) + " (no device)" : device) + ", "
            + std::to_string(GetBaudRateFromBaudEnum(port.line.baud)) + " baud, "
            + std::to_string(GetDataBitsFromDataEnum(port.line.dataBits)) + " data bits, parity "
            + parityName(GetParityFromParityEnum(port.line.parity)) + ", "
            + stopBitsName(GetStopBitsFromStopEnum(port.line.stop));
    }
    char addressText[48];
    std::snprintf(addressText, sizeof addressText, "panel address %d:%d (0x%04X)", address >> 12,
        address & 0x0FFF, address);
    return text + ", checksum " + checksumName(checksum) + ", " + addressText;
}

std::string PanelLink::describeSettings() const
{
    return describe(m_settings.computerInterface,
        static_cast<CHECKSUM_TYPE>(m_settings.computerInterface.line.checksum), panelAddress());
}

std::string PanelLink::statusText(uint32_t s) const
{
    std::string text = statusMessage(s);
    if (s == status::kPortConflict) {
        // The lock of the target the operation used: a TCP panel's or a serial device's.
        const std::string& refusal
            = m_usedPort.port == kLinkPortEthernet ? m_peerLocks.failure() : m_targetLock.failure();
        if (!refusal.empty())
            return text + "\n" + refusal;
    }
    if (text.empty())
        return text;
    // A refusal proves the line works, whatever the status (a refusal with error 0 is a wrong
    // code): the panel's own reason follows the system's text instead of advice on the link.
    if (statusKind(s) != StatusKind::PortAccess) {
        if (const std::string refusal = refusalDiagnosis(m_comm->lastWireObservation()); !refusal.empty())
            return text + "\n" + refusal;
    }
    if (!pointsAtSettings(s))
        return text;
    if (const std::string detail = linkDetail(s); !detail.empty())
        text += "\n" + detail;
    return text
        + "\n\nLink settings used: " + describe(m_usedPort, m_usedChecksum, m_comm->GetPanelAddress());
}

std::string PanelLink::linkDetail(uint32_t s) const
{
    if (s == status::kPortOpenFailed || s == status::kPortAccessDenied)
        return m_comm->lastOpenFailure().detail;
    const bool tcp = m_usedPort.port == kLinkPortEthernet;
    if (tcp && s == status::kTransmissionError
        && m_comm->lastConnectFailure().reason != ConnectFailure::Reason::None)
        return m_comm->lastConnectFailure().detail;
    return wireDiagnosis(m_comm->lastWireObservation(), {m_usedChecksum, m_comm->GetPanelAddress(), tcp});
}

void PanelLink::showStatus(uint32_t s) const
{
    const std::string text = statusText(s);
    if (!text.empty() && m_prompt != nullptr)
        m_prompt->Error(text);
}

} // namespace qvr
