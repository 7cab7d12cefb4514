#pragma once
// PanelLink: the program's one link to the master panel. It owns the CSerialComm of the
// communication library and the port settings (Computer Interface, terminal, tape, printer,
// Ethernet), takes the line settings from the project's system attributes and gives them
// back, initialises the library for Computer Interface or Tape mode, runs a request and waits
// for it without blocking the caller's progress and cancel, and turns a failing status into
// the system's message on the user prompt.
//
// Every panel operation (transfer, read-back, panel commands) goes through it. The prompt and
// the progress sink are not owned; attach them for as long as they live.
// [UI thread]: every function is called on the thread that runs the operation; the request
// itself runs on the library's worker.
#include "document/ComSettings.h"
#include "document/SettingsStore.h"
#include "linkcomm/LinkTiming.h"
#include "linkcomm/LinkTrace.h"
#include "linkcomm/SerialComm.h"
#include "panelops/PanelLinkSettings.h"
#include "panelops/PeerLocks.h"
#include "panelops/TargetLock.h"
#include "project/ProgressSink.h"
#include "project/SystemAttributes.h"
#include "project/UserPrompt.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace qvr {

class LinkPromptAdapter;

// How the caller's wait for a request paces itself. The progress bar is stepped once per
// stepInterval (400 ms in the program); the end of the request is noticed at once (the wait
// sleeps on the library's completion), and Cancel is asked about every statusPoll.
// A request that ends wakes the wait at once; a slice that runs out only asks about Cancel, so
// the longer slice costs no latency, and 50 ms keeps a window that repaints between slices
// responsive.
struct RequestWaitTiming {
    std::chrono::milliseconds stepInterval {400};
    std::chrono::milliseconds statusPoll {50};
};

class PanelLink {
public:
    PanelLink();
    ~PanelLink();
    PanelLink(const PanelLink&) = delete;
    PanelLink& operator=(const PanelLink&) = delete;

    // ---- Settings ------------------------------------------------------------------------------
    const PanelLinkSettings& settings() const { return m_settings; }
    PanelLinkSettings& settings() { return m_settings; }
    void setSettings(const PanelLinkSettings& settings) { m_settings = settings; }
    void setGroupAndUnit(uint8_t group, uint16_t unit);
    // group x 4096 + unit of the settings.
    uint16_t panelAddress() const;

    // Line settings from the project's system attributes: the Computer Interface stop index
    // becomes 2 for a non-zero byte, the terminal stop byte is taken unchanged, the tape line
    // always uses parity 0 and stop 0. Ports, address and Ethernet are not touched.
    void loadLineSettings(const CSystemAttributes& attributes);
    // The reverse: the Computer Interface stop byte is 1 for a non-zero index, the terminal
    // stop byte is the index itself.
    void saveLineSettings(CSystemAttributes& attributes) const;

    // The values kept per user in "COM Settings" (address, ports, Ethernet), in and out.
    ComSettings comSettings() const;
    void applyComSettings(const ComSettings& com);
    // Start-up: unless it is a first run (no "LastUsedDateTime"), reads the eleven line values
    // into `attributes`; copies the line settings into the link; then, unless a first run,
    // reads the "COM Settings" values.
    void loadSettings(const ISettingsStore& store, CSystemAttributes& attributes);
    // After every project save: the eleven line values, then the "COM Settings" values.
    void saveSettings(ISettingsStore& store, const CSystemAttributes& attributes) const;

    // ---- Platform and test hooks ---------------------------------------------------------------
    // Device path of COM1-COM4 (a pty in tests).
    void setComPortDevice(uint8_t port, const std::string& devicePath);
    std::string comPortDevice(uint8_t port) const;
    void setLinkTiming(const LinkTiming& timing);
    void setEthernetPacing(EthernetPacing pacing);
    EthernetPacing ethernetPacing() const;
    void setTraceHook(TraceHook hook);
    void setWaitTiming(const RequestWaitTiming& timing) { m_waitTiming = timing; }
    const RequestWaitTiming& waitTiming() const { return m_waitTiming; }

    // Where status messages go (and the tape-out question); null: nothing is shown.
    void setPrompt(IUserPrompt* prompt);
    IUserPrompt* prompt() const { return m_prompt; }

    // The bar stepped while a request runs (range lower-upper, `step` per wait interval; above
    // upper it starts again from lower). Its cancelRequested() aborts the running request.
    // Null detaches. The position starts at `lower`.
    void attachProgress(IProgressSink* sink, int lower = 0, int upper = 100, int step = 1);
    void detachProgress() { attachProgress(nullptr); }
    IProgressSink* attachedProgress() const { return m_progress; }
    // Where the stepping continues from (a caller that also sets the bar keeps them in step).
    void setProgressPosition(int position) { m_progressPosition = position; }
    int progressPosition() const { return m_progressPosition; }

