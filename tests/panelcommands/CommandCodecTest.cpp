// The pure parts of the panel commands: status ID fields and texts, the clock bytes with the
// 12/24-hour rule, and the display number check.
#include "panelops/PanelClock.h"
#include "panelops/PanelCommandTexts.h"
#include "panelops/PanelCommands.h"
#include "panelops/StatusId.h"

#include <gtest/gtest.h>

using namespace qvr;

namespace {

// Builds a 16-byte status reply with the given device type, keypad bits and board ID, and board 1
// by default.
std::array<uint8_t, 16> statusReply(uint8_t deviceType, uint8_t keypadBits, uint8_t board = 1)
{
    // The counts are stored high byte first: 0x01 0x2C is 300, 0x00 0x0A is 10, 0x01 0x86 0xA0 is
    // 100000 and 0x00 0x03 is 3.
    return {deviceType, 'C', 128, 0x01, 0x2C, 0x00, 0x0A, 0x00, 0x01, 0x86, 0xA0, 0x00, 0x03, board, 7,
        keypadBits};
}

} // namespace

TEST(StatusIdDecode, ReadsEveryFieldHighByteFirst)
{
    const StatusId id = StatusId::decode(statusReply(3, 0x01));
    EXPECT_EQ(id.largestMessage, 300);
    EXPECT_EQ(id.totalMessages, 10);
    EXPECT_EQ(id.bytesFree, 100000u);
    EXPECT_EQ(id.deletedMessages, 3);
    // statusIdFields gives label and text pairs in display order, so comparing the whole vector
    // checks both the order and the texts.
    const auto fields = statusIdFields(id);
    const std::vector<std::pair<std::string, std::string>> expected {
        {"Device Type", "QVRB/QVRC/QVRD/QVRE"},
        {"Revision Code", "C"},
        {"Amount of EEPROM Memory", "128 K"},
        {"Largest Message #", "300"},
        {"Total # of Messages", "10"},
        {"# of Bytes Free", "100000"},
        {"# of Deleted Messages", "3"},
        {"Interface board ID", "Allen-Bradley"},
        {"Interface Revision Level", "7"},
        {"Keypad Level", "Keys 1-16"},
    };
    EXPECT_EQ(fields, expected);
}

TEST(StatusIdTexts, OtherDeviceTypesLeaveTheDeviceTypeEmpty)
{
    // Device type 2 has no name. The revision letter is shown even when the device type is 0.
    EXPECT_EQ(statusIdTexts(StatusId::decode(statusReply(2, 0))).deviceType, "");
    EXPECT_EQ(statusIdTexts(StatusId::decode(statusReply(0, 0))).revisionCode, "C");
}

TEST(StatusIdTexts, KeypadLevelFollowsTheHighestKeyBit)
{
    // Only bits 0x04, 0x02 and 0x01 count, and the highest one set decides. 0xF8 has none of them
    // set, so it reads as no keys.
    const std::pair<uint8_t, const char*> cases[] = {
        {0x00, "No Keys"},
        {0x01, "Keys 1-16"},
        {0x02, "Keys 17-32"},
        {0x03, "Keys 17-32"},
        {0x04, "Keys 17-48"},
        {0x05, "Keys 17-48"},
        {0x06, "Keys 17-48"}, // bit 0x04 wins over 0x02
        {0xF8, "No Keys"},
    };
    for (const auto& [bits, text] : cases)
        EXPECT_STREQ(keypadLevelText(bits), text) << int(bits);
}

TEST(StatusIdTexts, InterfaceBoardNames)
{
    // IDs without a name, 0, 6, 7, 9 and 255 among them, must give an empty string. STREQ treats a
    // null pointer as different from "".
    const std::pair<uint8_t, const char*> cases[]
        = {{0, ""}, {1, "Allen-Bradley"}, {2, "Texas-Instruments"}, {3, "QVRDE Expander port"},
            {4, "Modicon D908"}, {5, "Modbus Plus"}, {6, ""}, {7, ""}, {8, "GE"}, {9, ""}, {255, ""}};
    for (const auto& [id, name] : cases)
        EXPECT_STREQ(interfaceBoardName(id), name) << int(id);
}

