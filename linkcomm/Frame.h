#pragma once
// Building and receiving frames of the panel protocol:
//   0xAA, LEN, address high, address low, code, data..., checksum low, checksum high
// LEN counts the bytes from LEN itself to the end of the frame. Pure code, no I/O.
// [any thread]: a FrameParser is used by one thread at a time.
#include "linkcomm/Checksum.h"
#include "linkcomm/LinkcommApi.h"
#include "linkcomm/ProtocolCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qvr {

// The 16-bit panel address: group (0-15) in the top 4 bits, unit (0-4095) in the low 12.
constexpr uint16_t panelAddress(uint8_t group, uint16_t unit)
{
    return static_cast<uint16_t>(((group & 0x0F) << 12) | (unit & 0x0FFF));
}

// Most data bytes one frame can carry with the given checksum kind (249 with, 251 without).
constexpr std::size_t maxFrameData(CHECKSUM_TYPE type)
{
    return 255 - frame::kLenOverhead - (hasChecksumBytes(type) ? frame::kChecksumBytes : 0);
}

// One whole frame (request or reply) in a fixed buffer: building and parsing never allocate.
struct LINKCOMM_API Frame {
    std::array<uint8_t, frame::kMaxFrameBytes> bytes {};
    std::size_t size = 0; // bytes in use: LEN + 1 once complete
    CHECKSUM_TYPE checksumType = CHECKSUM_CRC;

    uint8_t len() const { return bytes[frame::kOffsetLen]; }
    uint16_t address() const
    {
        return static_cast<uint16_t>(bytes[frame::kOffsetAddressHigh] << 8 | bytes[frame::kOffsetAddressLow]);
    }
    uint8_t code() const { return bytes[frame::kOffsetCode]; }
    // Data bytes between the code and the checksum (0 for a frame too short to hold any).
    std::size_t dataLength() const;
    const uint8_t* data() const { return bytes.data() + frame::kOffsetData; }
    std::span<const uint8_t> dataSpan() const { return {data(), dataLength()}; }
    std::span<const uint8_t> wire() const { return {bytes.data(), size}; }
};

// Builds a frame around `length` data bytes into `out`. Returns false (and leaves `out`
// unchanged) when the data do not fit one frame (more than maxFrameData(type) bytes) or
// `data` is null with a non-zero length. `data` may point into out.bytes at the data offset.
LINKCOMM_API bool buildFrame(
    uint16_t address, uint8_t code, const uint8_t* data, std::size_t length, CHECKSUM_TYPE type, Frame& out);

// True when the frame's checksum bytes match its contents (always true for checksum kind 0).
// A frame whose LEN is too small to hold the address, code and checksum is not valid.
LINKCOMM_API bool frameChecksumOk(const Frame& frame);

// Receives one frame from a byte stream, a few bytes at a time. While hunting it skips bytes
// until a start byte; then it reads LEN and exactly LEN more bytes and stops there, so the
// caller always knows how many bytes it still needs. Bytes after a complete frame are left
// unconsumed.
class LINKCOMM_API FrameParser {
public:
    enum class State { Hunting, Length, Body, Complete };
    enum class Check { Ok, BadChecksum, BadLength };

    explicit FrameParser(CHECKSUM_TYPE type = CHECKSUM_CRC) { reset(type); }

    void reset() { reset(m_frame.checksumType); }
    void reset(CHECKSUM_TYPE type);

    // Consumes bytes up to the end of the current frame; returns how many it took.
    std::size_t feed(const uint8_t* bytes, std::size_t count);
    std::size_t feed(std::span<const uint8_t> bytes) { return feed(bytes.data(), bytes.size()); }

    State state() const { return m_state; }
    bool complete() const { return m_state == State::Complete; }
    // Bytes still needed to finish the frame (1 while hunting or waiting for LEN; 0 when complete).
    std::size_t bytesNeeded() const;
    // Result of the checks of a complete frame: its LEN can hold the frame's fixed fields and its
    // checksum matches.
    Check check() const { return m_check; }
    const Frame& frame() const { return m_frame; }
    // Bytes skipped while hunting for a start byte since the last reset.
    std::size_t skipped() const { return m_skipped; }

private:
    void finish();

    Frame m_frame;
    State m_state = State::Hunting;
    Check m_check = Check::Ok;
    std::size_t m_skipped = 0;
};

} // namespace qvr
