#pragma once
// CSerialComm: one link to a panel - its settings, its transport (serial port, TCP connection
// or packet driver), the request/reply protocol run on a worker thread, the tape transfers and
// the driver upload. Results are the u32 status codes of ProtocolCodes.h; nothing throws.
//
// Threads: the settings, ProccessMsgCode, the tape transfers and the upload are called on the
// program's UI thread ([UI thread]); a request runs on a worker thread of its own. While the
// status is 27 the caller must not touch the request's buffers or the settings; it may call
// GetCommunicationStatusOfDll, GetCommErrorCode, GetAmountOfDataSent and AbortCommunication
// from any thread.
// A link runs one request, tape transfer or upload at a time: a second one on the same link is
// refused with status 17 (port conflict) while the first runs. Links are independent: any number
// of them, each with its own worker, port, abort flag, status and trace hook, run at once from
// different threads (one thread per link), to different panels.
#include "linkcomm/Checksum.h"
#include "linkcomm/Frame.h"
#include "linkcomm/HostResolver.h"
#include "linkcomm/LinkEnums.h"
#include "linkcomm/LinkTiming.h"
#include "linkcomm/LinkTrace.h"
#include "linkcomm/LinkcommApi.h"
#include "linkcomm/SerialTransport.h"
#include "linkcomm/TransferEngine.h"
#include "linkcomm/WireDiagnosis.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qvr {
class AbortSignal;
class ILinkPrompt;
class IUploadProgress;
class TcpTransport;
struct ConnectFailure;

// How a TCP link paces its exchanges.
enum class EthernetPacing {
    Compatible, // a connection per exchange, with the pauses the panel's interface needs
    Fast, // one connection kept open, no pauses
};
} // namespace qvr

class LINKCOMM_API CSerialComm : private qvr::IExchanger {
public:
    // Communication modes.
    static constexpr uint32_t kModeCom = 0;
    static constexpr uint32_t kModePacketDriver = 1;

    CSerialComm();
    virtual ~CSerialComm(); // stops a running request (abort, then join) and closes the port
    CSerialComm(const CSerialComm&) = delete;
    CSerialComm& operator=(const CSerialComm&) = delete;

    // ---- Settings [UI thread] ---------------------------------------------------------------
    void SetDefault(); // every member to its default; closes nothing
    void InitCommStruct(); // panel address 0x1001, COM port 1, CRC

    void SetPlcNum(int32_t plcNumber) { m_context.plcNumber = plcNumber; }
    int32_t GetPlcNum() const { return m_context.plcNumber; }
    uint16_t GetAlarmHistCount() const { return m_context.alarmHistCount; }
    void SetBaudRate(uint32_t baudRate) { m_line.baudRate = baudRate; }
    uint32_t GetBaudRate() const { return m_line.baudRate; }
    void SetByteSize(uint8_t byteSize) { m_line.byteSize = byteSize; }
    uint8_t GetByteSize() const { return m_line.byteSize; }
    void SetFBinary(uint32_t flag) { m_fBinary = flag; }
    uint32_t GetFBinary() const { return m_fBinary; }
    void SetFParity(uint32_t flag) { m_fParity = flag; }
    uint32_t GetFParity() const { return m_fParity; }
    void SetParity(uint8_t parity) { m_line.parity = parity; } // 0 none, 1 odd, 2 even
    uint8_t GetParity() const { return m_line.parity; }
    void SetStopBits(uint8_t stopBits) { m_line.stopBits = stopBits; } // 0 one, 1 one and a half, 2 two
    uint8_t GetStopBits() const { return m_line.stopBits; }
    void SetGroupAndUnit(uint8_t group, uint16_t unit) { m_panelAddress = qvr::panelAddress(group, unit); }
    void SetPanelAddress(uint16_t address) { m_panelAddress = address; }
    uint16_t GetPanelAddress() const { return m_panelAddress; }
    void SetCOMPortSel(int32_t port) { m_comPort = port; }
    int32_t GetCOMPort() const { return m_comPort; }
    void SetCheckSum(CHECKSUM_TYPE type) { m_checksum = type; }
    CHECKSUM_TYPE GetCheckSum() const { return m_checksum; }
    void SetScreenID(uint16_t screenId) { m_context.screenId = screenId; }
    // The Ethernet link ("DUZOR"): when the flag is 1, exchanges and tape transfers go over TCP.
    void SetDuzorFlag(uint8_t flag) { m_duzor = flag; }
    uint8_t GetDuzorFlag() const { return m_duzor; }
    void SetIPAddress(const std::string& address) { m_ipAddress = address; }
    const std::string& GetIPAddress() const { return m_ipAddress; }
    void SetTCPPort(uint16_t port) { m_tcpPort = port; }
    uint16_t GetTCPPort() const { return m_tcpPort; }

