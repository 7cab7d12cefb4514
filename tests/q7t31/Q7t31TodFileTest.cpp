/*
 * Checks the time-of-day table file: writeTodFile turns a CTodMessageList into kTodFileSize bytes,
 * and readTodFile parses bytes back into a list. The layout checked starts with the default
 * message number, low byte first. Then come ten-byte entries, each a number low byte first plus
 * start and end stamps, then a 16-bit sum of the first 162 bytes, high byte first.
 */
#include "interchange/Q7t31TodFile.h"

#include <gtest/gtest.h>

using namespace qvr::q7t31;

namespace {

CTodMessage entry(uint16_t number, qvr::TodStamp start, qvr::TodStamp end)
{
    CTodMessage e(start);
    e.SetMessageNumber(number);
    e.SetEnd(end);
    return e;
}

} // namespace

TEST(Q7t31TodFile, WritesNumbersLowByteFirstAndTheChecksum)
{
    CTodMessageList list;
    list.SetDefaultMessageNumber(0x0102);
    list.SetDefaultMessageEnabled(true);
    // 300 is 0x012C, written as 0x2C then 0x01. Each stamp is written with its first two fields
    // swapped, so start {1, 6, 8, 0} becomes 6, 1, 8, 0, and end {30, 6, 17, 10} becomes 6, 30,
    // 17, 0x0A.
    list.Add(entry(300, {1, 6, 8, 0}, {30, 6, 17, 10}));
    const auto file = writeTodFile(list);
    ASSERT_EQ(file.size(), kTodFileSize);
    EXPECT_EQ(file[0], 0x02);
    EXPECT_EQ(file[1], 0x01);
    const std::vector<uint8_t> expectedEntry {0x2C, 0x01, 6, 1, 8, 0, 6, 30, 17, 0x0A};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 2, file.begin() + 12), expectedEntry);
    uint16_t sum = 0;
    // The sum wraps at 16 bits and, unlike the numbers, is stored high byte first in the last two
    // bytes.
    for (size_t i = 0; i < 162; ++i)
        sum = static_cast<uint16_t>(sum + file[i]);
    EXPECT_EQ(file[162], sum >> 8);
    EXPECT_EQ(file[163], sum & 0xFF);
}

TEST(Q7t31TodFile, RoundTripsFullTablesAndTheNoDefaultMark)
{
    CTodMessageList list;
    // Sixteen entries fill the table: 2 + 16 * 10 = 162 bytes before the checksum.
    for (uint16_t i = 0; i < 16; ++i)
        list.Add(entry(static_cast<uint16_t>(i * 1000 + 7), {i, static_cast<int32_t>(i % 13), 24, 60},
            {31, 12, static_cast<int32_t>(i), 0}));
    list.ClearCurrent();
    CTodMessageList back;
    // The list starts with its default message disabled, and that state has to survive the round
    // trip.
    ASSERT_TRUE(readTodFile(writeTodFile(list), back));
    EXPECT_EQ(back, list);
    EXPECT_FALSE(back.IsDefaultMessageEnabled());

    list.SetDefaultMessageEnabled(true);
    // Number 0 with the flag set must survive too, even though an all-zero start also reads as
    // default 0.
    list.SetDefaultMessageNumber(0);
    ASSERT_TRUE(readTodFile(writeTodFile(list), back));
    EXPECT_TRUE(back.IsDefaultMessageEnabled());
    EXPECT_EQ(back.GetDefaultMessageNumber(), 0);
}

TEST(Q7t31TodFile, ReadsLegacyDefaultMarksAndShortFiles)
{
    std::vector<uint8_t> file(kTodFileSize, 0);
    CTodMessageList list;
    // 0x00 0x00: default message 0 is set.
    ASSERT_TRUE(readTodFile(file, list));
    EXPECT_TRUE(list.IsDefaultMessageEnabled());
    EXPECT_EQ(list.GetDefaultMessageNumber(), 0);
    EXPECT_EQ(list.GetCount(), 0u);
    // 0x00 0x01: no default message.
    file[1] = 0x01;
    ASSERT_TRUE(readTodFile(file, list));
    EXPECT_FALSE(list.IsDefaultMessageEnabled());
    // A short file reads its missing bytes as zero: one whole entry and a cut one.
    const std::vector<uint8_t> shortFile {0x05, 0x00, 0x2C, 0x01, 13, 1, 25, 0, 6, 30, 17, 30, 0x07};
    ASSERT_TRUE(readTodFile(shortFile, list));
    EXPECT_EQ(list.GetDefaultMessageNumber(), 5);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->GetMessageNumber(), 300);
    EXPECT_EQ(list.GetAt(0)->GetStartMonth(), 0); // 13 is out of range
    EXPECT_EQ(list.GetAt(0)->GetStartHour(), 0); // 25 is out of range
    EXPECT_EQ(list.GetAt(1)->GetMessageNumber(), 7);
    // Four bytes or fewer is no file; the list is left alone.
    EXPECT_FALSE(readTodFile(std::vector<uint8_t>(4, 0), list));
    EXPECT_EQ(list.GetCount(), 2u);
}
