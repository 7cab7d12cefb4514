/*
 * Encodes, validates and receives frames. buildFrame fills a Frame's header, copies the data and
 * appends the checksum over LEN through the data, and frameChecksumOk recomputes it on a received
 * frame. FrameParser goes from hunting for the start byte to reading LEN to reading the body,
 * asking for exactly the bytes still missing. On completion it records whether LEN is long enough
 * and the checksum matches, and it takes no more bytes until reset() is called.
 */
#include "linkcomm/Frame.h"

#include <algorithm>
#include <cstring>

namespace qvr {

namespace {

std::size_t trailerBytes(CHECKSUM_TYPE type)
{
    return hasChecksumBytes(type) ? frame::kChecksumBytes : 0;
}

// LEN of the smallest valid frame: address, code and (when used) the checksum, no data.
std::size_t minimumLen(CHECKSUM_TYPE type)
{
    return frame::kLenOverhead + trailerBytes(type);
}

// The bytes a checksum covers: LEN, address, code and data (all but the start byte and itself).
std::span<const uint8_t> coveredBytes(const Frame& f)
{
    // Starts at LEN and covers LEN minus the two checksum bytes: for 3 data bytes with a checksum,
    // LEN is 9 and bytes 1 to 7 are covered.
    return {f.bytes.data() + frame::kOffsetLen, static_cast<std::size_t>(f.len()) - frame::kChecksumBytes};
}

} // namespace

std::size_t Frame::dataLength() const
{
    const std::size_t fixed = minimumLen(checksumType);
    // A LEN below the fixed fields would underflow the subtraction, so such a frame reports no
    // data.
    return len() >= fixed ? len() - fixed : 0;
}

bool buildFrame(
    uint16_t address, uint8_t code, const uint8_t* data, std::size_t length, CHECKSUM_TYPE type, Frame& out)
{
    // Checked before anything is written, so a refused frame leaves out untouched.
    if (length > maxFrameData(type) || (data == nullptr && length > 0))
        return false;
    const std::size_t len = length + minimumLen(type);
    out.checksumType = type;
    out.bytes[frame::kOffsetStart] = frame::kStartByte;
    out.bytes[frame::kOffsetLen] = static_cast<uint8_t>(len);
    out.bytes[frame::kOffsetAddressHigh] = static_cast<uint8_t>(address >> 8);
    out.bytes[frame::kOffsetAddressLow] = static_cast<uint8_t>(address & 0xFF);
    out.bytes[frame::kOffsetCode] = code;
    // The data may already sit in place (the caller built them in the frame): memmove.
    if (length > 0 && data != out.bytes.data() + frame::kOffsetData)
        std::memmove(out.bytes.data() + frame::kOffsetData, data, length);
    // The start byte is not counted in LEN, hence one more byte on the wire.
    out.size = len + 1;
    if (hasChecksumBytes(type)) {
        const uint16_t sum = checksumOf(type, coveredBytes(out));
        // Checksum goes low byte first into indexes LEN-1 and LEN: with LEN 9 those are bytes 8
        // and 9.
        out.bytes[len - 1] = static_cast<uint8_t>(sum & 0xFF);
        out.bytes[len] = static_cast<uint8_t>(sum >> 8);
    }
    return true;
}

bool frameChecksumOk(const Frame& f)
{
    // Size and LEN must agree before the trailing bytes are read, so a partial frame never indexes
    // past its data.
    if (f.size < 2 || f.len() < minimumLen(f.checksumType) || f.size != static_cast<std::size_t>(f.len()) + 1)
        return false;
    if (!hasChecksumBytes(f.checksumType))
        return true;
    const uint16_t expected = checksumOf(f.checksumType, coveredBytes(f));
    const uint16_t carried = static_cast<uint16_t>(f.bytes[f.len() - 1] | (f.bytes[f.len()] << 8));
    return expected == carried;
}

void FrameParser::reset(CHECKSUM_TYPE type)
{
    m_frame.checksumType = type;
    m_frame.size = 0;
    m_state = State::Hunting;
    m_check = Check::Ok;
    m_skipped = 0;
}

std::size_t FrameParser::bytesNeeded() const
{
    switch (m_state) {
    case State::Hunting:
    case State::Length:
        return 1;
    case State::Body: {
        const std::size_t total = static_cast<std::size_t>(m_frame.len()) + 1;
        return total > m_frame.size ? total - m_frame.size : 0;
    }
    case State::Complete:
        break;
    }
    return 0;
}

std::size_t FrameParser::feed(const uint8_t* bytes, std::size_t count)
{
    std::size_t used = 0;
    while (used < count && m_state != State::Complete) {
        if (m_state == State::Hunting) {
            if (bytes[used++] == frame::kStartByte) {
                m_frame.bytes[0] = frame::kStartByte;
                m_frame.size = 1;
                m_state = State::Length;
            } else {
                ++m_skipped;
            }
        } else if (m_state == State::Length) {
            m_frame.bytes[frame::kOffsetLen] = bytes[used++];
            m_frame.size = 2;
            m_state = State::Body;
            // A LEN of 0 or 1 leaves nothing to read, so the frame completes here and finish()
            // marks it BadLength.
            if (bytesNeeded() == 0)
                finish();
        } else {
            // Copies at most the missing bytes, so anything after the frame stays with the caller.
            const std::size_t take = std::min(bytesNeeded(), count - used);
            std::memcpy(m_frame.bytes.data() + m_frame.size, bytes + used, take);
            m_frame.size += take;
            used += take;
            if (bytesNeeded() == 0)
                finish();
        }
    }
    return used;
}

void FrameParser::finish()
{
    m_state = State::Complete;
    if (m_frame.len() < minimumLen(m_frame.checksumType))
        m_check = Check::BadLength;
    else
        m_check = frameChecksumOk(m_frame) ? Check::Ok : Check::BadChecksum;
}

} // namespace qvr
