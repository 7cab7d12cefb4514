/*
 * Checks how the system-attributes record turns into its 64-byte block and back. One test compares
 * a default record with a fixed expected image. Another fills every byte with a distinct value and
 * round-trips it. A parameterised test covers the flag bytes, which are reduced to a single set
 * value, and a last test confirms a block of the wrong length is refused without touching the
 * record.
 */
#include "project/SystemAttributes.h"

#include <gtest/gtest.h>

namespace {

// Expected block for a default record, 16 bytes to a row; it is also the starting point of each
// flag case below.
const SystemAttributesBlock kNewProjectBlock = {
    5, 5, 5, 5, 0, 0, '[', ']', 1, 0, 0, 0, 0, 0, 5, 5, //
    0, 0, 2, 5, 0, 0, 5, 0, 0, 1, 0, 1, 0, 100, 0, 0, //
    0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0xFF, 0xFF, 0x03, 0xE8, 0, 32, 0, 0, 4, 0, 0, 0, 0, 0, 0, //
};

TEST(SystemAttributes, NewProjectSerialisesToTheDefaultBlock)
{
    EXPECT_EQ(CSystemAttributes().Serialize(), kNewProjectBlock);
}

TEST(SystemAttributes, EveryByteSurvivesARoundTripExceptTheReducedFlags)
{
    SystemAttributesBlock block;
    // Byte i holds 0x40 + i, so any byte that lands in the wrong field shows up as a different
    // number.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(0x40 + i);
    // The flag bytes are the only ones not carried as they stand.
    block[9] = block[10] = block[11] = 0;
    // Bytes 9 to 12 come back only as zeros in 9 to 11 and a 1 in byte 12, so the input is written
    // in that form for the comparison to hold.
    block[12] = 1;
    block[39] = 1;
    block[48] = 0;
    CSystemAttributes attributes;
    attributes.Deserialize(block);
    EXPECT_EQ(attributes.Serialize(), block);
    // 16-bit fields are read high byte first: bytes 49 and 50 hold 0x71 and 0x72, giving 0x7172.
    EXPECT_EQ(attributes.clearFifoMessage, 0x7172);
    EXPECT_EQ(attributes.maxDataLogEntries, 0x7374);
    EXPECT_EQ(attributes.reserved8, 0x48);
    // reserved34[1] is byte 35, and reserved62[1] is byte 63, the last byte of the block.
    EXPECT_EQ(attributes.reserved34[1], 0x40 + 35);
    EXPECT_EQ(attributes.reserved62[1], 0x40 + 63);
}

struct FlagCase {
    const char* name;
    size_t offset;
    uint8_t value;
    size_t writtenOffset;
};

class FlagReduction : public testing::TestWithParam<FlagCase> { };

// One byte of the default block is changed, and the output must be the default block with just a 1
// at the flag's written offset.
TEST_P(FlagReduction, AnyNonZeroByteReadsAsSetAndIsWrittenAsOne)
{
    SystemAttributesBlock block = kNewProjectBlock;
    block[GetParam().offset] = GetParam().value;
    CSystemAttributes attributes;
    attributes.Deserialize(block);
    const SystemAttributesBlock out = attributes.Serialize();
    SystemAttributesBlock expected = kNewProjectBlock;
    expected[GetParam().writtenOffset] = 1;
    EXPECT_EQ(out, expected);
}

// The lambda names each instance after its FlagCase, so a failure reports the flag rather than an
// index.
INSTANTIATE_TEST_SUITE_P(Flags, FlagReduction,
    testing::Values(FlagCase {"PlcFlagByDriverLowByteFirst", 9, 1, 12},
        FlagCase {"PlcFlagByte10", 10, 0x80, 12}, FlagCase {"PlcFlagByte12", 12, 7, 12},
        FlagCase {"DataLogging", 39, 0xFF, 39}, FlagCase {"PrintTimeDate", 48, 2, 48}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SystemAttributes, SpanOfWrongSizeIsRefusedAndLeavesTheRecord)
{
    CSystemAttributes attributes;
    // A value other than the default, so that any partial write by a refused span would show.
    attributes.blinkOnInterval = 9;
    const std::vector<uint8_t> shortBlock(63, 0);
    EXPECT_FALSE(attributes.Deserialize(std::span<const uint8_t>(shortBlock)));
    EXPECT_EQ(attributes.blinkOnInterval, 9);
    const std::vector<uint8_t> zeros(64, 0);
    EXPECT_TRUE(attributes.Deserialize(std::span<const uint8_t>(zeros)));
    EXPECT_EQ(attributes.blinkOnInterval, 0);
}

} // namespace
