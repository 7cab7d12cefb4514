/*
 * Copies the driver-owned bytes of the 64-byte block into named fields and back, and maps a block
 * offset to its field for code that places values by offset. fromBlock and toBlock use the same
 * offsets, so a set read and written unchanged leaves those bytes as they were, except that the
 * four flag bytes are reduced to 0 or 1.
 */
#include "drivers/common/PlcAttributeSet.h"

#include <cstdlib>

namespace qvr::plc {

namespace {

constexpr size_t kFlag = 9;
constexpr size_t kFlagSize = 4;
constexpr size_t kSecondRun = 53; // offsets 53-61 follow offset 33 in the ten-byte field

} // namespace

PlcAttributeSet PlcAttributeSet::fromBlock(const uint8_t* block)
{
    PlcAttributeSet set;
    set.byte4 = block[4];
    // Any non-zero flag byte makes the flag 1: bytes 00 02 00 00 read as 1 and go back out as 01
    // 00 00 00.
    set.flag = (block[kFlag] | block[kFlag + 1] | block[kFlag + 2] | block[kFlag + 3]) != 0 ? 1 : 0;
    set.byte13 = block[13];
    set.byte27 = block[27];
    set.byte28 = block[28];
    set.byte30 = block[30];
    set.byte31 = block[31];
    set.byte32 = block[32];
    set.bytes33[0] = block[33];
    // bytes33[1..9] take offsets 53..61 in order, so offset 57 is bytes33[5].
    for (size_t i = 0; i < 9; ++i)
        set.bytes33[1 + i] = block[kSecondRun + i];
    return set;
}

void PlcAttributeSet::toBlock(uint8_t* block) const
{
    block[4] = byte4;
    for (size_t i = 0; i < kFlagSize; ++i)
        block[kFlag + i] = static_cast<uint8_t>(flag >> (8 * i));
    block[13] = byte13;
    block[27] = byte27;
    block[28] = byte28;
    block[30] = byte30;
    block[31] = byte31;
    block[32] = byte32;
    block[33] = bytes33[0];
    for (size_t i = 0; i < 9; ++i)
        block[kSecondRun + i] = bytes33[1 + i];
}

bool PlcAttributeSet::isDriverOwned(size_t offset)
{
    return offset == 4 || (offset >= kFlag && offset < kFlag + kFlagSize) || offset == 13 || offset == 27
        || offset == 28 || (offset >= 30 && offset <= 33) || (offset >= kSecondRun && offset <= 61);
}

uint8_t& PlcAttributeSet::at(size_t offset)
{
    switch (offset) {
    case 4:
        return byte4;
    case 13:
        return byte13;
    case 27:
        return byte27;
    case 28:
        return byte28;
    case 30:
        return byte30;
    case 31:
        return byte31;
    case 32:
        return byte32;
    case 33:
        return bytes33[0];
    default:
        if (offset >= kSecondRun && offset <= 61)
            return bytes33[1 + offset - kSecondRun];
        std::abort();
    }
}

uint8_t PlcAttributeSet::at(size_t offset) const
{
    // Reuses the non-const switch, so the same offsets abort.
    return const_cast<PlcAttributeSet*>(this)->at(offset);
}

} // namespace qvr::plc
