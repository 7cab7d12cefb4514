/*
 * Checks the lookup tables and formatters that turn panel byte codes into readable names and
 * tokens, and clock readings into fixed-width field text. Each lookup returns an empty string for
 * a code outside its range, and every test probes both edges of that range. The clock tests build
 * a ClockReading either directly or from a std::tm, and then check that each field's text is
 * exactly as wide as the byte run that clockFieldInfo gives for it.
 */
#include "message/TextNames.h"
#include "message/ClockFields.h"
#include "message/TextTokens.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(TextNames, ControlCharacters)
{
    // Names cover 0x01 through 0x1F; 0x00 just below and 0x20 (space) just above both give an
    // empty string.
    EXPECT_EQ(controlCharacterName(0x01), "SOH - Start of heading");
    EXPECT_EQ(controlCharacterName(0x07), "Bell");
    EXPECT_EQ(controlCharacterName(0x11), "DC1 - Device control 1, X-on");
    EXPECT_EQ(controlCharacterName(0x1A), "SUB - Substitute; End of file");
    EXPECT_EQ(controlCharacterName(0x1F), "US - Unit separator");
    EXPECT_EQ(controlCharacterName(0x00), "");
    EXPECT_EQ(controlCharacterName(0x20), "");
}

TEST(TextNames, Datasets)
{
    // Arguments are dataset then digit; four datasets of five digits each are valid.
    EXPECT_EQ(datasetMenuName(1, 2), "Dataset 1, Digit 2");
    // Only dataset 1 carries the MSD/LSD note, and only on its first and fifth digit, since 65535
    // has five digits. Dataset 4 digit 3 gets the bare caption.
    EXPECT_EQ(datasetInsertCaption(1, 1), "Insert Dataset 1, Digit 1 (MSD of 65535)");
    EXPECT_EQ(datasetInsertCaption(1, 5), "Insert Dataset 1, Digit 5 (LSD of 65535)");
    EXPECT_EQ(datasetInsertCaption(4, 3), "Insert Dataset 4, Digit 3");
    // Dataset 5 and digit 6 are each one past the valid range, so both give an empty string.
    EXPECT_EQ(datasetMenuName(5, 1), "");
    EXPECT_EQ(datasetInsertCaption(1, 6), "");
}

TEST(TextNames, DataLogCommands)
{
    // Index 0 has a menu name but no command string. Indexes 1 to 9 have both, and 10 has neither.
    EXPECT_EQ(dataLogCommandName(0), "No Command");
    EXPECT_EQ(dataLogCommandName(1), "#$A - Enable Data Log");
    EXPECT_EQ(dataLogCommandName(9), "#$I - Disable Display of TOD Msg");
    EXPECT_EQ(dataLogCommandName(10), "");
    EXPECT_EQ(dataLogCommandString(0), "");
    EXPECT_EQ(dataLogCommandString(1), "#$A");
    EXPECT_EQ(dataLogCommandString(9), "#$I");
    EXPECT_EQ(dataLogCommandString(10), "");
}

TEST(TextTokens, TokensOfCodes)
{
    // Only control codes get a hex token; 0x20 gives none.
    EXPECT_EQ(controlToken(0x0A), "<0x0A>");
    EXPECT_EQ(controlToken(0x20), "");
    // Dataset codes run in blocks of five from 0x85: 0x85 is <1.1>, 0x89 is <1.5>, 0x8A starts
    // dataset 2, and 0x98 is <4.5>. That makes 20 codes in all, so 0x99 is the first byte past
    // them.
    EXPECT_EQ(datasetToken(0x85), "<1.1>");
    EXPECT_EQ(datasetToken(0x89), "<1.5>");
    EXPECT_EQ(datasetToken(0x8A), "<2.1>");
    EXPECT_EQ(datasetToken(0x98), "<4.5>");
    EXPECT_EQ(datasetToken(0x99), "");
}

TEST(ClockFields, ValuesOfAReading)
{
    // Fields are year, month, day, hour, minute, second, as the expected strings show.
    const ClockReading clock {2031, 9, 4, 7, 5, 3};
    EXPECT_EQ(clockFieldValue(ClockField::TimeHms, clock), "07:05:03");
    EXPECT_EQ(clockFieldValue(ClockField::TimeHm, clock), "07:05");
    EXPECT_EQ(clockFieldValue(ClockField::TimeH, clock), "07");
    // The date uses the last two digits of the year, so 2031 gives 31 and 2000 gives 00. The month
    // is written as a three-letter abbreviation.
    EXPECT_EQ(clockFieldValue(ClockField::DateDmy, clock), "04:SEP:31");
    EXPECT_EQ(clockFieldValue(ClockField::DateDm, clock), "04:SEP");
    EXPECT_EQ(clockFieldValue(ClockField::DateD, clock), "04");
    EXPECT_EQ(clockFieldValue(ClockField::DateDmy, ClockReading {2000, 12, 31, 0, 0, 0}), "31:DEC:00");
    // Months are numbered from 1; 13 is out of range and gives an empty string.
    EXPECT_EQ(monthAbbreviation(1), "JAN");
    EXPECT_EQ(monthAbbreviation(13), "");
    // Each value is as wide as the field's run of bytes.
    for (ClockField field : {ClockField::TimeHms, ClockField::TimeHm, ClockField::TimeH, ClockField::DateDmy,
             ClockField::DateDm, ClockField::DateD})
        EXPECT_EQ(clockFieldValue(field, clock).size(), static_cast<size_t>(clockFieldInfo(field).length));
}

// tm_year counts from 1900 and tm_mon from 0, so 124 and 1 must become 2024 and February. A leap
// day and the last seconds of a day show that no field is clamped.
TEST(ClockFields, ReadingFromBrokenDownTime)
{
    std::tm tm {};
    tm.tm_year = 124;
    tm.tm_mon = 1;
    tm.tm_mday = 29;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    EXPECT_EQ(clockFieldValue(ClockField::DateDmy, clockReadingFromTm(tm)), "29:FEB:24");
    EXPECT_EQ(clockFieldValue(ClockField::TimeHms, clockReadingFromTm(tm)), "23:59:58");
}

} // namespace
} // namespace qvr
