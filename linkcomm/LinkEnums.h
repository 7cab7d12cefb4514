#pragma once
// Line-setting enumerations as the program stores them, and their mapping to line values.
// Pure functions. [any thread]
#include "linkcomm/LinkcommApi.h"
#include <cstdint>

enum BAUD_ENUM_QVR : int32_t {
    BAUD_300 = 0,
    BAUD_600 = 1,
    BAUD_1200 = 2,
    BAUD_2400 = 3,
    BAUD_4800 = 4,
    BAUD_9600 = 5,
    BAUD_19200 = 6,
    BAUD_38400 = 7,
};

enum PARITY_ENUM_QVR : int32_t {
    PARITY_ENUM_NONE = 0,
    PARITY_ENUM_ODD = 1,
    PARITY_ENUM_EVEN = 2,
};

enum DATA_ENUM_QVR : int32_t {
    DATA_ENUM_7 = 0,
    DATA_ENUM_8 = 1,
};

enum STOP_ENUM_QVR : int32_t {
    STOP_ENUM_ONE = 0,
    STOP_ENUM_ONE_AND_HALF = 1,
    STOP_ENUM_TWO = 2,
};

enum REQUIRECTS_ENUM : int32_t {
    REQUIRECTS_NO = 0,
    REQUIRECTS_YES = 1,
};

// Line parity codes and stop-bit codes as the link stores them (SetParity / SetStopBits).
inline constexpr uint8_t kParityNone = 0;
inline constexpr uint8_t kParityOdd = 1;
inline constexpr uint8_t kParityEven = 2;
inline constexpr uint8_t kStopBitsOne = 0;
inline constexpr uint8_t kStopBitsOneAndHalf = 1;
inline constexpr uint8_t kStopBitsTwo = 2;

// Every baud rate of the panel's lines, by BAUD_ENUM_QVR index: the one list that the windows,
// the settings and the link options offer.
inline constexpr uint32_t kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// 0->300 ... 7->38400; any other value gives 9600.
LINKCOMM_API uint32_t GetBaudRateFromBaudEnum(int32_t baudEnum);
// 0->none, 1->odd, any other value -> even.
LINKCOMM_API uint8_t GetParityFromParityEnum(int32_t parityEnum);
// 0->7 data bits, any other value -> 8.
LINKCOMM_API uint8_t GetDataBitsFromDataEnum(int32_t dataEnum);
// 0->one, 1->one and a half, 2->two; any other value -> one.
LINKCOMM_API uint8_t GetStopBitsFromStopEnum(int32_t stopEnum);
// The value unchanged, as a byte (no line setting uses it).
LINKCOMM_API uint8_t GetRequireCTSFromCTSEnum(int32_t ctsEnum);
