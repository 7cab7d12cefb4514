/*
 * Records each FrameEvent three ways from one record call: a bounded queue of the latest received
 * frames, an optional full vector, and an optional JSON-lines file.
 */
#include "sim/FrameLog.h"

#include "base/HexText.h"

#include <nlohmann/json.hpp>

namespace qvr::sim {

FrameLog::FrameLog()
    : m_start(std::chrono::steady_clock::now())
{
}

FrameLog::~FrameLog()
{
    if (m_file)
        std::fclose(m_file);
}

bool FrameLog::openFile(const std::filesystem::path& file)
{
    // A second open closes the previous file first so its handle is not kept open.
    if (m_file)
        std::fclose(m_file);
    // Mode "w" truncates an existing file.
    m_file = std::fopen(file.c_str(), "w");
    return m_file != nullptr;
}

double FrameLog::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void FrameLog::record(const FrameEvent& event)
{
    // Only rx events enter the queue; past four the oldest is dropped, so the fifth request pushes
    // out the first.
    constexpr std::size_t kRecentRequests = 4;
    if (event.dir == "rx") {
        m_recent.push_back(event);
        if (m_recent.size() > kRecentRequests)
            m_recent.pop_front();
    }
    if (m_keep)
        m_events.push_back(event);
    if (m_file) {
        const std::string line = jsonLine(event) + "\n";
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fflush(m_file);
    }
}

std::string FrameLog::jsonLine(const FrameEvent& e)
{
    nlohmann::ordered_json j;
    j["t"] = e.t;
    j["dir"] = e.dir;
    j["hex"] = bytesToHex(e.bytes);
    // A negative code or address means none and is written as JSON null.
    j["code"] = e.code < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.code);
    j["address"] = e.address < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.address);
    j["event"] = e.event;
    return j.dump();
}

} // namespace qvr::sim