TEST(PanelClockRule, TwelveHourFormatSendsThePmBit)
{
    struct Case {
        int hour, minute;
        bool hours24;
        uint8_t hourByte;
    };
    // In 12-hour form the hour byte is 0x80 for PM plus the hour. 13:00 gives 0x80|1 = 0x81, 23:59
    // gives 0x80|11 = 0x8B and noon gives 0x80|12 = 0x8C, while midnight stays 0x00 with no bit.
    // In 24-hour form the hour is sent as it is.
    const Case cases[] = {
        {0, 30, false, 0x00}, // AM, hour 0 without the PM bit
        {11, 59, false, 0x0B},
        {12, 5, false, 0x8C}, // noon is 12 with the PM bit
        {13, 0, false, 0x81},
        {23, 59, false, 0x8B},
        {0, 30, true, 0},
        {23, 59, true, 23},
    };
    for (const Case& c : cases) {
        const auto clock = clockForTime({2024, 2, 29, c.hour, c.minute, 7}, c.hours24);
        ASSERT_TRUE(clock);
        const auto bytes = clock->encode();
        // The seven bytes are the 24-hour flag, the hour byte, minute, second, month, day and the
        // year minus 2000, so 2024 goes out as 24.
        EXPECT_EQ(bytes,
            (std::array<uint8_t, 7> {
                uint8_t(c.hours24 ? 1 : 0), c.hourByte, uint8_t(c.minute), 7, 2, 29, 24}))
            << c.hour << ":" << c.minute;
    }
}

TEST(PanelClockRule, ShownTimeDropsThePmBitAndShowsHourZeroAsTwelve)
{
    struct Case {
        std::array<uint8_t, 7> bytes;
        const char* time;
        const char* date;
    };
    // With flag 0, hour byte 0x00 shows as 12, 0x8C drops 0x80 to 12 and 0x8B to 11. With flag 1
    // the hour shows as sent, so 0 stays 00. Dates are MM/DD/YY.
    const Case cases[] = {
        {{0, 0x00, 30, 0, 1, 2, 5}, "12:30:00", "01/02/05"},
        {{0, 0x8C, 5, 9, 12, 31, 99}, "12:05:09", "12/31/99"},
        {{0, 0x8B, 59, 59, 6, 1, 24}, "11:59:59", "06/01/24"},
        {{1, 0, 0, 0, 1, 1, 0}, "00:00:00", "01/01/00"},
        {{1, 23, 4, 5, 10, 9, 8}, "23:04:05", "10/09/08"},
    };
    for (const Case& c : cases) {
        const PanelClockReading r = PanelClockReading::decode(c.bytes);
        EXPECT_EQ(r.timeText(), c.time);
        EXPECT_EQ(r.dateText(), c.date);
        // encode gives back the exact bytes that were decoded, so a reading can be written again
        // unchanged.
        EXPECT_EQ(r.encode(), c.bytes);
    }
}

TEST(PanelClockRule, TimesTheClockCannotHoldAreRefused)
{
    // The year byte holds only 2000 to 2255, 0 to 255 after subtracting 2000. So 1999 and 2256 are
    // refused and 2255 is accepted; month 13 is refused as well.
    EXPECT_FALSE(clockForTime({1999, 12, 31, 23, 59, 59}, true));
    EXPECT_FALSE(clockForTime({2256, 1, 1, 0, 0, 0}, true));
    EXPECT_TRUE(clockForTime({2255, 1, 1, 0, 0, 0}, true));
    EXPECT_FALSE(clockForTime({2024, 13, 1, 0, 0, 0}, true));
}

TEST(PanelClockRule, ParsesTheCommandLineTime)
{
    EXPECT_EQ(parseClockTime("2024-02-29 13:05:09"), (ClockTime {2024, 2, 29, 13, 5, 9}));
    // 2023 is not a leap year, so 29 February is refused. A date alone, hour 24, trailing text and
    // empty input are refused too.
    for (const char* bad :
        {"2023-02-29 13:05:09", "2024-02-29", "2024-02-29 24:00:00", "2024-02-29 13:05:09x", "x", ""})
        EXPECT_FALSE(parseClockTime(bad)) << bad;
}

TEST(DisplayNumber, TheTypedNumberIsTrimmedAndMustBeDecimal)
{
    struct Case {
        const char* text;
        std::optional<uint16_t> number;
        const char* message;
    };
    // Spaces on either side are trimmed. Blank text gets the empty message, and anything other
    // than a plain decimal in 0-65534 gets the invalid message. Success carries an empty message.
    const Case cases[] = {
        {"42", 42, ""},
        {"  42 ", 42, ""},
        {"0", 0, ""},
        {"65534", 65534, ""},
        {"", std::nullopt, texts::kDisplayNumberEmpty},
        {"   ", std::nullopt, texts::kDisplayNumberEmpty},
        {"12a", std::nullopt, texts::kDisplayNumberInvalid},
        {"-1", std::nullopt, texts::kDisplayNumberInvalid},
        {"4 2", std::nullopt, texts::kDisplayNumberInvalid},
        {"65535", std::nullopt, texts::kDisplayNumberInvalid}, // would not be a message number
        {"99999", std::nullopt, texts::kDisplayNumberInvalid},
    };
    for (const Case& c : cases) {
        const DisplayNumberCheck check = PanelCommands::checkDisplayNumber(c.text);
        EXPECT_EQ(check.number, c.number) << '"' << c.text << '"';
        EXPECT_STREQ(check.message, c.message) << '"' << c.text << '"';
    }
}