    // Mode 0 (serial COM port); mode 1 (packet driver) with a library handle from dlopen()
    // (null: false, nothing changes). The link does not own the handle.
    void SetCommModeToCOM() { m_mode = kModeCom; }
    bool SetCommModeToEthernet(void* packetDriverLibrary);
    bool IsModeEtherNet() const { return m_mode == kModePacketDriver; }
    uint32_t GetCommMode() const { return m_mode; }

    // ---- Status [any thread] ------------------------------------------------------------------
    // 27 while a request runs; 29 when idle; otherwise the result of the last operation.
    uint32_t GetCommErrorCode() const { return m_status.load(); }
    void SetCommErrorCode(uint32_t status) { m_status.store(status); }
    // Request bytes sent so far by the running request.
    int32_t GetAmountOfDataSent() const { return m_context.amountSent.load(); }

    // ---- Port [UI thread] ----------------------------------------------------------------------
    // Mode 0: opens the COM port (InitializeCOMPort); mode 1: nothing to do, 0; else 24.
    // A TCP link (DUZOR flag 1) opens its connection per exchange: nothing is opened for it,
    // and no serial port is taken from other programs.
    uint32_t InitializeCommMode();
    uint32_t InitializeCOMPort(); // OpenCOMPort(COM port number)
    uint32_t InitializeEthernetMode() { return 0; }
    // 0 (also when no port is open), or 33 when the system reported an error closing it.
    uint32_t CloseComPort();
    // Connects the TCP link now (address and port as set); false when that fails.
    bool CreateQVRSocket();
    // The status of the last failed connect: 17 when the peer gate refused the address (another
    // operation holds that panel), else 23.
    uint32_t connectFailureStatus() const;
    // Asked before each address of the TCP host is tried, on the thread that connects (the
    // worker during a request); see TcpTransport::setPeerGate.
    void setPeerGate(qvr::PeerGate gate);
    bool CloseSocketConnection(); // always false; closes the connection

    // ---- Requests ------------------------------------------------------------------------------
    // [UI thread] Stores the request and starts the worker: 0 when it started, 32 when the
    // thread could not be made, 17 while another request, tape transfer or upload runs on this
    // link. The buffers
    // belong to the caller and must stay untouched until the status is no longer 27. `data` may
    // be null when `length` is 0; `destination` may be null (reply data are not copied);
    // `capacity` 0 is unlimited; `received` may be null.
    uint32_t ProccessMsgCode(uint8_t code, bool multiPacket, const uint8_t* data, uint32_t length,
        uint8_t* destination, uint32_t capacity, uint32_t* received);
    // [any thread] 27 while the request runs; afterwards its result, every time it is called,
    // until SetCommErrorCode resets it.
    uint32_t GetCommunicationStatusOfDll();
    // [UI thread] Waits up to `limit` for the running request to end, without spinning, then
    // behaves as GetCommunicationStatusOfDll (27 when it still runs). Lets a caller step its
    // progress at its own pace yet notice the result at once.
    uint32_t waitForStatus(std::chrono::milliseconds limit);
    // [UI thread] Returns once the worker has finished its request; a request still running is
    // aborted first (it ends with 212). Nothing is ever suspended: the worker thread parks until
    // the next request and is joined when the link is destroyed.
    void TerminateThread();
    // [any thread] The running exchange stops within milliseconds and the request ends with
    // 212; no retry follows. The next request starts with the flag clear.
    void AbortCommunication();

