#pragma once
// How the master panel counts the memory a project takes: a fixed part for the project, and for
// each message six bytes besides its image. The transfer writes this total into the system
// attributes record, the Q7T31 file into its summary line, and the project summary compares it
// with the header's memory option - one formula for all three.
// [any thread]: pure functions.
#include <cstddef>
#include <cstdint>

namespace qvr::panelmemory {

inline constexpr uint32_t kFixedBytes = 70;
inline constexpr uint32_t kBytesPerMessage = 6;

// message count x 6 + 70 + the sum of the image lengths.
constexpr uint64_t projectBytes(size_t messageCount, uint64_t imageBytes)
{
    return uint64_t {messageCount} * kBytesPerMessage + kFixedBytes + imageBytes;
}

} // namespace qvr::panelmemory
