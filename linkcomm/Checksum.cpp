/*
 * Computes the protocol's four frame checksums over a byte span; each returns a running value in
 * the low byte and a value derived from it in the high byte, and the C entry point wraps
 * checksumOf for raw pointers.
 */
#include "linkcomm/Checksum.h"

namespace {

// MSB-first CRC: each byte is XORed into the high byte and then shifted out bit by bit; for the
// single byte 0x01 the result is 0x1021.
uint16_t crc16Xmodem(std::span<const uint8_t> bytes)
{
    uint16_t crc = 0;
    for (uint8_t byte : bytes) {
        crc ^= static_cast<uint16_t>(byte) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

uint16_t withHigh(uint8_t low, uint8_t high)
{
    return static_cast<uint16_t>(low | (high << 8));
}

} // namespace

namespace qvr {

uint16_t checksumOf(CHECKSUM_TYPE type, std::span<const uint8_t> bytes)
{
    uint8_t acc = 0;
    switch (type) {
    case CHECKSUM_CRC:
        return crc16Xmodem(bytes);
    case CHECKSUM_XOR:
        for (uint8_t b : bytes)
            acc ^= b;
        return withHigh(acc, static_cast<uint8_t>(~acc));
    case CHECKSUM_OR:
        // The panel really ORs the bytes (not a sum); the high byte is the negation of the low.
        for (uint8_t b : bytes)
            acc |= b;
        // For bytes 0x01, 0x02 the OR is 0x03 and the high byte 0xFD, giving 0xFD03.
        return withHigh(acc, static_cast<uint8_t>(-acc));
    case CHECKSUM_SUM:
        for (uint8_t b : bytes)
            acc = static_cast<uint8_t>(acc + b);
        return withHigh(acc, static_cast<uint8_t>(~acc));
    default:
        return 0;
    }
}

} // namespace qvr

void CalculateChecksum(CHECKSUM_TYPE type, const uint8_t* data, uint16_t length, uint16_t* result)
{
    if (result == nullptr)
        return;
    // A null pointer is read as an empty span, so the result is the value for no bytes.
    if (data == nullptr)
        length = 0;
    *result = qvr::checksumOf(type, std::span<const uint8_t>(data, length));
}
