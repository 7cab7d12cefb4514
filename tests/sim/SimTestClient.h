#pragma once
// A minimal PC side for the simulator's tests: it connects over TCP (127.0.0.1 only) or opens
// the pseudo-terminal, sends frames built with linkcomm's codec and reads replies with the
// frame parser, waiting with poll() up to a deadline.
// [any thread]: one client per test thread.
#include "linkcomm/Frame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr::test {

using Bytes = std::vector<uint8_t>;

class SimTestClient {
public:
    SimTestClient(CHECKSUM_TYPE checksum = CHECKSUM_CRC, uint16_t address = 0x1001);
    ~SimTestClient();
    SimTestClient(const SimTestClient&) = delete;
    SimTestClient& operator=(const SimTestClient&) = delete;

    bool connectTcp(uint16_t port);
    bool openPty(const std::string& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Discards unread input and unsent output of the pty, as a serial link's purge does.
    void purge();

    void setChecksum(CHECKSUM_TYPE checksum) { m_checksum = checksum; }
    void setAddress(uint16_t address) { m_address = address; }

    // The request frame as it goes on the wire.
    Bytes frameBytes(uint8_t code, const Bytes& data) const;
    bool sendRaw(const Bytes& bytes);
    bool send(uint8_t code, const Bytes& data = {}) { return sendRaw(frameBytes(code, data)); }
    // The next whole frame received within the wait, or nullopt.
    std::optional<Frame> receive(std::chrono::milliseconds wait = std::chrono::milliseconds(3000));
    // Sends one request and waits for its reply.
    std::optional<Frame> exchange(uint8_t code, const Bytes& data = {},
        std::chrono::milliseconds wait = std::chrono::milliseconds(3000));
    // Every byte that arrives within the wait (stops early once `enough` bytes are in).
    Bytes readFor(std::chrono::milliseconds wait, std::size_t enough = SIZE_MAX);

private:
    int m_fd = -1;
    CHECKSUM_TYPE m_checksum;
    uint16_t m_address;
    Bytes m_pending; // bytes read past the end of the last frame
};

// One request over its own connection, as the compatible pacing of the program does it.
std::optional<Frame> exchangeOnce(uint16_t port, uint8_t code, const Bytes& data = {},
    CHECKSUM_TYPE checksum = CHECKSUM_CRC, uint16_t address = 0x1001);

// The data bytes of a reply.
Bytes dataOf(const Frame& frame);

// Waits (up to a few seconds) until pred() holds; returns its last value.
template<typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

} // namespace qvr::test

#include <thread>

template<typename Pred> bool qvr::test::eventually(Pred pred, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
