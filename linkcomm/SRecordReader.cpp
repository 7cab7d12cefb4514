/*
 * Reads S-record data records from a stream and packs them into upload packets. open() must come
 * first. It reads the first data record, checks it against the variant's start address, and takes
 * the image's declared length from the record's first two bytes. Each nextPacket() then fills
 * m_buffer with the following records, up to kPacketCapacity bytes, and pads address gaps with
 * 0xFF. A record that no longer fits stays in m_pending for the next packet. The packet filled
 * when the stream ends carries the last flag and 100 percent.
 */
#include "linkcomm/SRecordReader.h"

#include "base/HexText.h"

#include <algorithm>
#include <cstring>

namespace qvr {

namespace {

// False when the two digits would run past the line or either one is not hex; value is written
// only on success.
bool hexByte(std::string_view text, std::size_t at, uint8_t& value)
{
    if (at + 2 > text.size())
        return false;
    const int high = hexDigitValue(text[at]);
    const int low = hexDigitValue(text[at + 1]);
    if (high < 0 || low < 0)
        return false;
    value = static_cast<uint8_t>(high << 4 | low);
    return true;
}

} // namespace

SRecordLine parseSRecordLine(std::string_view line, SRecord& record)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // Lines that are not S-records are skipped rather than refused, and so are S0, S4, S5 and S6
    // records.
    if (line.size() < 2 || (line[0] != 'S' && line[0] != 's'))
        return SRecordLine::Skip;
    const char type = line[1];
    if (type == '7' || type == '8' || type == '9')
        return SRecordLine::End;
    if (type < '1' || type > '3')
        return SRecordLine::Skip;
    // S1, S2 and S3 give 2, 3 and 4 address bytes.
    const std::size_t addressBytes = static_cast<std::size_t>(type - '1') + 2;
    uint8_t count = 0;
    // The count must leave room for the address and the checksum; e.g. an S2 record with count 3
    // is Invalid.
    if (!hexByte(line, 2, count) || count < addressBytes + 1)
        return SRecordLine::Invalid;
    record.address = 0;
    for (std::size_t i = 0; i < addressBytes; ++i) {
        uint8_t b = 0;
        if (!hexByte(line, 4 + 2 * i, b))
            return SRecordLine::Invalid;
        record.address = record.address << 8 | b;
    }
    // The trailing checksum byte is excluded from the data and left unread.
    const std::size_t dataCount = count - addressBytes - 1;
    record.data.resize(dataCount);
    for (std::size_t i = 0; i < dataCount; ++i) {
        if (!hexByte(line, 4 + 2 * addressBytes + 2 * i, record.data[i]))
            return SRecordLine::Invalid;
    }
    return SRecordLine::Data;
}

// m_fillAddress starts at the variant's start address; take() then moves it to the end of each
// record taken.
SRecordReader::SRecordReader(std::istream& input, bool plcVariant)
    : m_input(input)
    , m_plc(plcVariant)
    , m_fillAddress(plcVariant ? kPlcStart : kPlainStart)
{
}

SRecordReader::Read SRecordReader::readRecord()
{
    std::string line;
    // Skipped lines are passed over until a data record or an end record arrives.
    while (std::getline(m_input, line)) {
        switch (parseSRecordLine(line, m_pending)) {
        case SRecordLine::Data:
            // A record is never split, so one that cannot fit a packet could never be sent.
            if (m_pending.data.size() > kPacketCapacity)
                return Read::Error;
            m_hasPending = true;
            return Read::Record;
        case SRecordLine::End:
            m_endOfFile = true;
            return Read::End;
        case SRecordLine::Invalid:
            return Read::Error;
        case SRecordLine::Skip:
            break;
        }
    }
    // A stream that just ends, without an end record, is treated as the end.
    if (m_input.bad())
        return Read::Error;
    m_endOfFile = true;
    return Read::End;
}

