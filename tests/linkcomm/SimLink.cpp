/*
 * Test harness around one CSerialComm link and one in-process panel simulator. The constructor
 * aligns the link's timing, checksum and address with the panel config and attaches a trace
 * recorder and the scripted prompt. connect() starts the panel on TCP or a pseudo-terminal and
 * points the link at it, and request() starts a request, then polls until it ends. The trace
 * vector is shared between the link's hook and traceOf() under one mutex. connect() must run
 * before any request, and the destructor ends the link's thread and port before it stops the
 * panel.
 */
#include "SimLink.h"

#include <chrono>
#include <thread>

namespace qvr::test {

std::string wireName(Wire wire)
{
    return wire == Wire::Tcp ? "Tcp" : "Pty";
}

bool ScriptedLinkPrompt::linkAskOkCancel(const std::string& text)
{
    // The question is recorded before onAsk runs, so code inside onAsk already finds it in
    // questions.
    questions.push_back(text);
    if (onAsk)
        onAsk();
    return answer;
}

SimLink::SimLink(sim::PanelSimConfig config, uint32_t tickMs)
    : panel([&] {
        config.keepEvents = false;
        return config;
    }())
{
    link.setTiming(fastLinkTiming(tickMs));
    link.setPrompt(&prompt);
    // The hook stores its own copy of each event's bytes, and the mutex guards m_trace against
    // concurrent reads in traceOf.
    link.setTraceHook([this](const TraceEvent& e) {
        std::lock_guard<std::mutex> lock(m_traceMutex);
        m_trace.push_back({e.direction, Bytes(e.bytes.begin(), e.bytes.end()), e.status});
    });
    link.SetCheckSum(config.checksum);
    link.SetPanelAddress(config.address);
}

SimLink::~SimLink()
{
    link.TerminateThread();
    link.CloseComPort();
    panel.stop();
}

bool SimLink::connect(Wire w)
{
    wire = w;
    if (w == Wire::Tcp) {
        // The link uses whatever port serveTcp returns, and an empty result makes connect fail.
        const auto port = panel.serveTcp(0);
        if (!port)
            return false;
        link.SetDuzorFlag(1);
        link.SetIPAddress("127.0.0.1");
        link.SetTCPPort(*port);
        return true;
    }
    const auto path = panel.servePty();
    if (!path)
        return false;
    ptyPath = *path;
    link.SetDuzorFlag(0);
    link.setComPortDevice(1, ptyPath);
    link.SetCOMPortSel(1);
    link.SetBaudRate(GetBaudRateFromBaudEnum(BAUD_9600));
    link.SetParity(GetParityFromParityEnum(PARITY_ENUM_NONE));
    link.SetByteSize(GetDataBitsFromDataEnum(DATA_ENUM_8));
    link.SetStopBits(GetStopBitsFromStopEnum(STOP_ENUM_ONE));
    // Only the pseudo-terminal path opens the port here; connect succeeds when InitializeCommMode
    // returns 0.
    return link.InitializeCommMode() == 0;
}

uint32_t SimLink::request(uint8_t code, bool multiPacket, const Bytes& data, uint8_t* destination,
    uint32_t capacity, uint32_t* received)
{
    const uint32_t started = link.ProccessMsgCode(
        code, multiPacket, data.data(), static_cast<uint32_t>(data.size()), destination, capacity, received);
    // A nonzero start result, such as the one for an unknown code, is returned at once without
    // waiting.
    if (started != 0)
        return started;
    const uint32_t status = waitForResult(link);
    // The final status is read before it is overwritten with 29.
    link.SetCommErrorCode(29);
    return status;
}

uint32_t waitForResult(CSerialComm& link)
{
    uint32_t status = link.GetCommunicationStatusOfDll();
    // Polls every millisecond for as long as the stored status reads 27; there is no time limit of
    // its own.
    while (status == 27) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        status = link.GetCommunicationStatusOfDll();
    }
    return status;
}

std::vector<RecordedTrace> SimLink::traceOf(TraceDirection direction) const
{
    std::lock_guard<std::mutex> lock(m_traceMutex);
    std::vector<RecordedTrace> found;
    for (const RecordedTrace& t : m_trace) {
        if (t.direction == direction)
            found.push_back(t);
    }
    return found;
}

Bytes SimLink::waitForTapeIn(std::size_t size) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    Bytes captured = panel.memory().tapeInCapture;
    // After one second it returns whatever was captured, even if it is short, so the caller's
    // comparison shows the shortfall.
    while (captured.size() < size && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        captured = panel.memory().tapeInCapture;
    }
    return captured;
}

} // namespace qvr::test
