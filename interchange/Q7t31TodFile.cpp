/*
 * Converts between a time-of-day message list and the fixed 164-byte .TOD image. The writer lays
 * out the default number, up to 16 encoded entries and a trailing sum. The reader pads or cuts the
 * input to that size, decodes the default and every non-blank slot, and hands back a fresh list.
 */
#include "interchange/Q7t31TodFile.h"

#include "project/TodTable.h"

#include <algorithm>

namespace qvr::q7t31 {

namespace {

constexpr size_t kEntriesOffset = 2;
// The 2 default-number bytes plus 16 slots of todlayout::kEntrySize bytes end here, and the two
// sum bytes follow.
constexpr size_t kChecksumOffset = 162;
constexpr size_t kMinimumSize = 5;
// The number bytes of a file without a default message.
constexpr uint8_t kNoDefaultLow = 0x00;
constexpr uint8_t kNoDefaultHigh = 0x01;

} // namespace

std::vector<uint8_t> writeTodFile(const CTodMessageList& list)
{
    // Zero-filled, so slots past the list's last entry stay blank and read back as no entry.
    std::vector<uint8_t> file(kTodFileSize, 0);
    if (list.IsDefaultMessageEnabled()) {
        file[0] = static_cast<uint8_t>(list.GetDefaultMessageNumber());
        file[1] = static_cast<uint8_t>(list.GetDefaultMessageNumber() >> 8);
    } else {
        file[0] = kNoDefaultLow;
        file[1] = kNoDefaultHigh;
    }
    const auto& entries = list.GetEntries();
    // Entries beyond the sixteenth are dropped.
    for (size_t i = 0; i < entries.size() && i < kTodEntries; ++i) {
        const TodEntryBytes bytes = encodeTodEntry(entries[i], TodNumberOrder::LittleEndian);
        std::copy(bytes.begin(), bytes.end(), file.begin() + kEntriesOffset + i * todlayout::kEntrySize);
    }
    uint16_t sum = 0;
    // Sum of bytes 0-161 modulo 65536, stored high byte first.
    for (size_t i = 0; i < kChecksumOffset; ++i)
        sum = static_cast<uint16_t>(sum + file[i]);
    file[kChecksumOffset] = static_cast<uint8_t>(sum >> 8);
    file[kChecksumOffset + 1] = static_cast<uint8_t>(sum);
    return file;
}

bool readTodFile(std::span<const uint8_t> bytes, CTodMessageList& out)
{
    if (bytes.size() < kMinimumSize)
        return false;
    std::vector<uint8_t> file(kTodFileSize, 0);
    // A longer input is cut at 164 bytes, and a shorter one keeps zeros for its missing tail.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kTodFileSize), file.begin());

    // Built apart from `out` and copied in only at the end.
    CTodMessageList list;
    // Any other pair is a default number, low byte first: 0x2A 0x00 gives message 42.
    const bool noDefault = file[0] == kNoDefaultLow && file[1] == kNoDefaultHigh;
    list.SetDefaultMessageEnabled(!noDefault);
    if (!noDefault)
        list.SetDefaultMessageNumber(static_cast<uint16_t>(file[0] | (file[1] << 8)));
    for (size_t i = 0; i < kTodEntries; ++i) {
        const std::span<const uint8_t, todlayout::kEntrySize> slot(
            file.data() + kEntriesOffset + i * todlayout::kEntrySize, todlayout::kEntrySize);
        // Blank slots are skipped, so entries after a gap move up in the list.
        if (!isBlankTodEntry(slot))
            list.Add(decodeTodEntry(slot, TodNumberOrder::LittleEndian));
    }
    list.ClearCurrent();
    out = list;
    return true;
}

} // namespace qvr::q7t31
