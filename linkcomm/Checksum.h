#pragma once
// The four frame checksum kinds of the panel protocol. Pure functions, no state.
// [any thread]
#include "linkcomm/LinkcommApi.h"
#include <cstddef>
#include <cstdint>
#include <span>

// Checksum kind of a link, as callers store it (values outside 0-4 are tolerated and give 0).
enum CHECKSUM_TYPE : uint32_t {
    CHECKSUM_NONE = 0, // no checksum bytes in the frame
    CHECKSUM_CRC = 1, // CRC-16, polynomial 0x1021, initial 0, no reflection, no final XOR
    CHECKSUM_XOR = 2, // XOR of the bytes; high byte its complement
    CHECKSUM_OR = 3, // OR of the bytes; high byte its two's complement
    CHECKSUM_SUM = 4, // sum modulo 256; high byte its complement
};

// Computes the 16-bit checksum of `length` bytes at `data` into `*result` (low byte is sent
// first). An unknown kind gives 0x0000; a null `data` is allowed only with a length of 0.
// A null `result` is ignored.
LINKCOMM_API void CalculateChecksum(
    CHECKSUM_TYPE type, const uint8_t* data, uint16_t length, uint16_t* result);

namespace qvr {

// The same value as CalculateChecksum, for any length.
LINKCOMM_API uint16_t checksumOf(CHECKSUM_TYPE type, std::span<const uint8_t> bytes);

// True when the kind puts two checksum bytes into each frame (every kind but none).
constexpr bool hasChecksumBytes(CHECKSUM_TYPE type)
{
    return type != CHECKSUM_NONE;
}

} // namespace qvr
