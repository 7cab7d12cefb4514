// The packing of every driver field into the driver-owned bytes, both ways, with literal bytes.
#include "drivers/common/PlcDrivers.h"

#include <gtest/gtest.h>

#include <utility>

using namespace qvr::plc;
using kestrel::Mode;

namespace {

// Checks, through tables, how each PLC driver field is packed into the driver-owned bytes and read
// back. It also checks the PlcAttributeSet block conversion, which bytes survive a decode followed
// by an encode, how the mode is read from bytes 28 and 30, and how open handles values its lists
// cannot show. Each FieldCase is run by FieldPacking: a page for the driver and mode is decoded
// from an empty set, the setup fields are set, then the field under test is set. The page is
// encoded, one masked byte is compared, and a second page decodes that set and must return the
// same value. Each table is a separate instantiation named after its driver or mode.
struct FieldCase {
    PlcDriverKind driver;
    Mode mode;
    // Set before the field under test, for fields whose bits depend on another field, such as DH
    // Baud Rate under Protocol 1.
    std::vector<std::pair<std::string, int>> setup; // values the field depends on
    std::string key;
    int value;
    // Passed to PlcAttributeSet::at.
    size_t offset;
    // Only the masked bits are compared, so other fields sharing the byte do not affect the case.
    uint8_t mask;
    uint8_t expected; // the byte at offset, masked
};

// An ASSERT failure here returns only from this helper; the test body carries on.
void setField(PlcPage& page, const std::string& key, int value)
{
    const auto field = page.find(key);
    ASSERT_TRUE(field) << key;
    page.setValue(*field, value);
}

class FieldPacking : public testing::TestWithParam<FieldCase> { };

TEST_P(FieldPacking, EncodesToTheBitsAndDecodesBack)
{
    const FieldCase& c = GetParam();
    // Decoding an empty set gives every field the value an empty set reads as, before any field is
    // set.
    auto page = makePlcPage(c.driver, c.mode);
    page->decode(PlcAttributeSet {});
    for (const auto& [key, value] : c.setup)
        setField(*page, key, value);
    setField(*page, c.key, c.value);
    PlcAttributeSet set;
    // Encoded into a fresh set, so bytes no field writes keep that set's initial contents.
    page->encode(set);
    EXPECT_EQ(set.at(c.offset) & c.mask, c.expected) << c.key << " at offset " << c.offset;

    // This page sees only the encoded set, so the check passes only if encode and decode agree.
    auto reread = makePlcPage(c.driver, c.mode);
    reread->decode(set);
    EXPECT_EQ(reread->value(*reread->find(c.key)), c.value) << c.key;
}

using D = PlcDriverKind;
// Short names for the three modes used in the tables.
constexpr Mode RIO = Mode::RemoteIo;
constexpr Mode BT = Mode::BlockTransfer;
constexpr Mode DH = Mode::DataHighway;

// Worked numbers: Send and Receive Global Data share bits 6 and 7 of byte 4 as 0x40 and 0x80. Set
// PLC Inputs and Read PLC Outputs are inverted, so 1 clears the bit. LED Control stores value + 1
// in bits 5 and 6 (0 gives 0x20, 2 gives 0x60). Starting Data Set 3 is 3 << 2 = 0x0C. Number of
// Data Sets to PLC 4 is 4 << 5 = 0x80. Registers are stored high byte first: 0x1234 puts 0x12 at
// 55 and 0x34 at 56.
const FieldCase kHeron[] = {
    {D::Heron, RIO, {}, "Number of Data Sets to Map to QVR", 4, 4, 0x07, 0x04},
    {D::Heron, RIO, {}, "Starting Data Set Number", 3, 4, 0x18, 0x18},
    {D::Heron, RIO, {}, "Process Slave Commands", 1, 4, 0x20, 0x20},
    {D::Heron, RIO, {}, "Send Global Data", 1, 4, 0xC0, 0x40},
    {D::Heron, RIO, {}, "Receive Global Data", 1, 4, 0xC0, 0x80},
    {D::Heron, RIO, {}, "MB+ Address Byte 1 (0-255)", 255, 13, 0xFF, 0xFF},
    {D::Heron, RIO, {}, "MB+ Address Byte 2 (0-255)", 2, 30, 0xFF, 2},
    {D::Heron, RIO, {}, "MB+ Address Byte 5 (0-255)", 200, 33, 0xFF, 200},
    {D::Heron, RIO, {}, "Output Table Offset", 16, 27, 0x3F, 16},
    {D::Heron, RIO, {}, "# of Function keys to map to PLC", 3, 28, 0x07, 3},
    {D::Heron, RIO, {}, "# of LEDs controlled by PLC", 3, 28, 0x38, 0x18},
    {D::Heron, RIO, {}, "Set PLC Inputs", 1, 28, 0x40, 0x00},
    {D::Heron, RIO, {}, "Set PLC Inputs", 0, 28, 0x40, 0x40},
    {D::Heron, RIO, {}, "Read PLC Outputs", 1, 28, 0x80, 0x00},
    {D::Heron, RIO, {}, "Read PLC Outputs", 0, 28, 0x80, 0x80},
    {D::Heron, RIO, {}, "LED Control", 0, 54, 0x60, 0x20},
    {D::Heron, RIO, {}, "LED Control", 2, 54, 0x60, 0x60},
    {D::Heron, RIO, {}, "Process ASCII Data", 1, 54, 0x80, 0x80},
    {D::Heron, RIO, {}, "Starting Input Register (1-65535)", 0x1234, 55, 0xFF, 0x12},
    {D::Heron, RIO, {}, "Starting Input Register (1-65535)", 0x1234, 56, 0xFF, 0x34},
    {D::Heron, RIO, {}, "Starting Data Set", 3, 57, 0x1C, 0x0C},
    {D::Heron, RIO, {}, "Number of Data Sets to Map to PLC", 4, 57, 0xE0, 0x80},
    {D::Heron, RIO, {}, "Starting Output Register (1-65535)", 65535, 58, 0xFF, 0xFF},
    {D::Heron, RIO, {}, "Starting Output Register (1-65535)", 0x0102, 59, 0xFF, 0x02},
    {D::Heron, RIO, {}, "Input Table Offset", 16, 61, 0x3F, 16},
};
INSTANTIATE_TEST_SUITE_P(Heron, FieldPacking, testing::ValuesIn(kHeron));

// Plover's Starting Data Set stores value + 1 shifted by two (0 gives 0x04, 3 gives 0x10), unlike
// Heron's plain 3 << 2. Wren's Starting Data Set Number stores (value + 1) << 3. Wren's register
// offsets are stored low byte first: 0x34 at 13, 0x12 at 27. Serial Bus Address, QVR ID and
// Destination Address are each stored plus one (29 gives 30, 0 gives 1, 30 gives 31).
const FieldCase kPloverAndWren[] = {
    {D::Plover, RIO, {}, "Drop Number", 15, 30, 0x1F, 15},
    {D::Plover, RIO, {}, "Starting Data Set", 0, 57, 0x1C, 0x04},
    {D::Plover, RIO, {}, "Starting Data Set", 3, 57, 0x1C, 0x10},
    {D::Plover, RIO, {}, "Starting Data Set Number", 3, 4, 0x18, 0x18},
    {D::Plover, RIO, {}, "LED Control", 1, 54, 0x60, 0x40},
    {D::Wren, RIO, {}, "Starting Data Set Number", 0, 4, 0x18, 0x08},
    {D::Wren, RIO, {}, "Starting Data Set Number", 2, 4, 0x18, 0x18},
    {D::Wren, RIO, {}, "Baud Rate", 3, 4, 0xE0, 0x60},
    {D::Wren, RIO, {}, "Input Register Offset (0-65535)", 0x1234, 13, 0xFF, 0x34},
    {D::Wren, RIO, {}, "Input Register Offset (0-65535)", 0x1234, 27, 0xFF, 0x12},
    {D::Wren, RIO, {}, "Serial Bus Address", 29, 30, 0xFF, 30},
    {D::Wren, RIO, {}, "Broadcast Control Data Length", 16, 31, 0xFF, 16},
    {D::Wren, RIO, {}, "Directed Control Data Length", 16, 32, 0xFF, 16},
    {D::Wren, RIO, {}, "Zora QVR ID Number", 0, 33, 0xFF, 1},
    {D::Wren, RIO, {}, "Output Register Offset (0-65535)", 0x1234, 55, 0xFF, 0x34},
    {D::Wren, RIO, {}, "Output Register Offset (0-65535)", 0x1234, 56, 0xFF, 0x12},
    {D::Wren, RIO, {}, "Starting Data Set", 0, 57, 0x1C, 0x04},
    {D::Wren, RIO, {}, "Destination Serial Bus Address", 30, 58, 0xFF, 31},
    {D::Wren, RIO, {}, "Read Diagram Poll Time (0-255)", 255, 59, 0xFF, 255},
};
INSTANTIATE_TEST_SUITE_P(PloverAndWren, FieldPacking, testing::ValuesIn(kPloverAndWren));

// PLC Type 0 leaves bit 4 of byte 30 clear, which readMode takes as Remote I/O. A rack of 31 fills
// the five low bits of byte 31 and also sets bit 7 of byte 30; a rack of 3 leaves that bit clear.
// Baud Rate 1 sets bit 6 of byte 30 and clears bit 6 of byte 4, while 2 sets bit 6 of byte 4. Rack
// Size stores (value + 1) << 5. The low nibble of byte 55 holds the Function Keys group and its
// high nibble holds the LEDs group (7 gives 0x70).
const FieldCase kRemoteIo[] = {
    {D::Kestrel, RIO, {}, "PLC Type", 1, 30, 0x01, 0x01},
    {D::Kestrel, RIO, {}, "PLC Type", 0, 30, 0x10, 0x00}, // the Remote I/O marker
    {D::Kestrel, RIO, {}, "PLC Type: Active Rack", 1, 30, 0x20, 0x20},
    {D::Kestrel, RIO, {}, "PLC Type: PLC I/O Rack #", 31, 31, 0x1F, 31},
    {D::Kestrel, RIO, {}, "PLC Type: PLC I/O Rack #", 31, 30, 0x80, 0x80},
    {D::Kestrel, RIO, {}, "PLC Type: PLC I/O Rack #", 3, 30, 0x80, 0x00},
    {D::Kestrel, RIO, {}, "Rack Size", 0, 31, 0xE0, 0x20},
    {D::Kestrel, RIO, {}, "Rack Size", 3, 31, 0xE0, 0x80},
    {D::Kestrel, RIO, {}, "Start 1/4 of Partial Rack", 3, 32, 0x18, 0x18},
    {D::Kestrel, RIO, {}, "I/O Group # (Data Bits)", 7, 32, 0x07, 7},
    {D::Kestrel, RIO, {}, "I/O Group # (Control Bits)", 7, 33, 0x07, 7},
    {D::Kestrel, RIO, {}, "Baud Rate", 1, 30, 0x40, 0x40},
    {D::Kestrel, RIO, {}, "Baud Rate", 1, 4, 0x40, 0x00},
    {D::Kestrel, RIO, {}, "Baud Rate", 2, 4, 0x40, 0x40},
    {D::Kestrel, RIO, {}, "Block Transfer Command Mode", 1, 4, 0x80, 0x80},
    {D::Kestrel, RIO, {}, "Map Data Sets to QVR: Number of Data Sets", 4, 4, 0x07, 4},
    {D::Kestrel, RIO, {}, "Map Data Sets to QVR: Starting Data Set", 3, 4, 0x18, 0x18},
    {D::Kestrel, RIO, {}, "Map Data Sets to QVR: Active Rack", 1, 4, 0x20, 0x20},
    {D::Kestrel, RIO, {}, "Map Data Sets to QVR: PLC I/O Rack #", 31, 59, 0x1F, 31},
    {D::Kestrel, RIO, {}, "Map Data Sets to QVR: PLC I/O Group #", 7, 59, 0xE0, 0xE0},
    {D::Kestrel, RIO, {}, "Map Data Sets to PLC: Starting Data Set", 0, 57, 0x1C, 0x04},
    {D::Kestrel, RIO, {}, "Map Data Sets to PLC: Number of Data Sets", 4, 57, 0xE0, 0x80},
    {D::Kestrel, RIO, {}, "Map Data Sets to PLC: PLC I/O Rack #", 31, 58, 0x1F, 31},
    {D::Kestrel, RIO, {}, "Map Data Sets to PLC: PLC I/O Group #", 7, 58, 0xE0, 0xE0},
    {D::Kestrel, RIO, {}, "Function Keys to Map to PLC", 3, 28, 0x07, 3},
    {D::Kestrel, RIO, {}, "Function Keys: PLC I/O Rack #", 15, 56, 0x0F, 15},
    {D::Kestrel, RIO, {}, "Function Keys: PLC I/O Group #", 7, 55, 0x0F, 7},
    {D::Kestrel, RIO, {}, "LED Control", 2, 54, 0x60, 0x60},
    {D::Kestrel, RIO, {}, "LEDs to Control", 3, 28, 0x38, 0x18},
    {D::Kestrel, RIO, {}, "LEDs: PLC I/O Rack #", 15, 54, 0x0F, 15},
    {D::Kestrel, RIO, {}, "LEDs: PLC I/O Group #", 7, 55, 0xF0, 0x70},
    {D::Kestrel, RIO, {}, "LEDs: Active Rack", 1, 54, 0x80, 0x80},
    {D::Kestrel, RIO, {}, "Read I/O Rack #", 31, 27, 0x1F, 31},
    {D::Kestrel, RIO, {}, "Read I/O Group #", 7, 27, 0xE0, 0xE0},
    {D::Kestrel, RIO, {}, "Read I/O Module #", 1, 56, 0x20, 0x20},
    {D::Kestrel, RIO, {}, "Read Enable Partial Rack", 1, 33, 0x10, 0x10},
    {D::Kestrel, RIO, {}, "Write I/O Rack #", 31, 61, 0x1F, 31},
    {D::Kestrel, RIO, {}, "Write I/O Group #", 7, 61, 0xE0, 0xE0},
    {D::Kestrel, RIO, {}, "Write I/O Module #", 1, 56, 0x40, 0x40},
    {D::Kestrel, RIO, {}, "Write Enable Partial Rack", 1, 33, 0x20, 0x20},
};
INSTANTIATE_TEST_SUITE_P(KestrelRemoteIo, FieldPacking, testing::ValuesIn(kRemoteIo));

// PLC Type 0 makes the whole of byte 30 exactly 0x10. Baud Rate 2 sets bit 6 in both byte 30 and
// byte 4. Enable Block Transfer Write 1 gives 0x02 in the two low bits of byte 54. Once it is set,
// Active Rack 1 gives 0x01 in the same two bits. Starting Data Set 2 is (2 + 1) << 2 = 0x0C.
const FieldCase kBlockTransfer[] = {
    {D::Kestrel, BT, {}, "PLC Type", 0, 30, 0xFF, 0x10}, // the Block Transfer marker
    {D::Kestrel, BT, {}, "PLC Type", 1, 30, 0x01, 0x01},
    {D::Kestrel, BT, {}, "Baud Rate", 2, 30, 0x40, 0x40},
    {D::Kestrel, BT, {}, "Baud Rate", 2, 4, 0x40, 0x40},
    {D::Kestrel, BT, {}, "Block Transfer Write: PLC I/O Rack #", 31, 13, 0x1F, 31},
    {D::Kestrel, BT, {}, "Block Transfer Write: PLC I/O Group #", 7, 13, 0xE0, 0xE0},
    {D::Kestrel, BT, {}, "Block Transfer Write: PLC I/O Module #", 1, 31, 0x40, 0x40},
    {D::Kestrel, BT, {}, "Block Transfer Write: Enable Partial Rack", 1, 31, 0x80, 0x80},
    {D::Kestrel, BT, {}, "Block Transfer Read: PLC I/O Rack #", 31, 32, 0x1F, 31},
    {D::Kestrel, BT, {}, "Block Transfer Read: PLC I/O Group #", 7, 32, 0xE0, 0xE0},
    {D::Kestrel, BT, {}, "Block Transfer Read: PLC I/O Module #", 1, 33, 0x10, 0x10},
    {D::Kestrel, BT, {}, "Block Transfer Read: Enable Partial Rack", 1, 33, 0x20, 0x20},
    {D::Kestrel, BT, {}, "Read Enable Partial Rack", 1, 33, 0x04, 0x04},
    {D::Kestrel, BT, {}, "Write Enable Partial Rack", 1, 33, 0x08, 0x08},
    {D::Kestrel, BT, {}, "Enable Block Transfer Read", 1, 54, 0x04, 0x04},
    {D::Kestrel, BT, {}, "Enable Block Transfer Write", 1, 54, 0x03, 0x02},
    {D::Kestrel, BT, {{"Enable Block Transfer Write", 1}}, "Block Transfer Write: Active Rack", 1, 54, 0x03,
        0x01},
    {D::Kestrel, BT, {}, "Map Data Sets to PLC: Starting Data Set", 2, 57, 0x1C, 0x0C},
    {D::Kestrel, BT, {}, "Read I/O Module #", 1, 56, 0x20, 0x20},
    {D::Kestrel, BT, {}, "Write I/O Group #", 7, 61, 0xE0, 0xE0},
};
INSTANTIATE_TEST_SUITE_P(KestrelBlockTransfer, FieldPacking, testing::ValuesIn(kBlockTransfer));

// Protocol stores (value + 1) << 6 in byte 28. LED Control at byte 58 gives 0 → 2 << 6 = 0x80 and
// 2 → 4 mod 4 = 0. File number 999 is 0x3E7: 0x3 goes in the low three bits of byte 31 for reads,
// or shifted into 0x38 (giving 0x18) for writes, and 0xE7 is the low byte. Element 9999 is 0x270F,
// split into 0x27 and 0x0F. With PLC Type 1, bytes 31 to 33 instead hold PLC2 word addresses, low
// byte first.
const FieldCase kDataHighway[] = {
    {D::Kestrel, DH, {}, "Protocol", 0, 28, 0xC0, 0x40},
    {D::Kestrel, DH, {}, "Protocol", 1, 28, 0xC0, 0x80},
    {D::Kestrel, DH, {}, "Panel Station Number", 63, 13, 0xFF, 63},
    {D::Kestrel, DH, {}, "Default PLC Station Number", 255, 27, 0xFF, 255},
    {D::Kestrel, DH, {}, "Process Asynchronous Data", 1, 30, 0x20, 0x20},
    {D::Kestrel, DH, {}, "PLC Type", 1, 30, 0x01, 0x01},
    {D::Kestrel, DH, {}, "Enable DH Write", 1, 4, 0x20, 0x20},
    {D::Kestrel, DH, {}, "Enable DH Read", 1, 4, 0x80, 0x80},
    {D::Kestrel, DH, {}, "LED Control", 0, 58, 0xC0, 0x80}, // index + 2 ...
    {D::Kestrel, DH, {}, "LED Control", 2, 58, 0xC0, 0x00}, // ... modulo 4
    {D::Kestrel, DH, {{"Protocol", 1}}, "DH Baud Rate", 1, 30, 0xC0, 0xC0},
    {D::Kestrel, DH, {{"Protocol", 1}}, "DH Baud Rate", 2, 30, 0xC0, 0x80},
    {D::Kestrel, DH, {}, "DH Read: PLC3/5 File Number (0-999)", 999, 31, 0x07, 0x03},
    {D::Kestrel, DH, {}, "DH Read: PLC3/5 File Number (0-999)", 999, 32, 0xFF, 0xE7},
    {D::Kestrel, DH, {}, "DH Read: PLC3/5 File Element (0-9999)", 9999, 33, 0x3F, 0x27},
    {D::Kestrel, DH, {}, "DH Read: PLC3/5 File Element (0-9999)", 9999, 55, 0xFF, 0x0F},
    {D::Kestrel, DH, {}, "DH Write: PLC3/5 File Number (0-999)", 999, 31, 0x38, 0x18},
    {D::Kestrel, DH, {}, "DH Write: PLC3/5 File Number (0-999)", 999, 56, 0xFF, 0xE7},
    {D::Kestrel, DH, {}, "DH Write: PLC3/5 File Element (0-9999)", 9999, 58, 0x3F, 0x27},
    {D::Kestrel, DH, {}, "DH Write: PLC3/5 File Element (0-9999)", 9999, 59, 0xFF, 0x0F},
    {D::Kestrel, DH, {{"PLC Type", 1}}, "DH Read: PLC2 Word Address (0-65535)", 0x1234, 31, 0xFF, 0x34},
    {D::Kestrel, DH, {{"PLC Type", 1}}, "DH Read: PLC2 Word Address (0-65535)", 0x1234, 32, 0xFF, 0x12},
    {D::Kestrel, DH, {{"PLC Type", 1}}, "DH Write: PLC2 Word Address (0-65535)", 0x1234, 33, 0xFF, 0x34},
    {D::Kestrel, DH, {{"PLC Type", 1}}, "DH Write: PLC2 Word Address (0-65535)", 0x1234, 55, 0xFF, 0x12},
};
INSTANTIATE_TEST_SUITE_P(KestrelDataHighway, FieldPacking, testing::ValuesIn(kDataHighway));

// A fill makes any byte that toBlock leaves untouched easy to spot.
Block filledBlock(uint8_t fill)
{
    Block block;
    block.fill(fill);
    return block;
}

// Setting any one of bytes 9 to 12 to 0x80 makes the flag read as 1. toBlock then writes 1
// followed by three zeros over the 0xEE fill.
TEST(PlcAttributeSet, FlagIsAnyOfFourBytesAndGoesOutLowByteFirst)
{
    for (size_t offset = 9; offset <= 12; ++offset) {
        Block block {};
        block[offset] = 0x80;
        PlcAttributeSet set = PlcAttributeSet::fromBlock(block.data());
        EXPECT_EQ(set.flag, 1u) << offset;
        Block out = filledBlock(0xEE);
        set.toBlock(out.data());
        EXPECT_EQ((std::array<uint8_t, 4> {out[9], out[10], out[11], out[12]}),
            (std::array<uint8_t, 4> {1, 0, 0, 0}));
    }
}

TEST(PlcAttributeSet, WritesOnlyTheDriverOwnedBytes)
{
    Block source;
    // Each offset gets a different value, i + 1, wrapping past 255.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    Block out = filledBlock(0xEE);
    PlcAttributeSet::fromBlock(source.data()).toBlock(out.data());
    for (size_t i = 0; i < out.size(); ++i) {
        // The flag bytes are skipped because toBlock rewrites them from the flag.
        if (i >= 9 && i <= 12)
            continue;
        // Bytes that are not driver-owned must keep the 0xEE fill.
        EXPECT_EQ(out[i], PlcAttributeSet::isDriverOwned(i) ? source[i] : 0xEE) << "offset " << i;
    }
}

TEST(PlcPacking, BytesOutsideALayoutAreWrittenBackAsRead)
{
    // Heron leaves 53 and 60, plover everything but 4, 28, 30, 54, 57, wren 53, 60 and 61.
    const struct {
        PlcDriverKind driver;
        std::vector<size_t> kept;
    } cases[] = {
        {D::Heron, {53, 60}},
        {D::Plover, {13, 27, 31, 32, 33, 53, 55, 56, 58, 59, 60, 61}},
        {D::Wren, {53, 60, 61}},
    };
    for (const auto& c : cases) {
        // Every listed offset must still be 0xA5 after decoding and re-encoding the same set.
        const Block source = filledBlock(0xA5);
        PlcAttributeSet set = PlcAttributeSet::fromBlock(source.data());
        auto page = makePlcPage(c.driver);
        page->decode(set);
        page->encode(set);
        for (const size_t offset : c.kept)
            EXPECT_EQ(set.at(offset), 0xA5)
                << "driver " << static_cast<int>(c.driver) << " offset " << offset;
    }
}

// Either high bit of byte 28 means Data Highway whatever byte 30 holds. Otherwise 0x10 in byte 30
// means Block Transfer, and its absence means Remote I/O.
TEST(PlcPacking, ModeOfABlock)
{
    const struct {
        uint8_t byte28, byte30;
        Mode mode;
    } cases[] = {
        {0x00, 0x00, Mode::RemoteIo},
        {0x00, 0x10, Mode::BlockTransfer},
        {0x40, 0x10, Mode::DataHighway},
        {0x80, 0x00, Mode::DataHighway},
    };
    for (const auto& c : cases) {
        PlcAttributeSet set;
        set.byte28 = c.byte28;
        set.byte30 = c.byte30;
        EXPECT_EQ(kestrel::readMode(set), c.mode) << int(c.byte28) << "/" << int(c.byte30);
    }
}

// Reads a value through open, not decode, with the flag defaulting to true.
int openedValue(
    PlcDriverKind driver, Mode mode, const PlcAttributeSet& set, const std::string& key, bool isQVRD = true)
{
    auto page = makePlcPage(driver, mode);
    page->open(set, isQVRD);
    return page->value(*page->find(key));
}

TEST(PlcPacking, ValuesTheListsCannotShowReadAsTheirFirstOrLastItem)
{
    PlcAttributeSet set;
    set.byte4 = 0x07; // 7 data sets: not an item
    set.bytes33[1 + 54 - 53] = 0x00; // LED control 0: the first item
    EXPECT_EQ(openedValue(D::Heron, RIO, set, "Number of Data Sets to Map to QVR"), 0);
    EXPECT_EQ(openedValue(D::Heron, RIO, set, "LED Control"), 0);

    // With "PLC 2" a rack above the seventh item shows as the last one.
    PlcAttributeSet plc2;
    plc2.byte30 = 0x01;
    plc2.byte31 = 9;
    // Byte 30 set to 0x01 selects PLC 2, under which a rack of 9 reads as item 6.
    EXPECT_EQ(openedValue(D::Kestrel, RIO, plc2, "PLC Type: PLC I/O Rack #"), 6);

    // Data Highway: both markers read as plain Data Highway, a write file number above 999 as 0.
    PlcAttributeSet dh;
    dh.byte28 = 0xC0;
    dh.byte30 = 0xC0;
    // Bits 3 to 5 of byte 31 (7) and byte 56 (0xFF) form a write file number of 0x7FF = 2047,
    // which is above 999 and so opens as 0.
    dh.byte31 = 0x38;
    dh.at(56) = 0xFF;
    EXPECT_EQ(openedValue(D::Kestrel, DH, dh, "Protocol"), 0);
    EXPECT_EQ(openedValue(D::Kestrel, DH, dh, "DH Baud Rate"), 0);
    EXPECT_EQ(openedValue(D::Kestrel, DH, dh, "DH Write: PLC3/5 File Number (0-999)"), 0);
    dh.byte28 = 0x80;
    dh.byte30 = 0x40; // Data Highway + with bit 6 alone: index 1
    EXPECT_EQ(openedValue(D::Kestrel, DH, dh, "DH Baud Rate"), 1);
}

TEST(PlcPacking, AnEmptyBlockOpensInRemoteIoWithPlc35AndTheFirstBaudRate)
{
    // With every byte zero, byte 28 has no high bit and byte 30 lacks 0x10, so the mode reads as
    // Remote I/O, as in ModeOfABlock's first case.
    PlcEditor editor(plcDrivers()[0], Block {}.data(), false);
    EXPECT_EQ(editor.mode(), Mode::RemoteIo);
    EXPECT_EQ(shownText(editor.page(), *editor.page().find("PLC Type")), "PLC 3/5");
    EXPECT_EQ(shownText(editor.page(), *editor.page().find("Baud Rate")), "56.6K");
}

} // namespace
