// CSerialComm: the worker thread that runs one request, the status hand-over and abort.
#include "linkcomm/SerialComm.h"

#include "linkcomm/AbortSignal.h"
#include "linkcomm/UploadProgress.h"

#include <exception>

using namespace qvr;

namespace {

// The link whose request, tape transfer or upload is in flight: one in the whole process, as
// the panels' serial lines and the program's wait loop expect.
std::atomic<CSerialComm*> g_activeLink {nullptr};

} // namespace

bool CSerialComm::claimProcessLink()
{
    CSerialComm* expected = nullptr;
    return g_activeLink.compare_exchange_strong(expected, this);
}

void CSerialComm::releaseProcessLink()
{
    CSerialComm* expected = this;
    g_activeLink.compare_exchange_strong(expected, nullptr);
}

uint32_t CSerialComm::ProccessMsgCode(uint8_t code, bool multiPacket, const uint8_t* data, uint32_t length,
    uint8_t* destination, uint32_t capacity, uint32_t* received)
{
    if (m_status.load() == status::kInProgress)
        return status::kPortConflict;
    m_request = LinkRequest {code, multiPacket, data, length, destination, capacity, received};
    if (m_request.received == nullptr)
        m_request.received = &m_localReceived;
    return StartThread();
}

uint32_t CSerialComm::StartThread()
{
    if (!claimProcessLink())
        return status::kPortConflict;
    // The previous worker has stored its result; collect it before starting the next.
    if (m_worker.joinable())
        m_worker.join();
    m_abort->clear();
    m_status.store(status::kInProgress);
    try {
        m_worker = std::thread([this] { workerMain(); });
    } catch (const std::exception&) {
        releaseProcessLink();
        m_status.store(status::kThreadFailed);
        return status::kThreadFailed;
    }
    return status::kSuccess;
}

void CSerialComm::workerMain()
{
    uint32_t result = status::kTransmissionError;
    try {
        result = CallCommunicationFunction();
    } catch (...) {
        // Nothing may leave the worker: an unexpected failure is a failed transmission.
        result = status::kTransmissionError;
    }
    if (result == status::kInProgress)
        result = status::kWrongCode;
    releaseProcessLink();
    {
        std::lock_guard<std::mutex> lock(m_doneMutex);
        m_status.store(result);
    }
    m_done.notify_all();
}

uint32_t CSerialComm::GetCommunicationStatusOfDll()
{
    const uint32_t current = m_status.load();
    if (current == status::kInProgress)
        return current;
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
    return current;
}

void CSerialComm::TerminateThread()
{
    if (!m_worker.joinable() || m_worker.get_id() == std::this_thread::get_id())
        return;
    if (m_status.load() == status::kInProgress)
        m_abort->raise();
    m_worker.join();
}

void CSerialComm::AbortCommunication()
{
    m_abort->raise();
}

uint32_t CSerialComm::waitForRequest(IUploadProgress* progress, const std::function<int()>& position)
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_doneMutex);
            m_done.wait_for(lock, std::chrono::milliseconds(m_timing.progressPollMs),
                [this] { return m_status.load() != status::kInProgress; });
        }
        const bool finished = m_status.load() != status::kInProgress;
        if (progress != nullptr) {
            const int pos = position();
            progress->setPosition(pos);
            progress->setText(std::to_string(pos) + "%");
            if (!finished && progress->cancelRequested())
                AbortCommunication();
        }
        if (finished)
            break;
    }
    TerminateThread();
    const uint32_t result = m_status.load();
    m_status.store(status::kIdle);
    return result;
}
