#pragma once
// The legacy time-of-day file (.TOD): 164 raw bytes - the default message number (low byte
// first), 16 entries of 10 bytes (message number low byte first), a 16-bit sum of bytes 0-161
// (high byte first).
// [any thread]: pure functions.
#include "project/TodMessageList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qvr::q7t31 {

inline constexpr size_t kTodFileSize = 164;
inline constexpr size_t kTodEntries = 16;

// The 164 bytes of the file. Without a default message the number bytes are 0x00 0x01, the one
// pair the reader takes for "no default" (two zero bytes would read back as default message 0).
std::vector<uint8_t> writeTodFile(const CTodMessageList& list);

// Reads a .TOD file's bytes into `out` (replaced only on success). A file of 4 bytes or fewer
// fails; a shorter file than 164 bytes reads its missing bytes as zero. The checksum is not
// examined. All-zero slots are no entry.
bool readTodFile(std::span<const uint8_t> bytes, CTodMessageList& out);

} // namespace qvr::q7t31
