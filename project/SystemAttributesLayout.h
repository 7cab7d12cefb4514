#pragma once
// Byte offsets of the 64-byte system attributes block: the exchange form of the system
// attributes stored in the project file, sent to and read from the panel, carried by Q7T31
// files and handed to the PLC driver plug-ins. Multi-byte values are big-endian.
// [any thread]: constants only.
#include <cstddef>

namespace qvr::sysattr {

inline constexpr size_t kBlockSize = 64;

inline constexpr size_t kBlinkOnInterval = 0;
inline constexpr size_t kBlinkOffInterval = 1;
inline constexpr size_t kUpScrollInterval = 2;
inline constexpr size_t kLeftScrollInterval = 3;
inline constexpr size_t kPlcByte4 = 4;
inline constexpr size_t kNullsAfterCr = 5;
inline constexpr size_t kBlinkOnDelimiter = 6;
inline constexpr size_t kBlinkOffDelimiter = 7;
inline constexpr size_t kReserved8 = 8;
inline constexpr size_t kPlcFlag = 9; // four bytes, 9-12
inline constexpr size_t kPlcFlagSize = 4;
inline constexpr size_t kPlcByte13 = 13;
inline constexpr size_t kTapeBaud = 14;
inline constexpr size_t kCiBaud = 15;
inline constexpr size_t kCiParity = 16;
inline constexpr size_t kCiStopBits = 17;
inline constexpr size_t kCiChecksum = 18;
inline constexpr size_t kTermBaud = 19;
inline constexpr size_t kTermParity = 20;
inline constexpr size_t kTermStopBits = 21;
inline constexpr size_t kPrinterBaud = 22;
inline constexpr size_t kPrinterParity = 23;
inline constexpr size_t kPrinterStopBits = 24;
inline constexpr size_t kParallelInputLines = 25;
inline constexpr size_t kParallelInputSetting = 26;
inline constexpr size_t kPlcByte27 = 27;
inline constexpr size_t kPlcByte28 = 28;
inline constexpr size_t kChainInterval = 29;
inline constexpr size_t kPlcBytes30 = 30; // four separate bytes, 30-33
inline constexpr size_t kPlcBytes30Size = 4;
inline constexpr size_t kReserved34 = 34; // two bytes, 34-35
inline constexpr size_t kInputDebounce = 36;
inline constexpr size_t kInputScan = 37;
inline constexpr size_t kFifoDisplayTime = 38;
inline constexpr size_t kDataLogging = 39;
inline constexpr size_t kRelayEnergized = 40;
inline constexpr size_t kDisplaySaverTimeout = 41;
inline constexpr size_t kRelayOnTime = 42; // hour, minute, second
inline constexpr size_t kRelayOffTime = 45; // hour, minute, second
inline constexpr size_t kPrintTimeDate = 48;
inline constexpr size_t kClearFifoMessage = 49; // u16
inline constexpr size_t kMaxDataLogEntries = 51; // u16
inline constexpr size_t kPlcBytes53 = 53; // nine bytes, 53-61
inline constexpr size_t kPlcBytes53Size = 9;
inline constexpr size_t kReserved62 = 62; // two bytes, 62-63

} // namespace qvr::sysattr
