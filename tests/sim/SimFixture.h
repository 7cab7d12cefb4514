#pragma once
// A simulator serving 127.0.0.1 on a free port, a client connected to it, and the byte
// strings the panel operations send (records, message images, time-of-day blocks).
#include "linkcomm/ProtocolCodes.h"
#include "sim/PanelSimulator.h"
#include "tests/sim/SimTestClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvr::test {

class SimFixture : public testing::Test {
protected:
    // Starts the simulator with `config` and connects the client (same checksum and address).
    void start(sim::PanelSimConfig config = {})
    {
        simulator = std::make_unique<sim::PanelSimulator>(config);
        const auto chosen = simulator->serveTcp(0);
        ASSERT_TRUE(chosen) << simulator->lastError();
        port = *chosen;
        client.setChecksum(config.checksum);
        client.setAddress(config.address);
        ASSERT_TRUE(client.connectTcp(port));
    }
    void SetUp() override { start(); }

    std::unique_ptr<sim::PanelSimulator> simulator;
    uint16_t port = 0;
    SimTestClient client;
};

// A message image of `length` bytes: the length byte, then a recognisable pattern.
inline Bytes messageImage(uint8_t length, uint8_t seed = 0x40)
{
    Bytes image(length);
    image[0] = length;
    for (std::size_t i = 1; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(seed + i);
    return image;
}

// The system attributes record of a transfer: type 0, total size, highest number, the
// 64-byte block, panel kind, 0x01, message count.
inline Bytes systemAttributesRecord(uint32_t total, uint16_t highest, uint16_t count, uint8_t blockSeed = 1)
{
    Bytes r {0, static_cast<uint8_t>(total >> 24), static_cast<uint8_t>(total >> 16),
        static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total), static_cast<uint8_t>(highest >> 8),
        static_cast<uint8_t>(highest)};
    for (int i = 0; i < 64; ++i)
        r.push_back(static_cast<uint8_t>(blockSeed + i));
    r.insert(r.end(), {3, 1, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    return r;
}

inline Bytes messageRecord(uint16_t number, const Bytes& image)
{
    Bytes r {1, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    r.insert(r.end(), image.begin(), image.end());
    return r;
}

inline Bytes refusal(uint8_t code, uint8_t error)
{
    return {code, error};
}

} // namespace qvr::test
