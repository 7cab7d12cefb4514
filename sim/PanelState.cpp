/*
 * Keeps the virtual panel's memory and turns each decoded request into a PanelReply, or into no
 * reply at all. handle() dispatches on the request code to one handler per request. Each handler
 * checks the length and record type, changes m_memory, and returns an acknowledgement, a data
 * reply or a refusal carrying a panel error number. m_nextRead is the cursor of the "read next
 * message" sequence; warm boot, system attributes reads and writes, the end record, clear and
 * restore all reset it. The clock and the driver uploads live in m_clock and m_uploads, and
 * snapshot() merges them into the copy it returns. Out-of-memory refusals compare bytesInUse()
 * against capacity().
 */
#include "sim/PanelState.h"

#include "base/ByteWriter.h"
#include "linkcomm/ProtocolCodes.h"
#include "sim/SimConstants.h"

#include <algorithm>

namespace qvr::sim {

namespace {

// Parking value one past any 16-bit message number; nextMessageReply treats every cursor above the
// highest number as exhausted.
constexpr uint32_t kPastLastMessage = 0x10000;

// Big-endian; the caller guarantees that offset + 1 is inside data. For example, bytes 0x01 0x2C
// give 300.
uint16_t u16At(std::span<const uint8_t> data, std::size_t offset)
{
    return static_cast<uint16_t>(data[offset] << 8 | data[offset + 1]);
}

} // namespace

PanelState::PanelState(const PanelIdentity& identity)
    : m_identity(identity)
{
}

// Slave messages (0x02, 0x11) are stored and return nullopt, so nothing is sent back. Any code not
// listed is refused with a format error. A warm boot restarts the message read cursor.
std::optional<PanelReply> PanelState::handle(uint16_t address, uint8_t c, std::span<const uint8_t> data)
{
    switch (c) {
    case code::kDisplayMessage:
        return display(data);
    case code::kStoreMessage:
        return storeMessage(data);
    case code::kWarmBoot:
        ++m_memory.warmBoots;
        m_nextRead = 0;
        return PanelReply::ack(c);
    case code::kWriteRecord:
        return writeRecord(data);
    case code::kReadRecord:
        return readRecord(data);
    case code::kClearMemory:
        clear();
        return PanelReply::ack(c);
    case code::kReadClock:
        return readClock();
    case code::kSetClock:
        return setClock(data);
    case code::kWriteDatasets:
        return writeDatasets(data);
    case code::kRawFrame02:
    case code::kSendToSlave:
        keepSlaveMessage(address, c, data);
        return std::nullopt;
    case code::kStatusId:
        return statusId();
    case code::kReadTimeOfDay:
        return readTimeOfDay();
    case code::kWriteTimeOfDay:
        return writeTimeOfDay(data);
    case code::kReadDatasets:
        return readDatasets();
    case code::kUploadDriver:
    case code::kUploadPlcDriver:
        return upload(c, data);
    default:
        return PanelReply::refuse(c, panelerr::kFormat);
    }
}

// The first byte selects the record type. A system attributes record is stored exactly as sent,
// and readRecord later overwrites its size, highest number and count fields with the live values.
PanelReply PanelState::writeRecord(std::span<const uint8_t> data)
{
    const uint8_t c = code::kWriteRecord;
    if (data.empty())
        return PanelReply::refuse(c, panelerr::kLength);
    switch (data[0]) {
    case record::kSystemAttributes: {
        if (data.size() != record::kSysAttrRecordSize)
            return PanelReply::refuse(c, panelerr::kLength);
        // Bytes 1..4 hold the declared total size, big-endian. For example, 00 01 00 00 declares
        // 65536 bytes, which is refused if it exceeds capacity().
        const uint32_t declared
            = static_cast<uint32_t>(data[1]) << 24 | data[2] << 16 | data[3] << 8 | data[4];
        if (declared > capacity())
            return PanelReply::refuse(c, panelerr::kOutOfMemory);
        m_memory.systemAttributesRecord.assign(data.begin(), data.end());
        m_nextRead = 0;
        return PanelReply::ack(c);
    }
    // Layout is type, 2-byte number, then the image. At least 4 bytes are required so the image
    // has its length byte.
    case record::kMessage: {
        if (data.size() < 4)
            return PanelReply::refuse(c, panelerr::kLength);
        if (const auto error = putMessage(u16At(data, 1), data.subspan(3)))
            return PanelReply::refuse(c, *error);
        return PanelReply::ack(c);
    }
    case record::kEnd:
        if (data.size() != 1)
            return PanelReply::refuse(c, panelerr::kLength);
        m_memory.endRecordSeen = true;
        m_nextRead = 0;
        return PanelReply::ack(c);
    default:
        return PanelReply::refuse(c, panelerr::kType);
    }
}

// Returns a panel error number, or nullopt once the image is stored. When a number is replaced,
// the old message's footprint is freed first, so only the difference counts. For example,
// replacing a 10-byte image with a 12-byte one needs 2 more bytes.
std::optional<uint8_t> PanelState::putMessage(uint16_t number, std::span<const uint8_t> image)
{
    if (number > record::kHighestMessageNumber)
        return panelerr::kMessageNumber;
    // The image's first byte counts the whole image, itself included.
    if (image.empty() || image[0] != image.size())
        return panelerr::kLength;
    const auto old = m_memory.messages.find(number);
    const uint32_t freed = old == m_memory.messages.end()
        ? 0
        : record::kBytesPerMessage + static_cast<uint32_t>(old->second.size());
    const uint32_t needed = record::kBytesPerMessage + static_cast<uint32_t>(image.size());
    // bytesInUse() already includes the old message, so subtracting freed cannot wrap.
    if (m_memory.bytesInUse() - freed + needed > capacity())
        return panelerr::kOutOfMemory;
    // Each replacement counts as a deleted message, which the status ID reply reports.
    if (old != m_memory.messages.end())
        ++m_memory.deletedMessages;
    m_memory.messages[number].assign(image.begin(), image.end());
    return std::nullopt;
}

// Requires exactly one type byte. Reading system attributes restarts the cursor, so a dump that
// begins with the attributes then gets every message in ascending order.
PanelReply PanelState::readRecord(std::span<const uint8_t> data)
{
    const uint8_t c = code::kReadRecord;
    if (data.size() != 1)
        return PanelReply::refuse(c, panelerr::kLength);
    if (data[0] == record::kSystemAttributes) {
        m_nextRead = 0;
        return {c, systemAttributesReply()};
    }
    if (data[0] == record::kMessage)
        return nextMessageReply();
    return PanelReply::refuse(c, panelerr::kType);
}

std::vector<uint8_t> PanelState::systemAttributesReply() const
{
    // The record as written, with its size, highest number and count as the memory holds them now.
    std::vector<uint8_t> out = m_memory.systemAttributesRecord;
    // With no record written, a zeroed record with the default kind followed by 0x01 is used.
    if (out.size() != record::kSysAttrRecordSize) {
        out.assign(record::kSysAttrRecordSize, 0);
        out[record::kSysAttrOffsetKind] = record::kDefaultPanelKind;
        out[record::kSysAttrOffsetKind + 1] = 0x01;
    }
    const uint16_t highest = m_memory.messages.empty() ? 0 : m_memory.messages.rbegin()->first;
    const auto count = static_cast<uint16_t>(m_memory.messages.size());
    std::vector<uint8_t> numbers;
    ByteWriter w(numbers);
    w.u32be(m_memory.bytesInUse());
    w.u16be(highest);
    // The u32 total and the u16 highest number are written back to back at the total's offset.
    std::copy(numbers.begin(), numbers.end(), out.begin() + record::kSysAttrOffsetTotal);
    out[0] = record::kSystemAttributes;
    out[record::kSysAttrOffsetCount] = static_cast<uint8_t>(count >> 8);
    out[record::kSysAttrOffsetCount + 1] = static_cast<uint8_t>(count);
    return out;
}

// lower_bound returns the smallest stored number at or after the cursor, so messages added or
// removed between reads are handled. For example, with messages 5 and 9, cursor 0 returns 5,
// cursor 6 returns 9, and cursor 10 gives the end record.
PanelReply PanelState::nextMessageReply()
{
    // This guard keeps the uint16_t cast from wrapping the parked 0x10000 back to 0.
    const auto it = m_nextRead > record::kHighestMessageNumber
        ? m_memory.messages.end()
        : m_memory.messages.lower_bound(static_cast<uint16_t>(m_nextRead));
    if (it == m_memory.messages.end()) {
        // Stays at the end, so a retried last request gets the end reply again.
        m_nextRead = kPastLastMessage;
        return {code::kReadRecord, {record::kEnd}};
    }
    m_nextRead = static_cast<uint32_t>(it->first) + 1;
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.u8(record::kMessage);
    w.u16be(it->first);
    w.bytes(it->second);
    return {code::kReadRecord, std::move(out)};
}

// Layout is a 2-byte number followed by the image, so at least 3 bytes are required.
PanelReply PanelState::storeMessage(std::span<const uint8_t> data)
{
    const uint8_t c = code::kStoreMessage;
    if (data.size() < 3)
        return PanelReply::refuse(c, panelerr::kLength);
    if (const auto error = putMessage(u16At(data, 0), data.subspan(2)))
        return PanelReply::refuse(c, *error);
    return PanelReply::ack(c);
}

// Byte 0 holds the destination flags and bytes 1..2 the number. Only a display on the master
// requires the message to exist. The flags are recorded even for slave-only displays, which leave
// displayedMessage unchanged.
PanelReply PanelState::display(std::span<const uint8_t> data)
{
    const uint8_t c = code::kDisplayMessage;
    if (data.size() != kDisplayRequestSize)
        return PanelReply::refuse(c, panelerr::kLength);
    const uint16_t number = u16At(data, 1);
    const bool toMaster = (data[0] & datasets::kToMaster) != 0;
    if (toMaster && !m_memory.messages.contains(number))
        return PanelReply::refuse(c, panelerr::kMessageNumber);
    m_memory.displayDestinations = data[0];
    if (toMaster)
        m_memory.displayedMessage = number;
    return PanelReply::ack(c);
}

PanelReply PanelState::writeTimeOfDay(std::span<const uint8_t> data)
{
    const uint8_t c = code::kWriteTimeOfDay;
    if (data.size() < tod::kHeaderSize)
        return PanelReply::refuse(c, panelerr::kLength);
    // The block size follows from the count byte. For example, 3 entries give a 5-byte header plus
    // 30 bytes, so 35 bytes are kept. The reply echoes the count.
    const std::size_t entries = data[tod::kCountOffset];
    const std::size_t size = tod::kHeaderSize + entries * tod::kEntrySize;
    if (entries > tod::kMaxEntries || size > data.size())
        return PanelReply::refuse(c, panelerr::kLength);
    // The request carries a few bytes after the block; the panel keeps the block only.
    m_memory.timeOfDayBlock.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
    return {c, {static_cast<uint8_t>(entries)}};
}

PanelReply PanelState::readTimeOfDay() const
{
    // With no block stored, the reply is a zeroed header, meaning zero entries.
    if (m_memory.timeOfDayBlock.empty())
        return {code::kReadTimeOfDay, std::vector<uint8_t>(tod::kHeaderSize, 0)};
    return {code::kReadTimeOfDay, m_memory.timeOfDayBlock};
}

PanelReply PanelState::readClock() const
{
    const auto bytes = m_clock.encode();
    return {code::kReadClock, {bytes.begin(), bytes.end()}};
}

PanelReply PanelState::setClock(std::span<const uint8_t> data)
{
    const uint8_t c = code::kSetClock;
    if (data.size() != clockbytes::kSize)
        return PanelReply::refuse(c, panelerr::kLength);
    // A correctly sized frame whose fields do not decode is refused with a format error instead.
    const auto clock = PanelClockModel::decode(data);
    if (!clock)
        return PanelReply::refuse(c, panelerr::kFormat);
    m_clock.set(*clock);
    return PanelReply::ack(c);
}

PanelReply PanelState::writeDatasets(std::span<const uint8_t> data)
{
    const uint8_t c = code::kWriteDatasets;
    if (data.size() != datasets::kWriteSize)
        return PanelReply::refuse(c, panelerr::kLength);
    // The flags are always recorded, but the four values are taken only for the master. They sit
    // big-endian at offsets 2, 4, 6 and 8, so byte 1 is skipped.
    m_memory.datasetDestinations = data[0];
    if (data[0] & datasets::kToMaster) {
        for (std::size_t i = 0; i < m_memory.datasets.size(); ++i)
            m_memory.datasets[i] = u16At(data, 2 + 2 * i);
    }
    return PanelReply::ack(c);
}

PanelReply PanelState::readDatasets() const
{
    std::vector<uint8_t> out;
    ByteWriter w(out);
    // A zero byte precedes the four values.
    w.u8(0);
    for (const uint16_t value : m_memory.datasets)
        w.u16be(value);
    return {code::kReadDatasets, std::move(out)};
}

PanelReply PanelState::statusId() const
{
    const uint16_t largest = m_memory.messages.empty() ? 0 : m_memory.messages.rbegin()->first;
    const uint32_t used = m_memory.bytesInUse();
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.u8(m_identity.deviceType);
    w.u8(m_identity.revision);
    w.u8(m_identity.eepromKiB);
    w.u16be(largest);
    w.u16be(static_cast<uint16_t>(m_memory.messages.size()));
    // Free bytes are clamped to 0 when usage exceeds capacity() (possible after restore), and the
    // deleted count saturates at 0xFFFF.
    w.u32be(used < capacity() ? capacity() - used : 0);
    w.u16be(static_cast<uint16_t>(std::min<uint32_t>(m_memory.deletedMessages, 0xFFFF)));
    w.u8(m_identity.boardId);
    w.u8(m_identity.boardRevision);
    w.u8(m_identity.keypad);
    return {code::kStatusId, std::move(out)};
}

PanelReply PanelState::upload(uint8_t c, std::span<const uint8_t> data)
{
    // Packet order and assembly are handled by m_uploads, and any error it reports becomes the
    // refusal.
    if (const auto error = m_uploads.take(c, data))
        return PanelReply::refuse(c, *error);
    return PanelReply::ack(c);
}

void PanelState::keepSlaveMessage(uint16_t address, uint8_t c, std::span<const uint8_t> data)
{
    auto& list = m_memory.slaveMessages;
    // The list is bounded: at kMaxSlaveMessages entries, the oldest is dropped before the new one
    // is appended.
    if (list.size() >= kMaxSlaveMessages)
        list.erase(list.begin());
    list.push_back({address, c, {data.begin(), data.end()}});
}

PanelMemory PanelState::snapshot() const
{
    PanelMemory copy = m_memory;
    // The clock and the uploads are kept outside m_memory, so they are filled in here.
    copy.clock = m_clock.now();
    copy.uploads = m_uploads.uploads();
    return copy;
}

void PanelState::restore(const PanelMemory& memory)
{
    m_memory = memory;
    // Uploads live only in m_uploads, so the copy in m_memory is emptied to avoid keeping two
    // versions.
    m_memory.uploads.clear();
    m_uploads.restore(memory.uploads);
    m_clock.set(memory.clock);
    m_nextRead = 0;
}

void PanelState::clear()
{
    // The panel's program goes; its clock, datasets and driver images stay.
    m_memory.systemAttributesRecord.clear();
    m_memory.messages.clear();
    m_memory.endRecordSeen = false;
    m_memory.deletedMessages = 0;
    m_memory.timeOfDayBlock.clear();
    m_memory.displayedMessage.reset();
    m_nextRead = 0;
}

void PanelState::captureTapeIn(std::span<const uint8_t> bytes)
{
    m_memory.tapeInCapture.insert(m_memory.tapeInCapture.end(), bytes.begin(), bytes.end());
}

// ---- PanelMemory helpers ---------------------------------------------------------------------

std::array<uint8_t, 64> PanelMemory::systemAttributesBlock() const
{
    std::array<uint8_t, 64> block {};
    // The block is copied only from a record long enough to contain it; otherwise it stays all
    // zeros.
    if (systemAttributesRecord.size() >= record::kSysAttrOffsetBlock + block.size())
        std::copy_n(
            systemAttributesRecord.begin() + record::kSysAttrOffsetBlock, block.size(), block.begin());
    return block;
}

uint32_t PanelMemory::bytesInUse() const
{
    // For example, two messages of 10 and 20 bytes give 70 + 16 + 26 = 112.
    uint32_t total = record::kFixedBytes;
    for (const auto& [number, image] : messages)
        total += record::kBytesPerMessage + static_cast<uint32_t>(image.size());
    return total;
}

} // namespace qvr::sim