void SRecordReader::take(const SRecord& record)
{
    // The record must fit the room left. readRecord caps each record at kPacketCapacity, and
    // nextPacket checks the remaining room before calling take.
    std::memcpy(m_buffer + m_fillCount, record.data.data(), record.data.size());
    m_fillCount += record.data.size();
    m_fillAddress = record.address + static_cast<uint32_t>(record.data.size());
    m_hasPending = false;
}

uint32_t SRecordReader::open()
{
    const Read first = readRecord();
    // 26 when the file has no data record or its first data record is malformed or too large.
    if (first != Read::Record)
        return 26;
    const bool startOk = m_plc ? (m_pending.address == kPlcStart || m_pending.address == 0)
                               : m_pending.address == kPlainStart;
    // 25 when the first data record lies somewhere other than the variant's start.
    if (!startOk)
        return 25;
    take(m_pending);
    // The image starts with its own length, high byte first.
    m_declaredLength = static_cast<uint16_t>(
        (m_fillCount > 0 ? m_buffer[0] << 8 : 0) | (m_fillCount > 1 ? m_buffer[1] : 0));
    return 0;
}

bool SRecordReader::padGap()
{
    // With no record waiting, or after the end, there is no gap to fill.
    if (!m_hasPending || m_endOfFile)
        return m_fillCount < kPacketCapacity;
    // A record below the fill address has its bytes appended after the current ones, not written
    // over them.
    if (m_pending.address < m_fillAddress) {
        m_fillAddress = m_pending.address; // overlapping records follow each other, no fill
        return m_fillCount < kPacketCapacity;
    }
    // Example: a fill address of 0x1010 and a record at 0x1020 give 16 bytes of 0xFF when there is
    // room. A larger gap fills the packet, and the rest follows in the next packet, because
    // m_fillAddress advances only by what was filled.
    const uint64_t gap = m_pending.address - m_fillAddress;
    const std::size_t fill = static_cast<std::size_t>(std::min<uint64_t>(gap, kPacketCapacity - m_fillCount));
    std::memset(m_buffer + m_fillCount, 0xFF, fill);
    m_fillCount += fill;
    m_fillAddress += static_cast<uint32_t>(fill);
    return m_fillCount < kPacketCapacity;
}

uint32_t SRecordReader::nextPacket(Packet& packet)
{
    // A record left pending by the previous packet has its gap filled first.
    bool room = padGap();
    while (room && !m_endOfFile) {
        if (!m_hasPending) {
            const Read read = readRecord();
            if (read == Read::Error)
                return 26;
            if (read == Read::End)
                break;
        }
        if (!padGap())
            break;
        // A record that does not fit the room left stays pending, whole, for the next packet.
        if (m_pending.data.size() > kPacketCapacity - m_fillCount)
            break;
        take(m_pending);
        room = m_fillCount < kPacketCapacity;
    }
    // packet.bytes points into m_buffer, so its contents hold only until the next call.
    packet.bytes = m_buffer;
    packet.count = m_fillCount;
    // The end was reached while filling, so this packet is the last one whatever its size.
    // m_lastReturned records that it was handed out.
    if (m_endOfFile) {
        m_flags |= 0x02;
        packet.flags = m_flags;
        packet.percent = 100;
        m_lastReturned = true;
        return 0;
    }
    packet.flags = m_flags;
    // m_taken counts padding as well as record bytes.
    m_taken += static_cast<uint32_t>(m_fillCount);
    // An image that declares no length gives no percentage until its end.
    packet.percent = m_declaredLength == 0
        ? 0
        : static_cast<int>(std::min<uint64_t>(100, uint64_t {m_taken} * 100 / m_declaredLength));
    // Flags go out with a single packet and are then cleared. Percentage example: with 1000
    // declared bytes and 480 taken, the packet reports 48.
    m_flags = 0;
    m_fillCount = 0;
    return 0;
}

} // namespace qvr
