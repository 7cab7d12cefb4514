/*
 * Converts a CTodMessageList to and from its byte table: a five-byte header followed by ten-byte
 * entries. encodeTodTable writes each entry through encodeTodEntry. decodeTodTable first cuts a
 * project-file table to its announced length, then reads the header and each whole entry group
 * through decodeTodEntry into a fresh list. That list replaces the caller's list only at the end.
 */
#include "project/TodTable.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "project/TodTexts.h"

#include <algorithm>

namespace qvr {

namespace {

uint8_t fieldByte(int32_t value)
{
    // Fields are kept in range by the entry's setters, so the low byte is the whole value.
    return static_cast<uint8_t>(value);
}

// A byte above the field's maximum reads as 0, so a month byte of 13 becomes 0, which the entry
// treats as every month.
int32_t inRangeOrZero(uint8_t value, int32_t max)
{
    return value <= max ? value : 0;
}

TodStamp decodeStamp(uint8_t month, uint8_t day, uint8_t hour, uint8_t minute)
{
    // The arguments arrive in byte order (month, then day), but TodStamp holds day first, so the
    // initializer swaps them.
    return {inRangeOrZero(day, kTodMaxDay), inRangeOrZero(month, kTodMaxMonth),
        inRangeOrZero(hour, kTodMaxHour), inRangeOrZero(minute, kTodMaxMinute)};
}

TodDecodeResult failure()
{
    return {false, todtext::kSectionReadError, 0};
}

// The bytes of a project-file table that its length byte announces, or an empty span with
// `ok` false when the table is not a well-formed section.
std::span<const uint8_t> announcedBytes(std::span<const uint8_t> table, bool& ok)
{
    ok = table.size() > todlayout::kCountOrLength && table[todlayout::kKindOrType] == todlayout::kSectionType
        && table[todlayout::kCountOrLength] <= table.size();
    if (!ok)
        return {};
    // The length byte does not count the type byte, hence the +1. The min keeps the slice inside
    // the span when the announced size is one byte past it.
    const size_t announced = size_t {table[todlayout::kCountOrLength]} + 1;
    return table.first(std::min(announced, table.size()));
}

} // namespace

TodEntryBytes encodeTodEntry(const CTodMessage& entry, TodNumberOrder order)
{
    const uint16_t number = entry.GetMessageNumber();
    const auto high = static_cast<uint8_t>(number >> 8);
    const auto low = static_cast<uint8_t>(number);
    const bool bigEndian = order == TodNumberOrder::BigEndian;
    // Each in-range field fits in one byte. The number takes two bytes in the requested order:
    // 0x1234 big-endian is 12 34.
    return {bigEndian ? high : low, bigEndian ? low : high, fieldByte(entry.GetStartMonth()),
        fieldByte(entry.GetStartDay()), fieldByte(entry.GetStartHour()), fieldByte(entry.GetStartMinute()),
        fieldByte(entry.GetEndMonth()), fieldByte(entry.GetEndDay()), fieldByte(entry.GetEndHour()),
        fieldByte(entry.GetEndMinute())};
}

CTodMessage decodeTodEntry(std::span<const uint8_t, todlayout::kEntrySize> bytes, TodNumberOrder order)
{
    using namespace todlayout;
    const uint8_t first = bytes[kEntryNumber];
    const uint8_t second = bytes[kEntryNumber + 1];
    const bool bigEndian = order == TodNumberOrder::BigEndian;
    // A zero stamp avoids reading the clock, since both bounds are overwritten. decodeStamp yields
    // only in-range values, so SetStart and SetEnd accept them.
    CTodMessage entry(TodStamp {});
    entry.SetMessageNumber(static_cast<uint16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    entry.SetStart(decodeStamp(
        bytes[kEntryStartMonth], bytes[kEntryStartDay], bytes[kEntryStartHour], bytes[kEntryStartMinute]));
    entry.SetEnd(decodeStamp(
        bytes[kEntryEndMonth], bytes[kEntryEndDay], bytes[kEntryEndHour], bytes[kEntryEndMinute]));
    return entry;
}

bool isBlankTodEntry(std::span<const uint8_t, todlayout::kEntrySize> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::vector<uint8_t> encodeTodTable(const CTodMessageList& list, TodTableForm form)
{
    // Clamping to 16 keeps the length byte within one byte: 4 + 10 × 16 = 164. Three entries give
    // a length byte of 34 and a 35-byte table.
    const size_t count = std::min(list.GetCount(), CTodMessageList::kMaxEntries);
    std::vector<uint8_t> table;
    table.reserve(todlayout::kHeaderSize + todlayout::kEntrySize * count);
    ByteWriter out(table);
    if (form == TodTableForm::Panel) {
        out.u8(count > 0 ? 1 : 0);
        out.u8(static_cast<uint8_t>(count));
    } else {
        out.u8(todlayout::kSectionType);
        out.u8(static_cast<uint8_t>(todlayout::kHeaderSize - 1 + todlayout::kEntrySize * count));
    }
    out.u8(list.GetDefaultMessageFlag());
    out.u16be(list.IsDefaultMessageEnabled() ? list.GetDefaultMessageNumber() : 0);
    for (size_t i = 0; i < count; ++i)
        out.bytes(encodeTodEntry(list.GetEntries()[i]));
    return table;
}

TodDecodeResult decodeTodTable(std::span<const uint8_t> table, TodTableForm form, CTodMessageList& out)
{
    if (form == TodTableForm::ProjectFile) {
        bool ok = false;
        table = announcedBytes(table, ok);
        if (!ok)
            return failure();
    }
    CTodMessageList decoded;
    TodDecodeResult result {true, {}, 0};
    // A table shorter than the header decodes to an empty list and still succeeds.
    if (table.size() >= todlayout::kHeaderSize) {
        const uint8_t flag = table[todlayout::kDefaultFlag];
        decoded.SetDefaultMessageEnabled(flag != 0);
        // The default number is read only when the flag is set, so a disabled default comes back
        // as 0.
        if (flag != 0)
            decoded.SetDefaultMessageNumber(static_cast<uint16_t>(
                table[todlayout::kDefaultNumber] << 8 | table[todlayout::kDefaultNumber + 1]));
        ByteReader reader(table.subspan(todlayout::kHeaderSize));
        while (const auto bytes = reader.bytes(todlayout::kEntrySize)) {
            const std::span<const uint8_t, todlayout::kEntrySize> entry(bytes->data(), todlayout::kEntrySize);
            // Add refuses entries past 16, so extra groups are counted as skipped and the decode
            // does not fail.
            if (!decoded.Add(decodeTodEntry(entry)))
                ++result.entriesSkipped;
        }
    }
    // Each Add made its entry current; a loaded list starts with no current entry.
    decoded.ClearCurrent();
    out = decoded;
    return result;
}

} // namespace qvr
