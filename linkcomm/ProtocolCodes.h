#pragma once
// Message codes, transfer classes, status codes and the program's texts for the status codes
// of the panel protocol. Constants and pure look-ups only.
// [any thread]
#include "linkcomm/LinkcommApi.h"
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qvr {

// ---- Frame layout -------------------------------------------------------------------------
namespace frame {
inline constexpr uint8_t kStartByte = 0xAA;
inline constexpr std::size_t kOffsetStart = 0;
inline constexpr std::size_t kOffsetLen = 1;
inline constexpr std::size_t kOffsetAddressHigh = 2;
inline constexpr std::size_t kOffsetAddressLow = 3;
inline constexpr std::size_t kOffsetCode = 4;
inline constexpr std::size_t kOffsetData = 5;
// LEN counts itself, the two address bytes and the code: data length + 4 (+ 2 with a checksum).
inline constexpr std::size_t kLenOverhead = 4;
inline constexpr std::size_t kChecksumBytes = 2;
// LEN is one byte, so a whole frame (start byte + LEN bytes) is at most 256 bytes.
inline constexpr std::size_t kMaxFrameBytes = 256;
inline constexpr uint8_t kRefusalCode = 0x00;
// Data bytes of one packet of a request that is cut into packets.
inline constexpr std::size_t kPacketChunk = 240;
} // namespace frame

// ---- Packet flags of multi-packet transfers (second data byte) -------------------------------
namespace packet {
inline constexpr uint8_t kFirst = 0x01;
inline constexpr uint8_t kLast = 0x02;
} // namespace packet

// ---- Message codes ---------------------------------------------------------------------------
namespace code {
inline constexpr uint8_t kDisplayMessage = 0x01;
inline constexpr uint8_t kRawFrame02 = 0x02;
inline constexpr uint8_t kStoreMessage = 0x03;
inline constexpr uint8_t kWarmBoot = 0x04;
inline constexpr uint8_t kWriteRecord = 0x08;
inline constexpr uint8_t kReadRecord = 0x09;
inline constexpr uint8_t kClearMemory = 0x0B;
inline constexpr uint8_t kReadClock = 0x0C;
inline constexpr uint8_t kSetClock = 0x0D;
inline constexpr uint8_t kWriteDatasets = 0x10;
inline constexpr uint8_t kSendToSlave = 0x11;
inline constexpr uint8_t kStatusId = 0x12;
inline constexpr uint8_t kAlarmHistory20 = 0x13; // 20-byte records, count high byte first
inline constexpr uint8_t kReadTimeOfDay = 0x18;
inline constexpr uint8_t kWriteTimeOfDay = 0x19;
inline constexpr uint8_t kReadDatasets = 0x1C;
inline constexpr uint8_t kScreenId = 0x30;
inline constexpr uint8_t kReceive31 = 0x31;
inline constexpr uint8_t kTagData34 = 0x34;
inline constexpr uint8_t kContinuedReceive35 = 0x35;
inline constexpr uint8_t kUploadDriver = 0x39;
inline constexpr uint8_t kAlarmHistory4 = 0x56; // 4-byte records, count low byte first
inline constexpr uint8_t kLineGraph = 0x57;
inline constexpr uint8_t kUploadPlcDriver = 0x5A;
inline constexpr uint8_t kPlcRequest5B = 0x5B;
inline constexpr uint8_t kPlcReceive5C = 0x5C;
inline constexpr uint8_t kContinuedSend5D = 0x5D;
inline constexpr uint8_t kTagData5E = 0x5E;
inline constexpr uint8_t kFifoTable = 0x5F;
} // namespace code

// What a request carries and what is taken from its reply.
enum class TransferClass : uint8_t {
    NoDataWholeReply = 0, // request without data; the whole reply data is returned
    SendAcknowledged = 1, // request with data (cut into packets); the reply only acknowledges
    Receive = 2, // repeated requests; each reply carries a count and data
    SendWholeReply = 3, // request with data; the whole reply data is returned; one exchange
};

// Codes of each transfer class; any other code is not part of the protocol.
inline constexpr uint8_t kClass0Codes[] = {0x04, 0x0C, 0x12, 0x1C, 0x3C, 0x3D, 0x3E, 0x3F, 0x4D, 0x54};
inline constexpr uint8_t kClass1Codes[]
    = {0x00, 0x01, 0x02, 0x03, 0x07, 0x08, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x14, 0x1E, 0x28, 0x29,
        0x30, 0x32, 0x33, 0x36, 0x37, 0x39, 0x55, 0x58, 0x5A, 0x5B, 0x5D, 0xFF};
inline constexpr uint8_t kClass2Codes[]
    = {0x06, 0x13, 0x15, 0x16, 0x1B, 0x1D, 0x2A, 0x31, 0x34, 0x35, 0x56, 0x57, 0x59, 0x5C, 0x5E, 0x5F};
inline constexpr uint8_t kClass3Codes[] = {0x05, 0x09, 0x18, 0x19, 0x27, 0x38};

// The transfer class of a code, or nullopt for a code the protocol does not know.
constexpr std::optional<TransferClass> transferClassOf(uint8_t c)
{
    for (uint8_t k : kClass0Codes)
        if (k == c)
            return TransferClass::NoDataWholeReply;
    for (uint8_t k : kClass1Codes)
        if (k == c)
            return TransferClass::SendAcknowledged;
    for (uint8_t k : kClass2Codes)
        if (k == c)
            return TransferClass::Receive;
    for (uint8_t k : kClass3Codes)
        if (k == c)
            return TransferClass::SendWholeReply;
    return std::nullopt;
}

// ---- Status codes (u32) returned by every link operation -------------------------------------
namespace status {
inline constexpr uint32_t kSuccess = 0;
inline constexpr uint32_t kChecksumError = 1;
inline constexpr uint32_t kTimeOut = 2;
inline constexpr uint32_t kWrongCode = 3;
inline constexpr uint32_t kPanelOutOfMemory = 6;
inline constexpr uint32_t kIncorrectMessageNumber = 7;
inline constexpr uint32_t kIncorrectLength = 8;
inline constexpr uint32_t kIncorrectType = 9;
inline constexpr uint32_t kEepromProgramError = 10;
inline constexpr uint32_t kIncorrectMessageLoad = 11;
inline constexpr uint32_t kProgramReadOnly = 14;
inline constexpr uint32_t kIncorrectFormat = 15;
inline constexpr uint32_t kImageNotFound = 16;
inline constexpr uint32_t kPortConflict = 17;
inline constexpr uint32_t kProtectionError = 19;
inline constexpr uint32_t kIncorrectPassword = 20;
inline constexpr uint32_t kInitError = 21;
inline constexpr uint32_t kEchoed = 23;
inline constexpr uint32_t kModeOutOfRange = 24;
inline constexpr uint32_t kStartAddressMismatch = 25;
inline constexpr uint32_t kUploadFailed = 26;
inline constexpr uint32_t kInProgress = 27;
inline constexpr uint32_t kInvalidCode = 28;
inline constexpr uint32_t kIdle = 29;
inline constexpr uint32_t kThreadFailed = 32;
inline constexpr uint32_t kCloseFailed = 33;
inline constexpr uint32_t kPacketDriverNotSet = 34;
inline constexpr uint32_t kTransmissionError = 35;
inline constexpr uint32_t kPortOpenFailed = 36;
inline constexpr uint32_t kPortAccessDenied = 37;
inline constexpr uint32_t kAborted = 212;
} // namespace status

// The program's message for a status (the default message for codes without their own).
// Status 0 and 27 have none and give "".
LINKCOMM_API const char* statusMessage(uint32_t statusCode);

} // namespace qvr
