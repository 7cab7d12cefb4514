/*
 * Converts the system attributes record to and from its 64-byte block, putting each field at the
 * offset named in the layout header. Single bytes are copied directly, array fields go through
 * copyOut and copyIn, and the two 16-bit fields go through putU16 and getU16, high byte first.
 * Serialize and the array form of Deserialize mirror each other. A field added to the record must
 * therefore be added to Reset and to both of them, and the defaulted operator== compares it. The
 * span form only checks the length and then delegates.
 */
#include "project/SystemAttributes.h"

#include "project/SystemAttributesLayout.h"

#include <algorithm>

using namespace qvr::sysattr;

namespace {

// Writes all N bytes of the array starting at offset. N comes from the field's type, so plcBytes53
// fills 53..61 and each array size must match the gap the layout leaves for it.
template<size_t N>
void copyOut(SystemAttributesBlock& block, size_t offset, const std::array<uint8_t, N>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

template<size_t N>
void copyIn(std::array<uint8_t, N>& bytes, const SystemAttributesBlock& block, size_t offset)
{
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(offset), N, bytes.begin());
}

// Big-endian: 1000 (0x03E8) goes out as 0x03 at offset and 0xE8 at offset + 1.
void putU16(SystemAttributesBlock& block, size_t offset, uint16_t value)
{
    block[offset] = static_cast<uint8_t>(value >> 8);
    block[offset + 1] = static_cast<uint8_t>(value);
}

// Each byte is promoted to int before the shift, so the high byte survives; 0x03, 0xE8 reads back
// as 1000.
uint16_t getU16(const SystemAttributesBlock& block, size_t offset)
{
    return static_cast<uint16_t>((block[offset] << 8) | block[offset + 1]);
}

} // namespace

// The members have no initializers of their own, so this must set every one of them; the
// constructor relies on it.
void CSystemAttributes::Reset()
{
    blinkOnInterval = 5;
    blinkOffInterval = 5;
    upScrollInterval = 5;
    leftScrollInterval = 5;
    chainInterval = 100;
    nullsAfterCr = 0;
    blinkOnDelimiter = '[';
    blinkOffDelimiter = ']';
    tapeBaud = 5;
    ciBaud = 5;
    ciParity = 0;
    ciStopBits = 0;
    ciChecksum = 2;
    termBaud = 5;
    termParity = 0;
    termStopBits = 0;
    printerBaud = 5;
    printerParity = 0;
    printerStopBits = 0;
    parallelInputLines = 1;
    parallelInputSetting = 0;
    inputDebounce = 5;
    inputScan = 0;
    fifoDisplayTime = 0;
    dataLogging = false;
    relayEnergized = 0;
    displaySaverTimeout = 0;
    relayOnTime = {0, 0, 0};
    relayOffTime = {0, 0, 0};
    printTimeDate = false;
    clearFifoMessage = 65535;
    maxDataLogEntries = 1000;
    plcByte4 = 0;
    plcFlag = false;
    plcByte13 = 0;
    plcByte27 = 1;
    plcByte28 = 0;
    plcBytes30 = {0, 0, 0, 0};
    plcBytes53 = {0, 32, 0, 0, 4, 0, 0, 0, 0};
    reserved8 = 1;
    reserved34 = {0, 0};
    reserved62 = {0, 0};
}

