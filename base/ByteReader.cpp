/*
 * Implements the bounds-checked reads. Each read first asks need() whether enough bytes remain,
 * and only then reads from m_bytes and advances m_pos. A shortfall sets the failed flag, which no
 * read clears, and leaves the position where it was.
 */
#include "base/ByteReader.h"

namespace qvr {

// m_pos only ever grows by amounts need() approved, so remaining() cannot wrap below zero.
bool ByteReader::need(size_t n)
{
    if (remaining() < n) {
        m_failed = true;
        return false;
    }
    return true;
}

std::optional<uint8_t> ByteReader::u8()
{
    if (!need(1))
        return std::nullopt;
    return m_bytes[m_pos++];
}

std::optional<uint16_t> ByteReader::u16be()
{
    if (!need(2))
        return std::nullopt;
    // High byte first: the bytes 0x12 0x34 give 0x1234.
    const uint16_t value = static_cast<uint16_t>((m_bytes[m_pos] << 8) | m_bytes[m_pos + 1]);
    m_pos += 2;
    return value;
}

std::optional<uint16_t> ByteReader::u16le()
{
    if (!need(2))
        return std::nullopt;
    // Low byte first: the same bytes 0x12 0x34 give 0x3412.
    const uint16_t value = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return value;
}

std::optional<uint32_t> ByteReader::u32be()
{
    if (!need(4))
        return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | m_bytes[m_pos + i];
    m_pos += 4;
    return value;
}

std::optional<int32_t> ByteReader::i32be()
{
    const auto value = u32be();
    if (!value)
        return std::nullopt;
    // Two's-complement reinterpretation of the big-endian word: 0xFFFFFFFE becomes -2.
    return static_cast<int32_t>(*value);
}

std::optional<std::vector<uint8_t>> ByteReader::bytes(size_t n)
{
    if (!need(n))
        return std::nullopt;
    std::vector<uint8_t> out(m_bytes.begin() + m_pos, m_bytes.begin() + m_pos + n);
    m_pos += n;
    return out;
}

std::optional<std::string> ByteReader::text(size_t n)
{
    if (!need(n))
        return std::nullopt;
    std::string out(reinterpret_cast<const char*>(m_bytes.data()) + m_pos, n);
    m_pos += n;
    return out;
}

std::optional<std::string> ByteReader::bytesUntilZero()
{
    // Scans without need(). A zero at the current position gives an empty string. Without any
    // zero, nothing is consumed but the reader is still marked failed.
    for (size_t i = m_pos; i < m_bytes.size(); ++i) {
        if (m_bytes[i] == 0) {
            std::string out(reinterpret_cast<const char*>(m_bytes.data()) + m_pos, i - m_pos);
            m_pos = i + 1;
            return out;
        }
    }
    m_failed = true;
    return std::nullopt;
}

bool ByteReader::skip(size_t n)
{
    if (!need(n))
        return false;
    m_pos += n;
    return true;
}

} // namespace qvr
