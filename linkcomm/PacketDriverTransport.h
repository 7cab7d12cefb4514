#pragma once
// The packet-driver path: a separately loaded library whose "XKSendPacketWithResp" carries
// one request and returns its reply. Seen from above it is a transport whose write hands the
// frame over and whose read makes the call and serves the reply bytes.
// [worker]: one thread at a time. The driver's call blocks; it cannot see the abort signal.
#include "linkcomm/LinkcommApi.h"
#include "linkcomm/Transport.h"

#include <array>
#include <cstdint>

namespace qvr {

// The driver's export: frame (from its start byte), reply buffer, time-out in ms, 1000-byte
// scratch buffer; non-zero when a reply was received into the reply buffer.
using SendPacketWithResp = uint8_t (*)(uint8_t* frame, uint8_t* reply, uint32_t timeoutMs, uint8_t* scratch);

inline constexpr const char* kPacketDriverSymbol = "XKSendPacketWithResp";

// Looks the export up in a library handle from dlopen(); null when absent.
LINKCOMM_API SendPacketWithResp findPacketDriverFunction(void* library);

class LINKCOMM_API PacketDriverTransport final : public ITransport {
public:
    explicit PacketDriverTransport(SendPacketWithResp function)
        : m_function(function)
    {
    }

    bool isOpen() const override { return m_function != nullptr; }
    void close() override { m_pending = 0; }
    // Keeps the frame for the call made by the next read.
    IoStatus write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort) override;
    bool flush() override;
    // First read after a write: calls the driver with the time left until the deadline;
    // no reply is a time-out. Later reads serve the rest of the reply.
    IoStatus read(
        std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort) override;

private:
    SendPacketWithResp m_function;
    std::array<uint8_t, 256> m_request {};
    bool m_requestPending = false;
    // The reply buffer holds at least one whole frame plus one spare byte.
    std::array<uint8_t, 257> m_reply {};
    std::size_t m_pending = 0; // reply bytes not yet served
    std::size_t m_served = 0;
    std::array<uint8_t, 1000> m_scratch {};
};

} // namespace qvr