    // ---- Tape transfers [UI thread] --------------------------------------------------------------
    // Writes the bytes raw in 240-byte chunks with the panel's pacing; 0 or 35 (17 while a request
    // runs). Closes the port or connection at the end, whatever the outcome.
    uint32_t SendDataMarqueeTapeIn(const uint8_t* data, uint32_t length);
    // Asks the operator (through the prompt set with setPrompt) to start the panel's tape-out and
    // captures the stream into `destination` (at most `capacity` bytes; 0 = the whole 131072-byte
    // intake). 0 with *received > 0; 212 when the operator cancels; 35 when nothing arrived.
    // Closes the port or connection at the end.
    uint32_t ReceiveDataMarqueeTapeOut(uint8_t* destination, uint32_t capacity, uint32_t* received);

    // ---- Driver upload [UI thread] ---------------------------------------------------------------
    // Uploads the S-record file `path` (the PLC variant appends ".PLC" and sends with 0x5A).
    // 0 success; 25 first record not at the expected address; 26 file unreadable, a record too
    // long for a packet, or a packet failed; 32 the worker could not start; 17 while another
    // request runs; 212 cancelled through the progress sink. `progress` may be null.
    // The whole file is checked first: a damaged one (bad checksum, wrong byte count, missing end
    // record, image shorter than it declares...) is refused with 26 and a notice naming the line
    // and what is wrong, before anything is sent.
    uint32_t UploadDriverExecToPanel(
        const std::string& path, qvr::IUploadProgress* progress, bool plcVariant);
    // Which side the last upload's failure came from: the file (nothing was sent) or the panel.
    enum class UploadFault { None, File, Panel };
    UploadFault lastUploadFault() const { return m_uploadFault; }

    // ---- Our additions [UI thread, while no request runs] ---------------------------------------
    // Device path of "COM n" (defaults /dev/ttyS0 for COM1 ...); any path (a pty) may be set.
    void setComPortDevice(int32_t port, const std::string& devicePath);
    std::string comPortDevice(int32_t port) const;
    // Why the last open of the COM port failed (reason None after a success).
    const qvr::PortOpenFailure& lastOpenFailure() const { return m_openFailure; }
    // Why the last TCP connect failed (reason None after a success).
    const qvr::ConnectFailure& lastConnectFailure() const;
    // What the line showed during the last exchange of the last request: attempts, bytes,
    // frames, bad checksums, other addresses. Read once the request has ended.
    const qvr::WireObservation& lastWireObservation() const { return m_observed; }
    void setTiming(const qvr::LinkTiming& timing) { m_timing = timing; }
    const qvr::LinkTiming& timing() const { return m_timing; }
    void setEthernetPacing(qvr::EthernetPacing pacing);
    qvr::EthernetPacing ethernetPacing() const { return m_pacing; }
    // Called for every frame and retry decision, on the thread that moves the bytes.
    void setTraceHook(qvr::TraceHook hook) { m_trace = std::move(hook); }
    // Where the tape transfers and the upload tell the operator things and ask; not owned.
    void setPrompt(qvr::ILinkPrompt* prompt) { m_prompt = prompt; }
    bool isPortOpen() const { return m_serial.isOpen(); }
    bool isSocketOpen() const;

private:
    // The protocol engine (SerialCommExchange.cpp).
    uint32_t OpenCOMPort(int32_t port);
    bool SetUpMessage(uint8_t code, const uint8_t* data, std::size_t length);
    uint32_t VerifyReply() const;
    uint32_t SendMyMessage(uint8_t attempts, uint32_t ticks);
    uint32_t ProcessMessage(uint32_t ticks);
    uint32_t ProcessMessageEthernet(uint32_t ticks);
    uint32_t ProcessMessageEthernet_DUZOR(uint32_t ticks);
    uint32_t ProcessReply(qvr::ITransport& transport, qvr::Deadline deadline, bool closedIsTimeOut);
    uint32_t sendFrame(qvr::ITransport& transport);
    uint32_t pause(uint32_t milliseconds) const;
    qvr::Deadline replyDeadline(uint32_t ticks) const;
    uint32_t CallCommunicationFunction();
    uint32_t SlaveQVRCommunicationMsgOutFromPC();
    uint32_t exchange(uint8_t code, const uint8_t* data, std::size_t length, qvr::AttemptPolicy policy,
        bool replyMustCarryData, const qvr::Frame*& reply) override;
    void trace(qvr::TraceDirection direction, std::span<const uint8_t> bytes, uint32_t status = 0,
        uint32_t attempt = 0, uint32_t attempts = 0) const;

