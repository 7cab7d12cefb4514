#pragma once
// Reads a driver image from Motorola S-records and cuts it into upload packets: a contiguous
// image whose gaps are filled with 0xFF, at most 240 bytes a packet, a record never split
// across packets. Reads from any stream; no other I/O.
// [any thread]: one reader per upload.
#include "linkcomm/LinkcommApi.h"
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

struct SRecord {
    uint32_t address = 0;
    std::vector<uint8_t> data;
};

enum class SRecordLine {
    Data, // S1, S2, S3
    End, // S7, S8, S9
    Skip, // not a record, or a record type that carries no image data
    Invalid, // a data record too short for its own byte count, or not hexadecimal
};

// Parses one line (any length; a trailing CR is ignored). The record checksum is not checked.
LINKCOMM_API SRecordLine parseSRecordLine(std::string_view line, SRecord& record);

class LINKCOMM_API SRecordReader {
public:
    static constexpr std::size_t kPacketCapacity = 240;
    static constexpr uint32_t kPlainStart = 0x10000;
    static constexpr uint32_t kPlcStart = 0x210000;

    struct Packet {
        const uint8_t* bytes = nullptr; // valid until the next call
        std::size_t count = 0;
        uint8_t flags = 0; // 0x01 first packet, 0x02 last packet
        int percent = 0; // of the declared image length
    };

    SRecordReader(std::istream& input, bool plcVariant);

    // Reads the first record: 0, 25 when it does not start where the variant's image starts
    // (plain 0x10000; PLC 0x210000 or 0), 26 when the file holds no readable data record.
    uint32_t open();
    // The next packet: 0, or 26 for a damaged record or one too long for any packet.
    uint32_t nextPacket(Packet& packet);

    uint16_t declaredLength() const { return m_declaredLength; }
    bool finished() const { return m_lastReturned; }

private:
    enum class Read { Record, End, Error };
    Read readRecord();
    // Pads 0xFF from the fill address towards the pending record; false when the buffer is full.
    bool padGap();
    void take(const SRecord& record);

    std::istream& m_input;
    bool m_plc;
    bool m_endOfFile = false;
    bool m_lastReturned = false;
    uint8_t m_flags = 0x01;
    uint32_t m_taken = 0;
    uint16_t m_declaredLength = 0;
    std::size_t m_fillCount = 0;
    uint32_t m_fillAddress = 0;
    bool m_hasPending = false;
    SRecord m_pending;
    uint8_t m_buffer[kPacketCapacity] {};
};

} // namespace qvr
