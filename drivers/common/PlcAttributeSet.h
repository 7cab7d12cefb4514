#pragma once
// The driver-owned bytes of the 64-byte system attributes block, held together while a driver
// reads and rewrites them. Every other byte of the block belongs to the program and passes
// through a driver untouched.
// [any thread]: a plain value.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qvr::plc {

inline constexpr size_t kBlockSize = 64;
using Block = std::array<uint8_t, kBlockSize>;

class PlcAttributeSet {
public:
    // Built from a block: the flag is 1 when any of the four flag bytes (9-12) is non-zero.
    static PlcAttributeSet fromBlock(const uint8_t* block);
    // Stores every field at its offset; the flag goes out low byte first (a set flag is 1 at
    // offset 9 and 0 at 10-12). The program reads any non-zero flag byte as set.
    void toBlock(uint8_t* block) const;
    // Every field 0: the defaults of every driver.
    void reset() { *this = PlcAttributeSet {}; }

    // The driver-owned byte at a block offset (4, 13, 27, 28, 30-33, 53-61); any other offset is
    // a programming error and aborts.
    uint8_t& at(size_t blockOffset);
    uint8_t at(size_t blockOffset) const;

    // Whether a block offset is one of the driver-owned bytes (the flag bytes 9-12 included).
    static bool isDriverOwned(size_t blockOffset);

    bool operator==(const PlcAttributeSet&) const = default;

    uint8_t byte4 = 0;
    uint32_t flag = 0; // 0 or 1
    uint8_t byte13 = 0;
    uint8_t byte27 = 0;
    uint8_t byte28 = 0;
    uint8_t byte30 = 0;
    uint8_t byte31 = 0;
    uint8_t byte32 = 0;
    std::array<uint8_t, 10> bytes33 {}; // offset 33, then offsets 53-61
};

} // namespace qvr::plc
