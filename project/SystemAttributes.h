#pragma once
// The system attributes record: panel-wide settings of the master (rates, relay, printer,
// data logging, port settings, input timing, parallel port) and the bytes that belong to the
// PLC driver of the master model. Its exchange form is the 64-byte system attributes block
// (offsets in SystemAttributesLayout.h); the record keeps every byte of that block, so a
// block read and written again comes back unchanged apart from the flag reductions.
// [UI thread]: a record is owned by the project (or by a temporary of a load) and is not shared.
#include <array>
#include <cstdint>
#include <span>

using SystemAttributesBlock = std::array<uint8_t, 64>;

class CSystemAttributes {
public:
    CSystemAttributes() { Reset(); }
    virtual ~CSystemAttributes() = default;
    CSystemAttributes(const CSystemAttributes&) = default;
    CSystemAttributes& operator=(const CSystemAttributes&) = default;
    bool operator==(const CSystemAttributes&) const = default;

    // The values of a new project, before any PLC driver has applied its defaults.
    void Reset();

    // Record to block: the PLC flag goes out big-endian as 0 0 0 1 when set.
    SystemAttributesBlock Serialize() const;
    // Block to record: the PLC flag (any non-zero byte of 9-12) and the bytes at 39 and 48 are
    // reduced to 0 or 1. Never fails.
    void Deserialize(const SystemAttributesBlock& block);
    // The same from a span; false (record unchanged) unless it holds exactly 64 bytes.
    bool Deserialize(std::span<const uint8_t> block);

    // Rates and intervals in tenths of a second.
    uint8_t blinkOnInterval;
    uint8_t blinkOffInterval;
    uint8_t upScrollInterval;
    uint8_t leftScrollInterval;
    uint8_t chainInterval;
    uint8_t nullsAfterCr; // nulls printed after a carriage return
    uint8_t blinkOnDelimiter;
    uint8_t blinkOffDelimiter;

    // Line settings (indexes into the combo lists of the communication settings). A stop-bits
    // byte is 0 for the first list entry ("1") and 1 for any other.
    uint8_t tapeBaud;
    uint8_t ciBaud;
    uint8_t ciParity;
    uint8_t ciStopBits;
    uint8_t ciChecksum; // 0 none, 1 CRC, 2 XOR
    uint8_t termBaud;
    uint8_t termParity;
    uint8_t termStopBits;
    uint8_t printerBaud;
    uint8_t printerParity;
    uint8_t printerStopBits;

    uint8_t parallelInputLines; // 0 inverted, 1 non-inverted
    uint8_t parallelInputSetting; // 0 BCD, 1 binary
    uint8_t inputDebounce; // ms
    uint8_t inputScan; // ms, 0 = inhibit
    uint8_t fifoDisplayTime; // s, 0 = inhibit
    bool dataLogging;
    uint8_t relayEnergized;
    uint8_t displaySaverTimeout; // 0-23
    std::array<uint8_t, 3> relayOnTime; // hour, minute, second
    std::array<uint8_t, 3> relayOffTime;
    bool printTimeDate;
    uint16_t clearFifoMessage;
    uint16_t maxDataLogEntries;

    // Bytes owned by the PLC driver; never interpreted by the program.
    uint8_t plcByte4;
    bool plcFlag; // offsets 9-12
    uint8_t plcByte13;
    uint8_t plcByte27;
    uint8_t plcByte28;
    std::array<uint8_t, 4> plcBytes30; // offsets 30-33
    std::array<uint8_t, 9> plcBytes53; // offsets 53-61

    // Reserved bytes, stored, sent and carried unchanged.
    uint8_t reserved8;
    std::array<uint8_t, 2> reserved34;
    std::array<uint8_t, 2> reserved62;
};
