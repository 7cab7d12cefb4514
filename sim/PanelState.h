#pragma once
// The panel's memory and its answer to each request addressed to it: records written with
// 0x08 and read back with 0x09, single messages (0x03), the time-of-day block (0x19/0x18),
// clock (0x0D/0x0C), datasets (0x10/0x1C), status ID (0x12), display (0x01), clear (0x0B),
// warm boot (0x04), slave messages (0x11, 0x02, not answered) and driver uploads (0x39/0x5A).
// No I/O and no faults: those belong to the request pipeline around it.
// [any thread]: one thread at a time (the simulator guards it with its lock).
#include "sim/PanelClockModel.h"
#include "sim/PanelSimulator.h"
#include "sim/UploadCollector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvr::sim {

// A reply's code (the request's, or 0 for a refusal) and its data.
struct PanelReply {
    uint8_t code = 0;
    std::vector<uint8_t> data;

    static PanelReply ack(uint8_t code) { return {code, {}}; }
    static PanelReply refuse(uint8_t code, uint8_t error) { return {0, {code, error}}; }
};

class PanelState {
public:
    explicit PanelState(const PanelIdentity& identity = {});

    // The panel's answer to one request, or nullopt for the requests that get none.
    std::optional<PanelReply> handle(uint16_t address, uint8_t code, std::span<const uint8_t> data);

    void setIdentity(const PanelIdentity& identity) { m_identity = identity; }
    PanelMemory snapshot() const;
    PanelClock clock() const { return m_clock.now(); }
    void restore(const PanelMemory& memory);
    void clear();
    void captureTapeIn(std::span<const uint8_t> bytes);
    void countTapeOut() { ++m_memory.tapeOutStreams; }

private:
    PanelReply writeRecord(std::span<const uint8_t> data);
    PanelReply readRecord(std::span<const uint8_t> data);
    PanelReply storeMessage(std::span<const uint8_t> data);
    PanelReply display(std::span<const uint8_t> data);
    PanelReply writeTimeOfDay(std::span<const uint8_t> data);
    PanelReply readTimeOfDay() const;
    PanelReply readClock() const;
    PanelReply setClock(std::span<const uint8_t> data);
    PanelReply writeDatasets(std::span<const uint8_t> data);
    PanelReply readDatasets() const;
    PanelReply statusId() const;
    PanelReply upload(uint8_t code, std::span<const uint8_t> data);
    void keepSlaveMessage(uint16_t address, uint8_t code, std::span<const uint8_t> data);

    // Stores one message (number + image with its length byte first); nullopt on success,
    // else the panel error number.
    std::optional<uint8_t> putMessage(uint16_t number, std::span<const uint8_t> image);
    std::vector<uint8_t> systemAttributesReply() const;
    PanelReply nextMessageReply();
    uint32_t capacity() const { return m_identity.eepromKiB * 1024u; }

    PanelIdentity m_identity;
    PanelMemory m_memory; // all but the clock and the uploads, which live beside it
    PanelClockModel m_clock;
    UploadCollector m_uploads;
    uint32_t m_nextRead = 0; // the next "read next message" returns the first number >= this
};

} // namespace qvr::sim
