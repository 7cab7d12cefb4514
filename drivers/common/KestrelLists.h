#pragma once
// What the three Allen-Bradley attribute pages share: the PLC type pair, the rack lists that
// follow it, the two-part baud rate of the Remote I/O pages and the mode of a block.
// [any thread]: plain functions.
#include "drivers/common/PlcAttributeSet.h"

#include <string>
#include <vector>

namespace qvr::plc::kestrel {

inline constexpr int kPlc35 = 0; // "PLC 3/5", the first button of "PLC Type"
inline constexpr int kPlc2 = 1;
const std::vector<std::string>& plcTypes();

// Rack numbers: "PLC 2" racks 1 to 7, "PLC 3/5" racks 0 to 37 in octal (32 items).
std::vector<std::string> rackItems(int plcType);
const std::vector<std::string>& allRackItems();
inline constexpr int kLastPlc2Rack = 6;
// A rack index that a four-bit field can hold (0-15, racks 0-17 octal).
inline constexpr int kLastFourBitRack = 15;

const std::vector<std::string>& groups(); // 0-7
const std::vector<std::string>& modules(); // 0-1

// The baud rate of the Remote I/O pages: bit 6 of offset 30 is set for index 1 and 2, bit 6 of
// offset 4 only for index 2. One set bit reads as index 1, both as 2.
int readSplitBaud(const PlcAttributeSet& set);
void writeSplitBaud(PlcAttributeSet& set, int index);

enum class Mode { RemoteIo = 0, BlockTransfer = 1, DataHighway = 2 };
const std::vector<std::string>& modeNames(); // the buttons of "AB Types"
// Data Highway when bit 6 or 7 of offset 28 is set; else bit 4 of offset 30 tells Block
// Transfer (1) from Remote I/O (0).
Mode readMode(const PlcAttributeSet& set);

inline constexpr const char* kModeChangeQuestion = "You have chosen different AB PLC. This will modify the "
                                                   "system attributes to newly chosen AB PLC.  \n\nDo you "
                                                   "want to continue?";

} // namespace qvr::plc::kestrel