    // The worker (SerialCommWorker.cpp).
    uint32_t StartThread();
    void workerLoop();
    void stopWorker();
    bool claimLink();
    void releaseLink();
    uint32_t waitForRequest(qvr::IUploadProgress* progress, const std::function<int()>& position);

    // Driver upload (SerialCommUpload.cpp).
    struct UploadRun {
        qvr::IUploadProgress* progress;
        bool plcVariant;
        uint64_t expectedTotal; // plain variant: image size estimated from the file size
        uint64_t bytesSent = 0;
        int readerPercent = 0;
    };
    uint32_t sendUploadPacket(UploadRun& run, std::span<const uint8_t> bytes, uint8_t flags);

    // Tape transfers (SerialCommTape.cpp).
    uint32_t tapeIn(const uint8_t* data, uint32_t length);
    uint32_t tapeInOver(qvr::ITransport& transport, const uint8_t* data, uint32_t length);
    uint32_t writeTapeChunk(qvr::ITransport& transport, std::span<const uint8_t> chunk);
    uint32_t ProcessMessageMarqueeTapeOut(qvr::ITransport& transport, uint32_t ticks);
    void closeTransferTransport();
    void notice(const std::string& text) const;

    // Settings.
    qvr::TransferContext m_context; // continuation members, PLC number, screen id, counts
    UploadFault m_uploadFault = UploadFault::None;
    qvr::SerialLineSettings m_line;
    uint32_t m_fBinary = 1;
    uint32_t m_fParity = 1;
    uint16_t m_panelAddress = 0x1001;
    int32_t m_comPort = 1;
    CHECKSUM_TYPE m_checksum = CHECKSUM_CRC;
    uint32_t m_mode = kModeCom;
    void* m_packetDriverLibrary = nullptr;
    uint8_t m_duzor = 0;
    std::string m_ipAddress;
    uint16_t m_tcpPort = 10000;
    std::map<int32_t, std::string> m_comDevices;
    qvr::LinkTiming m_timing;
    qvr::EthernetPacing m_pacing = qvr::EthernetPacing::Compatible;
    qvr::TraceHook m_trace;
    qvr::ILinkPrompt* m_prompt = nullptr;

    // The request in progress and its frames.
    qvr::LinkRequest m_request;
    uint32_t m_localReceived = 0;
    uint8_t m_messageCode = 0;
    bool m_replyMustCarryData = false;
    qvr::Frame m_transmit;
    qvr::FrameParser m_receiver;
    qvr::Frame m_lastReply;
    qvr::WireObservation m_observed;

    // Transports.
    qvr::SerialTransport m_serial;
    std::unique_ptr<qvr::TcpTransport> m_tcp;
    qvr::PortOpenFailure m_openFailure;

    // Tape-out capture.
    uint8_t* m_tapeDestination = nullptr;
    uint32_t m_tapeCapacity = 0;
    uint32_t m_tapeReceived = 0;
    static constexpr uint32_t kTapeOutIntake = 131072;

    // Worker, status and abort.
    std::thread m_worker;
    std::atomic<uint32_t> m_status {29};
    std::atomic<bool> m_engaged {false}; // a request, tape transfer or upload holds the link
    std::unique_ptr<qvr::AbortSignal> m_abort;
    std::mutex m_workerMutex; // guards the three flags below and orders the hand-over
    std::condition_variable m_workPosted;
    std::condition_variable m_done;
    bool m_hasWork = false;
    bool m_busy = false;
    bool m_shutdown = false;
};
