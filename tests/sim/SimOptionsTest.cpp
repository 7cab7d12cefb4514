// The option texts of qvrpanel-sim and the panel clock's byte form: pure parsing, from tables.
#include "sim/SimOptions.h"
#include "sim/PanelClockModel.h"

#include <gtest/gtest.h>

using namespace qvr::sim;

namespace {

// A number list is comma-separated positive integers collected into a set. Each bad text is
// refused: empty, zero, leading or trailing comma, a letter, another separator, a minus sign.
TEST(SimOptions, NumberLists)
{
    EXPECT_EQ(parseNumberList("3"), (std::set<uint64_t> {3}));
    EXPECT_EQ(parseNumberList("1,4,7"), (std::set<uint64_t> {1, 4, 7}));
    for (const char* bad : {"", "0", "1,", ",2", "a", "1;2", "-1"})
        EXPECT_FALSE(parseNumberList(bad)) << bad;
}

TEST(SimOptions, RefusalsAddressesHostsAndChecksums)
{
    // The code accepts hex with 0x or decimal. Codes above 255 and texts without a colon are
    // refused.
    EXPECT_EQ(parseRefusal("0x0B:6"), (std::pair<uint8_t, uint8_t> {0x0B, 6}));
    EXPECT_EQ(parseRefusal("18:21"), (std::pair<uint8_t, uint8_t> {18, 21}));
    EXPECT_FALSE(parseRefusal("256:1"));
    EXPECT_FALSE(parseRefusal("11"));

    // The group goes in the top 4 bits and the unit in the low 12. For example, 3:17 gives 0x3000
    // | 0x011 = 0x3011, and 15:4095 gives 0xFFFF. Group 16 or unit 4096 does not fit.
    EXPECT_EQ(parseGroupUnit("1:1"), 0x1001);
    EXPECT_EQ(parseGroupUnit("15:4095"), 0xFFFF);
    EXPECT_EQ(parseGroupUnit("3:17"), 0x3011);
    EXPECT_FALSE(parseGroupUnit("16:0"));
    EXPECT_FALSE(parseGroupUnit("1:4096"));

    // Port 0 is accepted. A missing host, a missing port, or a port above 65535 is refused.
    EXPECT_EQ(parseHostPort("127.0.0.1:10000"), (std::pair<std::string, uint16_t> {"127.0.0.1", 10000}));
    EXPECT_EQ(parseHostPort("localhost:0"), (std::pair<std::string, uint16_t> {"localhost", 0}));
    EXPECT_FALSE(parseHostPort("127.0.0.1"));
    EXPECT_FALSE(parseHostPort(":10000"));
    EXPECT_FALSE(parseHostPort("127.0.0.1:65536"));

    // Only the lower-case names are accepted.
    EXPECT_EQ(parseChecksumName("none"), CHECKSUM_NONE);
    EXPECT_EQ(parseChecksumName("sum"), CHECKSUM_SUM);
    EXPECT_FALSE(parseChecksumName("CRC16"));
}

// Seven clock bytes, whether decode accepts them, and the expected hour on a 24-hour scale.
struct ClockBytesCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool valid;
    int hour;
};

class ClockBytes : public testing::TestWithParam<ClockBytesCase> { };

// Round trip: decode, load into a model, encode. Only the hour byte is compared, so it must come
// back in the format it arrived in.
TEST_P(ClockBytes, DecodeAndEncodeAgain)
{
    const ClockBytesCase& c = GetParam();
    const auto clock = PanelClockModel::decode(c.bytes);
    ASSERT_EQ(clock.has_value(), c.valid);
    if (!clock)
        return;
    EXPECT_EQ(clock->hour, c.hour);
    PanelClockModel model;
    model.set(*clock);
    const auto again = model.encode();
    EXPECT_EQ(again[1], c.bytes[1]); // the hour byte in the same format
}

// In the format-0 cases, 0x8C expects hour 12, 0x81 expects 13, 0x80 is refused and plain 12 is
// refused. LeapDay and NoLeapDay differ only in the last byte, 24 against 23, which decides
// whether 2/29 is accepted.
INSTANTIATE_TEST_SUITE_P(Sim, ClockBytes,
    testing::Values(ClockBytesCase {"Midnight24", {1, 0, 0, 0, 1, 1, 0}, true, 0},
        ClockBytesCase {"HalfPastMidnight12", {0, 0x00, 30, 0, 1, 1, 24}, true, 0},
        ClockBytesCase {"Noon12", {0, 0x8C, 5, 0, 1, 1, 24}, true, 12},
        ClockBytesCase {"OnePm12", {0, 0x81, 0, 0, 1, 1, 24}, true, 13},
        ClockBytesCase {"LeapDay", {1, 12, 0, 0, 2, 29, 24}, true, 12},
        ClockBytesCase {"NoLeapDay", {1, 12, 0, 0, 2, 29, 23}, false, 0},
        ClockBytesCase {"Hour24", {1, 24, 0, 0, 1, 1, 24}, false, 0},
        ClockBytesCase {"PmZero", {0, 0x80, 0, 0, 1, 1, 24}, false, 0},
        ClockBytesCase {"AmTwelve", {0, 12, 0, 0, 1, 1, 24}, false, 0},
        ClockBytesCase {"Minute60", {1, 1, 60, 0, 1, 1, 24}, false, 0},
        ClockBytesCase {"Month13", {1, 1, 0, 0, 13, 1, 24}, false, 0},
        ClockBytesCase {"FormatFlag2", {2, 1, 0, 0, 1, 1, 24}, false, 0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