    // ---- Operations ----------------------------------------------------------------------------
    // Computer Interface mode: address and checksum kind; Ethernet (port 5) sets the TCP
    // details; COM1-COM4 set the line and open the port. False after showing the status.
    bool initializeComputerInterface();
    // Tape mode: the tape port and line, checksum XOR. False after showing the status.
    bool initializeTape();

    // Initialises for Computer Interface mode, starts the request and waits for it. True
    // exactly when the final status is 0; otherwise the status has been shown and is
    // lastStatus(). The buffers belong to the caller (see CSerialComm::ProccessMsgCode).
    bool runRequest(uint8_t code, bool multiPacket, const uint8_t* data, uint32_t length,
        uint8_t* destination, uint32_t capacity, uint32_t* received);
    // The same without showing a failing status (the caller decides what to say).
    uint32_t runRequestQuiet(uint8_t code, bool multiPacket, const uint8_t* data, uint32_t length,
        uint8_t* destination, uint32_t capacity, uint32_t* received);

    // Status 0 shows nothing; any other its message in an error box. Statuses that point at a
    // wrong setting (time-out, transmission error, port failures) also name the settings used.
    void showStatus(uint32_t status) const;
    // The checksum kind of the line last initialised.
    CHECKSUM_TYPE usedChecksum() const { return m_usedChecksum; }
    // The text showStatus would show ("" for 0 and 27).
    std::string statusText(uint32_t status) const;
    // The Computer Interface settings in words: "Ethernet 127.0.0.1:10000, checksum CRC, panel
    // address 1:1 (0x1001)" or "/dev/ttyS0, 9600 baud, 8 data bits, parity none, 1 stop
    // bit, checksum XOR, panel address 0:1 (0x0001)".
    std::string describeSettings() const;

    // ---- One operation -------------------------------------------------------------------------
    // A transfer, a read-back or a command with its confirmations is one operation: from its
    // first request to its end the target (serial device, or host and TCP port) is locked for
    // this user, so a second operation on the same panel from this computer is refused as in
    // use (status 17, with a line naming the holder), and a serial port is opened, locked and
    // set up once and stays open between the requests. Operations nest; the end of the
    // outermost one closes the port (or a kept TCP connection) and gives the lock back. A
    // request made outside any operation is an operation of its own. Use PanelOperation.
    void beginOperation() { ++m_operationDepth; }
    void endOperation();
    bool inOperation() const { return m_operationDepth > 0; }

    // Aborts the running request (it ends with 212).
    void abort();
    uint32_t lastStatus() const { return m_lastStatus; }

    // The library object, for the tape transfers and the driver upload (initialise first).
    CSerialComm& comm() { return *m_comm; }

private:
    uint32_t applyPort(const PortSettings& port, CHECKSUM_TYPE checksum);
    bool lockTarget(const PortSettings& port);
    // The line after the system's text: why the port or connection failed, or what the line
    // showed during the failed exchange; "" when there is nothing to add.
    std::string linkDetail(uint32_t status) const;
    bool initializeWith(const PortSettings& port, CHECKSUM_TYPE checksum);
    std::string describe(const PortSettings& port, CHECKSUM_TYPE checksum, uint16_t address) const;
    uint32_t waitForResult();
    void stepProgress();

    std::unique_ptr<CSerialComm> m_comm;
    std::unique_ptr<LinkPromptAdapter> m_linkPrompt;
    IProgressSink* m_progress = nullptr;
    int m_progressLower = 0;
    int m_progressUpper = 100;
    int m_progressStep = 1;
    int m_progressPosition = 0;
    PanelLinkSettings m_settings;
    // What the last initialisation applied, for the messages that name the settings used.
    PortSettings m_usedPort;
    CHECKSUM_TYPE m_usedChecksum = CHECKSUM_XOR;
    uint32_t m_lastStatus = 0;
    IUserPrompt* m_prompt = nullptr;
    RequestWaitTiming m_waitTiming;
    int m_operationDepth = 0;
    TargetLock m_targetLock; // a serial device's
    PeerLocks m_peerLocks; // a TCP panel's, taken as each of its addresses is tried
    std::string m_lockedSetting; // the port or address the lock was taken for, as set
};

// The operation of a scope (see PanelLink::beginOperation).
class PanelOperation {
public:
    explicit PanelOperation(PanelLink& link)
        : m_link(link)
    {
        m_link.beginOperation();
    }
    ~PanelOperation() { m_link.endOperation(); }
    PanelOperation(const PanelOperation&) = delete;
    PanelOperation& operator=(const PanelOperation&) = delete;

private:
    PanelLink& m_link;
};

// The device paths that stand for COM1-COM4, kept per user in "COM Settings" ("COM1Device" ...)
// beside the port values, so both programs open the same devices. Loading sets each stored,
// non-empty path on `link` and leaves the other ports as they are; saving writes all four.
void loadComDevices(const ISettingsStore& store, PanelLink& link);
void saveComDevices(ISettingsStore& store, const PanelLink& link);

} // namespace qvr
