/*
 * Maps the stored line-setting enum values to baud rates, parity codes, data bits and stop-bit
 * codes, with a fixed fallback for any value out of range.
 */
#include "linkcomm/LinkEnums.h"

uint32_t GetBaudRateFromBaudEnum(int32_t baudEnum)
{
    static constexpr uint32_t kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    // Guards the table index; for example 6 gives 19200, while -1 or 8 give 9600.
    if (baudEnum < 0 || baudEnum > BAUD_38400)
        return 9600;
    return kRates[baudEnum];
}

uint8_t GetParityFromParityEnum(int32_t parityEnum)
{
    if (parityEnum == PARITY_ENUM_NONE)
        return kParityNone;
    if (parityEnum == PARITY_ENUM_ODD)
        return kParityOdd;
    return kParityEven;
}

uint8_t GetDataBitsFromDataEnum(int32_t dataEnum)
{
    return dataEnum == DATA_ENUM_7 ? 7 : 8;
}

uint8_t GetStopBitsFromStopEnum(int32_t stopEnum)
{
    if (stopEnum == STOP_ENUM_ONE_AND_HALF)
        return kStopBitsOneAndHalf;
    if (stopEnum == STOP_ENUM_TWO)
        return kStopBitsTwo;
    return kStopBitsOne;
}

uint8_t GetRequireCTSFromCTSEnum(int32_t ctsEnum)
{
    return static_cast<uint8_t>(ctsEnum);
}
