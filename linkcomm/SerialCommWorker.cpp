// CSerialComm: the worker thread that runs requests, the status hand-over and abort. One
// worker per link, made at the first request and parked between requests (a thread per
// request would cost more than the exchange itself on a fast line).
#include "linkcomm/SerialComm.h"

#include "linkcomm/AbortSignal.h"
#include "linkcomm/UploadProgress.h"

#include <exception>

using namespace qvr;

// A link runs one request, tape transfer or upload at a time; other links of the process run
// theirs beside it (each has its own worker, port and wait), so the claim is the link's own.
bool CSerialComm::claimLink()
{
    bool expected = false;
    return m_engaged.compare_exchange_strong(expected, true);
}

void CSerialComm::releaseLink()
{
    m_engaged.store(false);
}

uint32_t CSerialComm::ProccessMsgCode(uint8_t code, bool multiPacket, const uint8_t* data, uint32_t length,
    uint8_t* destination, uint32_t capacity, uint32_t* received)
{
    // Claimed before the request is stored, so a second caller cannot overwrite a request in flight.
    if (!claimLink())
        return status::kPortConflict;
    m_request = LinkRequest {code, multiPacket, data, length, destination, capacity, received};
    if (m_request.received == nullptr)
        m_request.received = &m_localReceived;
    return StartThread();
}

// Runs with the link claimed by ProccessMsgCode; gives the claim back when no worker can start.
uint32_t CSerialComm::StartThread()
{
    m_abort->clear();
    std::unique_lock<std::mutex> lock(m_workerMutex);
    if (!m_worker.joinable()) {
        try {
            m_worker = std::thread([this] { workerLoop(); });
        } catch (const std::exception&) {
            lock.unlock();
            releaseLink();
            m_status.store(status::kThreadFailed);
            return status::kThreadFailed;
        }
    }
    m_status.store(status::kInProgress);
    m_hasWork = true;
    m_busy = true;
    lock.unlock();
    m_workPosted.notify_one();
    return status::kSuccess;
}

void CSerialComm::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_workerMutex);
    for (;;) {
        m_workPosted.wait(lock, [this] { return m_hasWork || m_shutdown; });
        if (!m_hasWork)
            return;
        m_hasWork = false;
        lock.unlock();
        uint32_t result = status::kTransmissionError;
        try {
            result = CallCommunicationFunction();
        } catch (...) {
            // Nothing may leave the worker: an unexpected failure is a failed transmission.
            result = status::kTransmissionError;
        }
        if (result == status::kInProgress)
            result = status::kWrongCode;
        lock.lock();
        // Given back under the lock: a request posted at once waits for this result to be stored.
        releaseLink();
        // The caller owns its buffers again from the moment it sees this status.
        m_status.store(result);
        m_busy = false;
        // Woken outside the lock, a waiter does not block on it straight away.
        lock.unlock();
        m_done.notify_all();
        lock.lock();
    }
}

uint32_t CSerialComm::GetCommunicationStatusOfDll()
{
    return m_status.load();
}

uint32_t CSerialComm::waitForStatus(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_workerMutex);
    m_done.wait_for(lock, limit, [this] { return !m_busy; });
    return m_status.load();
}

void CSerialComm::TerminateThread()
{
    std::unique_lock<std::mutex> lock(m_workerMutex);
    if (!m_busy)
        return;
    m_abort->raise();
    m_done.wait(lock, [this] { return !m_busy; });
}

void CSerialComm::stopWorker()
{
    TerminateThread();
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        m_shutdown = true;
    }
    m_workPosted.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CSerialComm::AbortCommunication()
{
    m_abort->raise();
}

uint32_t CSerialComm::waitForRequest(IUploadProgress* progress, const std::function<int()>& position)
{
    for (;;) {
        const bool finished
            = waitForStatus(std::chrono::milliseconds(m_timing.progressPollMs)) != status::kInProgress;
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
    const uint32_t result = m_status.load();
    m_status.store(status::kIdle);
    return result;
}
