#pragma once
// The byte forms of the time-of-day table. One entry is 10 bytes; the table is a 5-byte header
// and the entries in list order. The panel form (sent with code 0x19, read back with 0x18) and
// the project-file form (section 0x06) differ only in the first two header bytes.
// All functions are pure: bytes in, records out, an error text on failure.
// [any thread]
#include "project/TodMessage.h"
#include "project/TodMessageList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qvr {

enum class TodTableForm {
    // Byte 0: 1 when the list has entries, else 0; byte 1: the number of entries.
    Panel,
    // Byte 0: the section type 0x06; byte 1: the table length less one (4 + 10 x entries).
    ProjectFile,
};

// Byte order of an entry's message number: big-endian in the table, low byte first in the
// legacy .TOD file.
enum class TodNumberOrder { BigEndian, LittleEndian };

namespace todlayout {
inline constexpr size_t kEntrySize = 10;
inline constexpr size_t kHeaderSize = 5;
inline constexpr uint8_t kSectionType = 0x06;
// Header offsets.
inline constexpr size_t kKindOrType = 0; // panel: has entries; file: section type
inline constexpr size_t kCountOrLength = 1; // panel: entry count; file: length less one
inline constexpr size_t kDefaultFlag = 2;
inline constexpr size_t kDefaultNumber = 3; // 2 bytes, big-endian
// Entry offsets.
inline constexpr size_t kEntryNumber = 0; // 2 bytes
inline constexpr size_t kEntryStartMonth = 2;
inline constexpr size_t kEntryStartDay = 3;
inline constexpr size_t kEntryStartHour = 4;
inline constexpr size_t kEntryStartMinute = 5;
inline constexpr size_t kEntryEndMonth = 6;
inline constexpr size_t kEntryEndDay = 7;
inline constexpr size_t kEntryEndHour = 8;
inline constexpr size_t kEntryEndMinute = 9;
} // namespace todlayout

using TodEntryBytes = std::array<uint8_t, todlayout::kEntrySize>;

TodEntryBytes encodeTodEntry(const CTodMessage& entry, TodNumberOrder order = TodNumberOrder::BigEndian);
// Never fails: a field outside its range (day 0..31, month 0..12, hour 0..24, minute 0..60)
// becomes 0.
CTodMessage decodeTodEntry(
    std::span<const uint8_t, todlayout::kEntrySize> bytes, TodNumberOrder order = TodNumberOrder::BigEndian);
// True for ten zero bytes: an unused slot of the legacy .TOD file.
bool isBlankTodEntry(std::span<const uint8_t, todlayout::kEntrySize> bytes);

// The whole table: 5 + 10 x entries bytes (at most 16 entries, so never a wrapped length).
// The default number is written only while the default message is enabled (else 0 0).
std::vector<uint8_t> encodeTodTable(const CTodMessageList& list, TodTableForm form);

struct TodDecodeResult {
    bool ok = false;
    // On failure: "Error : Error in Reading Date and time messages".
    std::string error;
    // Entries beyond the 16 the list can hold, skipped.
    size_t entriesSkipped = 0;
};

// Decodes a whole table (the project-file form from its type byte 0x06 on) into `out`, which
// is replaced only on success (a fresh list: no current entry).
// Project-file form fails when the type byte is not 0x06, when the length byte is missing or
// when it announces more bytes than `table` holds; only the announced bytes are read.
// Both forms: with fewer than five bytes the list is empty; otherwise the flag is byte 2 and,
// when set, the default number bytes 3-4; the entries are the whole 10-byte groups after the
// header. Nothing is read outside `table`.
TodDecodeResult decodeTodTable(std::span<const uint8_t> table, TodTableForm form, CTodMessageList& out);

} // namespace qvr
