/*
 * Supplies the list items and bit helpers shared by the three Allen-Bradley pages. Fixed lists are
 * function-local statics, built on the first call and returned by reference. rackItems returns by
 * value because it picks one of two lists by PLC type.
 */
#include "drivers/common/KestrelLists.h"
#include "drivers/common/PlcField.h"

namespace qvr::plc::kestrel {

namespace {

constexpr uint8_t kBit6 = 0x40;
constexpr uint8_t kBit7 = 0x80;
constexpr uint8_t kBlockTransferMarker = 0x10;

} // namespace

const std::vector<std::string>& plcTypes()
{
    static const std::vector<std::string> items = {"PLC 3/5", "PLC 2"};
    return items;
}

const std::vector<std::string>& allRackItems()
{
    // Racks 0 to 31 as octal strings, so the last one reads 37.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> octal;
        for (int rack = 0; rack < 32; ++rack)
            octal.push_back(toOctal(rack));
        return octal;
    }();
    return items;
}

std::vector<std::string> rackItems(int plcType)
{
    // PLC 2 has seven items, indexes 0 to 6, which matches kLastPlc2Rack.
    return plcType == kPlc2 ? lists::numbers(1, 7) : allRackItems();
}

const std::vector<std::string>& groups()
{
    static const std::vector<std::string> items = lists::numbers(0, 7);
    return items;
}

const std::vector<std::string>& modules()
{
    static const std::vector<std::string> items = lists::numbers(0, 1);
    return items;
}

int readSplitBaud(const PlcAttributeSet& set)
{
    // Counts the set bits: both bit 6 flags give 2, either one alone gives 1.
    return ((set.byte30 & kBit6) ? 1 : 0) + ((set.byte4 & kBit6) ? 1 : 0);
}

void writeSplitBaud(PlcAttributeSet& set, int index)
{
    set.byte30 = static_cast<uint8_t>((set.byte30 & ~kBit6) | (index >= 1 ? kBit6 : 0));
    set.byte4 = static_cast<uint8_t>((set.byte4 & ~kBit6) | (index >= 2 ? kBit6 : 0));
}

const std::vector<std::string>& modeNames()
{
    static const std::vector<std::string> items = {"Remote I/O", "Remote I/O Block Transfer", "Data Highway"};
    return items;
}

Mode readMode(const PlcAttributeSet& set)
{
    // This is checked before the block transfer bit, so offset 30 bit 4 does not matter for a Data
    // Highway block.
    if (set.byte28 & (kBit6 | kBit7))
        return Mode::DataHighway;
    return (set.byte30 & kBlockTransferMarker) ? Mode::BlockTransfer : Mode::RemoteIo;
}

} // namespace qvr::plc::kestrel