SystemAttributesBlock CSystemAttributes::Serialize() const
{
    // The block is zero-filled first because the PLC flag writes only its last byte, and bytes
    // 9-11 must stay 0 to give the 0 0 0 1 form.
    SystemAttributesBlock b {};
    b[kBlinkOnInterval] = blinkOnInterval;
    b[kBlinkOffInterval] = blinkOffInterval;
    b[kUpScrollInterval] = upScrollInterval;
    b[kLeftScrollInterval] = leftScrollInterval;
    b[kPlcByte4] = plcByte4;
    b[kNullsAfterCr] = nullsAfterCr;
    b[kBlinkOnDelimiter] = blinkOnDelimiter;
    b[kBlinkOffDelimiter] = blinkOffDelimiter;
    b[kReserved8] = reserved8;
    b[kPlcFlag + kPlcFlagSize - 1] = plcFlag ? 1 : 0; // big-endian 0 0 0 1
    b[kPlcByte13] = plcByte13;
    b[kTapeBaud] = tapeBaud;
    b[kCiBaud] = ciBaud;
    b[kCiParity] = ciParity;
    b[kCiStopBits] = ciStopBits;
    b[kCiChecksum] = ciChecksum;
    b[kTermBaud] = termBaud;
    b[kTermParity] = termParity;
    b[kTermStopBits] = termStopBits;
    b[kPrinterBaud] = printerBaud;
    b[kPrinterParity] = printerParity;
    b[kPrinterStopBits] = printerStopBits;
    b[kParallelInputLines] = parallelInputLines;
    b[kParallelInputSetting] = parallelInputSetting;
    b[kPlcByte27] = plcByte27;
    b[kPlcByte28] = plcByte28;
    b[kChainInterval] = chainInterval;
    copyOut(b, kPlcBytes30, plcBytes30);
    copyOut(b, kReserved34, reserved34);
    b[kInputDebounce] = inputDebounce;
    b[kInputScan] = inputScan;
    b[kFifoDisplayTime] = fifoDisplayTime;
    b[kDataLogging] = dataLogging ? 1 : 0;
    b[kRelayEnergized] = relayEnergized;
    b[kDisplaySaverTimeout] = displaySaverTimeout;
    copyOut(b, kRelayOnTime, relayOnTime);
    copyOut(b, kRelayOffTime, relayOffTime);
    b[kPrintTimeDate] = printTimeDate ? 1 : 0;
    // The Reset value 65535 goes out as 0xFF 0xFF at offsets 49-50.
    putU16(b, kClearFifoMessage, clearFifoMessage);
    putU16(b, kMaxDataLogEntries, maxDataLogEntries);
    copyOut(b, kPlcBytes53, plcBytes53);
    copyOut(b, kReserved62, reserved62);
    return b;
}

void CSystemAttributes::Deserialize(const SystemAttributesBlock& b)
{
    blinkOnInterval = b[kBlinkOnInterval];
    blinkOffInterval = b[kBlinkOffInterval];
    upScrollInterval = b[kUpScrollInterval];
    leftScrollInterval = b[kLeftScrollInterval];
    plcByte4 = b[kPlcByte4];
    nullsAfterCr = b[kNullsAfterCr];
    blinkOnDelimiter = b[kBlinkOnDelimiter];
    blinkOffDelimiter = b[kBlinkOffDelimiter];
    reserved8 = b[kReserved8];
    // Any non-zero byte of the four sets the flag. So 0 0 1 0 reads as true and is written back as
    // 0 0 0 1; the exact bytes are not kept.
    plcFlag = std::any_of(
        b.begin() + kPlcFlag, b.begin() + kPlcFlag + kPlcFlagSize, [](uint8_t v) { return v != 0; });
    plcByte13 = b[kPlcByte13];
    tapeBaud = b[kTapeBaud];
    ciBaud = b[kCiBaud];
    ciParity = b[kCiParity];
    ciStopBits = b[kCiStopBits];
    ciChecksum = b[kCiChecksum];
    termBaud = b[kTermBaud];
    termParity = b[kTermParity];
    termStopBits = b[kTermStopBits];
    printerBaud = b[kPrinterBaud];
    printerParity = b[kPrinterParity];
    printerStopBits = b[kPrinterStopBits];
    parallelInputLines = b[kParallelInputLines];
    parallelInputSetting = b[kParallelInputSetting];
    plcByte27 = b[kPlcByte27];
    plcByte28 = b[kPlcByte28];
    chainInterval = b[kChainInterval];
    copyIn(plcBytes30, b, kPlcBytes30);
    copyIn(reserved34, b, kReserved34);
    inputDebounce = b[kInputDebounce];
    inputScan = b[kInputScan];
    fifoDisplayTime = b[kFifoDisplayTime];
    // Any non-zero byte becomes true, and Serialize writes it back as 1.
    dataLogging = b[kDataLogging] != 0;
    relayEnergized = b[kRelayEnergized];
    displaySaverTimeout = b[kDisplaySaverTimeout];
    copyIn(relayOnTime, b, kRelayOnTime);
    copyIn(relayOffTime, b, kRelayOffTime);
    printTimeDate = b[kPrintTimeDate] != 0;
    clearFifoMessage = getU16(b, kClearFifoMessage);
    maxDataLogEntries = getU16(b, kMaxDataLogEntries);
    copyIn(plcBytes53, b, kPlcBytes53);
    copyIn(reserved62, b, kReserved62);
}

bool CSystemAttributes::Deserialize(std::span<const uint8_t> block)
{
    // The length is checked before anything is written, so a short or long span leaves the record
    // as it was.
    if (block.size() != kBlockSize)
        return false;
    SystemAttributesBlock b;
    // Copied into a fixed array so the array overload can index up to 63 without further checks.
    std::copy(block.begin(), block.end(), b.begin());
    Deserialize(b);
    return true;
}
