// PanelLink: settings in and out, initialisation of the library, requests and the wait.
#include "panelops/PanelLink.h"

#include "document/AppSettings.h"
#include "document/SettingsNames.h"
#include "linkcomm/LinkEnums.h"
#include "linkcomm/ProtocolCodes.h"
#include "panelops/LinkPromptAdapter.h"

#include <algorithm>

namespace qvr {

// The library asks the peer gate about each address it connects to; admission is decided by
// m_peerLocks, which lockTarget enables only inside an operation on a TCP port.
PanelLink::PanelLink()
    : m_comm(std::make_unique<CSerialComm>())
    , m_linkPrompt(std::make_unique<LinkPromptAdapter>())
{
    m_comm->setPrompt(m_linkPrompt.get());
    m_comm->setPeerGate([this](const ResolvedAddress& peer) { return m_peerLocks.admit(peer); });
}

PanelLink::~PanelLink() = default;

void PanelLink::setGroupAndUnit(uint8_t group, uint16_t unit)
{
    m_settings.groupNumber = group;
    m_settings.unitNumber = unit;
}

uint16_t PanelLink::panelAddress() const
{
    return panelAddressOf(m_settings.groupNumber, m_settings.unitNumber);
}

// ---- Settings in and out ----------------------------------------------------------------------

void PanelLink::loadLineSettings(const CSystemAttributes& a)
{
    LinkLineRecord& ci = m_settings.computerInterface.line;
    ci.baud = a.ciBaud;
    ci.parity = a.ciParity;
    // The attribute byte is a flag: any non-zero value means two stop bits.
    ci.stop = a.ciStopBits != 0 ? STOP_ENUM_TWO : STOP_ENUM_ONE;
    ci.checksum = a.ciChecksum;

    LinkLineRecord& term = m_settings.terminal.line;
    term.baud = a.termBaud;
    term.parity = a.termParity;
    term.stop = a.termStopBits;

    LinkLineRecord& tape = m_settings.tape.line;
    tape.baud = a.tapeBaud;
    // The tape line has no parity or stop bytes in the attributes, so fixed values are used.
    tape.parity = PARITY_ENUM_NONE;
    tape.stop = STOP_ENUM_ONE;

    LinkLineRecord& printer = m_settings.printer.line;
    printer.baud = a.printerBaud;
    printer.parity = a.printerParity;
    printer.stop = a.printerStopBits;
}

void PanelLink::saveLineSettings(CSystemAttributes& a) const
{
    // Narrows by truncation to the low byte of each index.
    const auto byte = [](int32_t value) { return static_cast<uint8_t>(value); };
    const LinkLineRecord& ci = m_settings.computerInterface.line;
    a.ciBaud = byte(ci.baud);
    a.ciParity = byte(ci.parity);
    a.ciStopBits = ci.stop != 0 ? 1 : 0;
    a.ciChecksum = byte(ci.checksum);
    const LinkLineRecord& term = m_settings.terminal.line;
    a.termBaud = byte(term.baud);
    a.termParity = byte(term.parity);
    a.termStopBits = byte(term.stop);
    a.tapeBaud = byte(m_settings.tape.line.baud);
    const LinkLineRecord& printer = m_settings.printer.line;
    a.printerBaud = byte(printer.baud);
    a.printerParity = byte(printer.parity);
    a.printerStopBits = byte(printer.stop);
}

ComSettings PanelLink::comSettings() const
{
    ComSettings com;
    com.groupNumber = m_settings.groupNumber;
    com.unitNumber = m_settings.unitNumber;
    com.ciPort = m_settings.computerInterface.port;
    com.termPort = m_settings.terminal.port;
    com.tapePort = m_settings.tape.port;
    com.printerPort = m_settings.printer.port;
    com.ipAddress = m_settings.ethernet.address;
    com.ipPort = m_settings.ethernet.tcpPort;
    com.ethernet = m_settings.ethernet.inUse;
    // Pacing is held by the library object rather than in m_settings, so it is read back from
    // there.
    com.fastEthernet = ethernetPacing() == EthernetPacing::Fast;
    return com;
}

void PanelLink::applyComSettings(const ComSettings& com)
{
    m_settings.groupNumber = com.groupNumber;
    m_settings.unitNumber = com.unitNumber;
    m_settings.computerInterface.port = com.ciPort;
    m_settings.terminal.port = com.termPort;
    m_settings.tape.port = com.tapePort;
    m_settings.printer.port = com.printerPort;
    m_settings.ethernet.address = com.ipAddress;
    // The text form is derived here so that lockTarget and applyPort, which use addressText,
    // follow the new numeric address.
    m_settings.ethernet.addressText = ipAddressText(com.ipAddress);
    m_settings.ethernet.tcpPort = com.ipPort;
    m_settings.ethernet.inUse = com.ethernet;
    setEthernetPacing(com.fastEthernet ? EthernetPacing::Fast : EthernetPacing::Compatible);
}

void PanelLink::loadSettings(const ISettingsStore& store, CSystemAttributes& attributes)
{
    const bool firstRun = isFirstRun(store);
    if (!firstRun)
        qvr::loadLineSettings(store, attributes);
    // The attributes are copied into the link even on a first run, so the link always starts from
    // the project's line values.
    loadLineSettings(attributes);
    if (firstRun)
        return;
    // Starts from the link's current values, so whatever loadComSettings leaves untouched stays as
    // it was.
    ComSettings com = comSettings();
    loadComSettings(store, com);
    applyComSettings(com);
}

void PanelLink::saveSettings(ISettingsStore& store, const CSystemAttributes& attributes) const
{
    qvr::saveLineSettings(store, attributes);
    saveComSettings(store, comSettings());
}

// ---- Hooks ------------------------------------------------------------------------------------

void PanelLink::setComPortDevice(uint8_t port, const std::string& devicePath)
{
    m_comm->setComPortDevice(port, devicePath);
}

std::string PanelLink::comPortDevice(uint8_t port) const
{
    return m_comm->comPortDevice(port);
}

void PanelLink::setLinkTiming(const LinkTiming& timing)
{
    m_comm->setTiming(timing);
}

void PanelLink::setEthernetPacing(EthernetPacing pacing)
{
    m_comm->setEthernetPacing(pacing);
}

EthernetPacing PanelLink::ethernetPacing() const
{
    return m_comm->ethernetPacing();
}

void PanelLink::setTraceHook(TraceHook hook)
{
    m_comm->setTraceHook(std::move(hook));
}

void PanelLink::setPrompt(IUserPrompt* prompt)
{
    m_prompt = prompt;
    m_linkPrompt->setPrompt(prompt);
}

void PanelLink::attachProgress(IProgressSink* sink, int lower, int upper, int step)
{
    m_progress = sink;
    m_progressLower = lower;
    m_progressUpper = upper;
    m_progressStep = step;
    m_progressPosition = lower;
}

// ---- Operations -------------------------------------------------------------------------------

// Within an operation, the lock of the port's target; a link moved to another target gives the
// old one back first.
bool PanelLink::lockTarget(const PortSettings& port)
{
    // Outside an operation nothing is locked; for example, initializeComputerInterface called on
    // its own skips locking, while runRequestQuiet always runs inside one.
    if (m_operationDepth == 0)
        return true;
    // Named as set; the device's real path is looked up only when the lock changes hands. A TCP
    // panel is locked on the addresses its host resolves to, as the connection tries them.
    const bool tcp = port.port == kLinkPortEthernet;
    const std::string setting = tcp ? tcpTarget(m_settings.ethernet.addressText, m_settings.ethernet.tcpPort)
                                    : m_comm->comPortDevice(port.port);
    const bool held = tcp ? m_peerLocks.enabled() : !m_targetLock.target().empty();
    // The same target inside the same operation keeps its lock, so repeated requests do not
    // release and retake it.
    if (held && setting == m_lockedSetting)
        return true;
    // The old target is released before the new one is taken, so a link never holds two.
    m_lockedSetting = setting;
    m_targetLock.release();
    m_peerLocks.disable();
    if (!tcp)
        return m_targetLock.acquire(serialTarget(setting));
    m_peerLocks.enable(
        hostForDisplay(m_settings.ethernet.addressText) + ":" + std::to_string(m_settings.ethernet.tcpPort));
    return true;
}

void PanelLink::endOperation()
{
    // A zero depth ignores stray calls; only the call that brings the depth back to zero closes
    // the port and frees the locks.
    if (m_operationDepth == 0 || --m_operationDepth > 0)
        return;
    m_comm->CloseComPort();
    if (m_comm->isSocketOpen())
        m_comm->CloseSocketConnection();
    m_targetLock.release();
    m_peerLocks.disable();
}

uint32_t PanelLink::applyPort(const PortSettings& port, CHECKSUM_TYPE checksum)
{
    CSerialComm& c = *m_comm;
    // Recorded before locking, so even a port-conflict status can name the settings that were
    // tried.
    m_usedPort = port;
    m_usedChecksum = checksum;
    if (!lockTarget(port))
        return status::kPortConflict;
    c.SetPanelAddress(panelAddress());
    c.SetCheckSum(checksum);
    c.SetCommModeToCOM();
    // For Ethernet only the TCP details are set and success is returned without
    // InitializeCommMode.
    if (port.port == kLinkPortEthernet) {
        c.SetDuzorFlag(1);
        c.SetTCPPort(m_settings.ethernet.tcpPort);
        c.SetIPAddress(m_settings.ethernet.addressText);
        return status::kSuccess;
    }
    // The TCP details are cleared so that a serial initialisation leaves nothing from an earlier
    // Ethernet one.
    c.SetDuzorFlag(0);
    c.SetTCPPort(0);
    c.SetIPAddress("");
    c.SetBaudRate(GetBaudRateFromBaudEnum(port.line.baud));
    c.SetParity(GetParityFromParityEnum(port.line.parity));
    c.SetByteSize(GetDataBitsFromDataEnum(port.line.dataBits));
    c.SetStopBits(GetStopBitsFromStopEnum(port.line.stop));
    c.SetCOMPortSel(port.port);
    return c.InitializeCommMode();
}

bool PanelLink::initializeWith(const PortSettings& port, CHECKSUM_TYPE checksum)
{
    m_lastStatus = applyPort(port, checksum);
    showStatus(m_lastStatus);
    return m_lastStatus == status::kSuccess;
}

bool PanelLink::initializeComputerInterface()
{
    return initializeWith(
        m_settings.computerInterface, static_cast<CHECKSUM_TYPE>(m_settings.computerInterface.line.checksum));
}

bool PanelLink::initializeTape()
{
    return initializeWith(m_settings.tape, CHECKSUM_XOR);
}

uint32_t PanelLink::runRequestQuiet(uint8_t code, bool multiPacket, const uint8_t* data, uint32_t length,
    uint8_t* destination, uint32_t capacity, uint32_t* received)
{
    // If the caller already holds an operation, this nests inside it and the port stays open;
    // otherwise the port is closed when this function returns.
    const PanelOperation operation(*this);
    m_lastStatus = applyPort(
        m_settings.computerInterface, static_cast<CHECKSUM_TYPE>(m_settings.computerInterface.line.checksum));
    if (m_lastStatus != status::kSuccess)
        return m_lastStatus;
    m_lastStatus = m_comm->ProccessMsgCode(code, multiPacket, data, length, destination, capacity, received);
    // A failure here returns without waitForResult, so the library's error code is neither read
    // nor reset.
    if (m_lastStatus != status::kSuccess) {
        // The request never started; the library keeps no result to take.
        return m_lastStatus;
    }
    m_lastStatus = waitForResult();
    return m_lastStatus;
}

bool PanelLink::runRequest(uint8_t code, bool multiPacket, const uint8_t* data, uint32_t length,
    uint8_t* destination, uint32_t capacity, uint32_t* received)
{
    const uint32_t result = runRequestQuiet(code, multiPacket, data, length, destination, capacity, received);
    showStatus(result);
    return result == status::kSuccess;
}

uint32_t PanelLink::waitForResult()
{
    using std::chrono::milliseconds;
    // Both intervals are kept at 1 ms or more, and the poll never exceeds the step. For example,
    // step 400 and statusPoll 1000 give a poll of 400.
    const auto step = std::max(m_waitTiming.stepInterval, milliseconds(1));
    const auto poll = std::clamp(m_waitTiming.statusPoll, milliseconds(1), step);
    auto nextStep = Clock::now() + step;
    bool abortSent = false;
    // The library wakes us as soon as the request ends; between its answers we step the bar on
    // the caller's interval and ask the sink about Cancel.
    const auto slice = [&] {
        // Each wait lasts until the next step, at most one poll. For example, with 30 ms to the
        // step and a 50 ms poll it waits 30 ms; once the step is due it waits 0.
        const auto untilStep = std::chrono::duration_cast<milliseconds>(nextStep - Clock::now());
        return std::clamp(untilStep, milliseconds(0), poll);
    };
    while (m_comm->waitForStatus(slice()) == status::kInProgress) {
        if (Clock::now() >= nextStep) {
            stepProgress();
            nextStep += step;
            // After a stall longer than a step, the schedule restarts from now rather than firing
            // a burst of catch-up steps.
            if (nextStep <= Clock::now())
                nextStep = Clock::now() + step;
        }
        // The abort is sent at most once, however long the request takes to end.
        if (!abortSent && m_progress != nullptr && m_progress->cancelRequested()) {
            m_comm->AbortCommunication();
            abortSent = true;
        }
    }
    m_comm->TerminateThread();
    const uint32_t result = m_comm->GetCommErrorCode();
    // The code is reset to kIdle after being read, so the next wait does not see this request's
    // result.
    m_comm->SetCommErrorCode(status::kIdle);
    return result;
}

void PanelLink::stepProgress()
{
    if (m_progress == nullptr)
        return;
    // Past upper the position jumps back to lower, not to lower plus the overshoot. For example,
    // lower 0, upper 100, step 30 gives 0, 30, 60, 90, 0.
    m_progressPosition += m_progressStep;
    if (m_progressPosition > m_progressUpper)
        m_progressPosition = m_progressLower;
    m_progress->setValue(m_progressPosition);
}

void PanelLink::abort()
{
    m_comm->AbortCommunication();
}

void loadComDevices(const ISettingsStore& store, PanelLink& link)
{
    // Ports are 1-based; port N uses key kComDevice[N-1].
    for (uint8_t port = 1; port <= 4; ++port) {
        const auto path = store.readString(settings::kComSection, settings::kComDevice[port - 1]);
        // A missing or empty stored path leaves that port's device as it was.
        if (path && !path->empty())
            link.setComPortDevice(port, *path);
    }
}

void saveComDevices(ISettingsStore& store, const PanelLink& link)
{
    for (uint8_t port = 1; port <= 4; ++port)
        store.writeString(settings::kComSection, settings::kComDevice[port - 1], link.comPortDevice(port));
}

} // namespace qvr
