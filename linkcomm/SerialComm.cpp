// CSerialComm: construction, settings, opening and closing the port and the TCP connection.
#include "linkcomm/SerialComm.h"

#include "linkcomm/AbortSignal.h"
#include "linkcomm/LinkPrompt.h"
#include "linkcomm/TcpTransport.h"

using namespace qvr;

// The TCP transport and the abort signal are made in the initializer list, so both exist before
// any setting or connect call. SetDefault then InitCommStruct set the protocol settings to their
// starting values.
CSerialComm::CSerialComm()
    : m_tcp(std::make_unique<TcpTransport>())
    , m_abort(std::make_unique<AbortSignal>())
{
    SetDefault();
    InitCommStruct();
}

// The worker is stopped first, so no request is still using the TCP connection or the serial port
// when they are closed.
CSerialComm::~CSerialComm()
{
    stopWorker();
    m_tcp->close();
    m_serial.closePort();
}

// Resets the line settings, the mode (COM), the DUZOR flag (off) and the status (idle). The panel
// address, COM port and checksum are set by InitCommStruct instead, and no port or connection is
// closed here.
void CSerialComm::SetDefault()
{
    m_context.continuationSequence = 0;
    m_context.continuationFlags = 0;
    m_context.plcNumber = 1;
    m_context.alarmHistCount = 0;
    m_context.amountSent.store(0);
    m_line = SerialLineSettings {};
    m_fBinary = 1;
    m_fParity = 1;
    m_mode = kModeCom;
    m_packetDriverLibrary = nullptr;
    m_duzor = 0;
    m_status.store(status::kIdle);
}

void CSerialComm::InitCommStruct()
{
    m_panelAddress = 0x1001;
    m_comPort = 1;
    m_checksum = CHECKSUM_CRC;
}

// A null handle is refused and leaves the mode and the stored handle as they were.
bool CSerialComm::SetCommModeToEthernet(void* packetDriverLibrary)
{
    if (packetDriverLibrary == nullptr)
        return false;
    m_packetDriverLibrary = packetDriverLibrary;
    m_mode = kModePacketDriver;
    return true;
}

void CSerialComm::setComPortDevice(int32_t port, const std::string& devicePath)
{
    m_comDevices[port] = devicePath;
}

// An explicit mapping always wins. Otherwise COM n maps to /dev/ttyS(n-1), so COM1 gives
// /dev/ttyS0 and COM3 gives /dev/ttyS2. Port 0 or a negative port gives an empty path, which
// OpenCOMPort reports as Missing.
std::string CSerialComm::comPortDevice(int32_t port) const
{
    const auto found = m_comDevices.find(port);
    if (found != m_comDevices.end())
        return found->second;
    // COM1 is the first on-board UART, as on the PCs the panels were set up from.
    return port >= 1 ? "/dev/ttyS" + std::to_string(port - 1) : std::string();
}

// Any open connection is closed, so a connection kept open under Fast pacing is never carried over
// into the new pacing.
void CSerialComm::setEthernetPacing(EthernetPacing pacing)
{
    m_pacing = pacing;
    m_tcp->close();
}

uint32_t CSerialComm::InitializeCommMode()
{
    switch (m_mode) {
    case kModeCom:
        // With the DUZOR flag at 1, exchanges go over TCP and connect per exchange, so no serial
        // port is opened and success is returned at once.
        return m_duzor == 1 ? status::kSuccess : InitializeCOMPort();
    case kModePacketDriver:
        return InitializeEthernetMode();
    default:
        return status::kModeOutOfRange;
    }
}

uint32_t CSerialComm::InitializeCOMPort()
{
    return OpenCOMPort(m_comPort);
}

uint32_t CSerialComm::OpenCOMPort(int32_t port)
{
    // The port number is stored even when the open fails, so InitializeCOMPort retries the same
    // port later.
    m_comPort = port;
    const std::string device = comPortDevice(port);
    if (device.empty()) {
        // With no device path, any port still open is closed and the failure record is rebuilt
        // from scratch. This way no detail from an earlier failure survives.
        m_serial.closePort();
        m_openFailure = {};
        m_openFailure.reason = PortOpenFailure::Reason::Missing;
        m_openFailure.detail = "No serial device is set for COM" + std::to_string(port) + ".";
        return status::kPortOpenFailed;
    }
    SerialLineSettings line = m_line;
    // Only bit 0 of the stored flags counts: a flag of 2 gives false, and a flag of 3 gives true.
    line.binary = (m_fBinary & 1) != 0;
    line.parityCheck = (m_fParity & 1) != 0;
    return m_serial.open(device, line, m_openFailure);
}

uint32_t CSerialComm::CloseComPort()
{
    return m_serial.closePort() ? status::kSuccess : status::kCloseFailed;
}

bool CSerialComm::CreateQVRSocket()
{
    // An empty address fails without any connect attempt. Otherwise the connect is bounded by
    // connectTimeoutMs and can be cut short by the abort signal.
    if (m_ipAddress.empty())
        return false;
    return m_tcp->connect(
        m_ipAddress, m_tcpPort, std::chrono::milliseconds(m_timing.connectTimeoutMs), m_abort.get());
}

uint32_t CSerialComm::connectFailureStatus() const
{
    return m_tcp->lastConnectFailure().reason == ConnectFailure::Reason::InUse ? status::kPortConflict
                                                                               : status::kTransmissionError;
}

void CSerialComm::setPeerGate(qvr::PeerGate gate)
{
    m_tcp->setPeerGate(std::move(gate));
}

const qvr::ConnectFailure& CSerialComm::lastConnectFailure() const
{
    return m_tcp->lastConnectFailure();
}

bool CSerialComm::isSocketOpen() const
{
    return m_tcp->isOpen();
}

bool CSerialComm::CloseSocketConnection()
{
    // The result is false whether or not a connection was open.
    m_tcp->close();
    return false;
}

void CSerialComm::notice(const std::string& text) const
{
    if (m_prompt != nullptr)
        m_prompt->linkNotice(text);
}
