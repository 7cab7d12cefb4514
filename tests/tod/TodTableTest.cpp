/*
 * Checks the time-of-day table codec: encodeTodTable writes a CTodMessageList in panel or
 * project-file form, and decodeTodTable reads it back, reporting ok, an error text and a count of
 * skipped entries. Each form has a 5-byte header that ends with the default flag and a big-endian
 * default number. One 10-byte record per entry follows, as encodeTodEntry writes it. The file form
 * starts with type 0x06 and a length byte that counts every byte after the type byte, while the
 * panel form's second byte is the entry count. A failed decode must leave the target list
 * unchanged.
 */
#include "project/TodTable.h"

#include <gtest/gtest.h>

using namespace qvr;
using Bytes = std::vector<uint8_t>;

namespace {

// EXPECT_TRUE fails the calling test if SetEnd refuses the end stamp, so every end stamp used
// below, hour 24 minute 60 included, must be accepted.
CTodMessage entry(uint16_t number, TodStamp start, TodStamp end)
{
    CTodMessage e(start);
    e.SetMessageNumber(number);
    EXPECT_TRUE(e.SetEnd(end));
    return e;
}

// Message 300 from 1 June 8:00 to 30 June 17:30.
CTodMessage juneEntry()
{
    return entry(300, {1, 6, 8, 0}, {30, 6, 17, 30});
}

// Number 0x012C (300) big-endian, then month, day, hour and minute for the start and then for the
// end: 6, 1, 8:00 and 6, 0x1E, 0x11:0x1E. The bytes put the month before the day, while TodStamp
// puts the day first.
const Bytes kJuneBytes = {0x01, 0x2C, 0x06, 0x01, 0x08, 0x00, 0x06, 0x1E, 0x11, 0x1E};

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

CTodMessageList listOf(
    std::vector<CTodMessage> entries, bool defaultEnabled = false, uint16_t defaultNumber = 0)
{
    CTodMessageList list;
    for (const auto& e : entries)
        EXPECT_TRUE(list.Add(e));
    list.SetDefaultMessageEnabled(defaultEnabled);
    list.SetDefaultMessageNumber(defaultNumber);
    return list;
}

} // namespace

struct EncodeCase {
    const char* name;
    CTodMessageList list;
    TodTableForm form;
    Bytes expected;
};

class TodTableEncode : public testing::TestWithParam<EncodeCase> { };

TEST_P(TodTableEncode, WritesTheHeaderAndEntries)
{
    EXPECT_EQ(encodeTodTable(GetParam().list, GetParam().form), GetParam().expected);
}

// With an enabled default of 0x1234, the file header reads 0x06, then 14 = 4 + 10, then flag 1,
// 0x12, 0x34.
INSTANTIATE_TEST_SUITE_P(Cases, TodTableEncode,
    testing::Values(EncodeCase {"EmptyPanel", {}, TodTableForm::Panel, {0, 0, 0, 0, 0}},
        EncodeCase {"EmptyFile", {}, TodTableForm::ProjectFile, {0x06, 0x04, 0, 0, 0}},
        EncodeCase {"OneEntryPanel", listOf({juneEntry()}), TodTableForm::Panel,
            concat({0x01, 0x01, 0x00, 0x00, 0x00}, kJuneBytes)},
        EncodeCase {"OneEntryFileWithDefault", listOf({juneEntry()}, true, 0x1234), TodTableForm::ProjectFile,
            concat({0x06, 0x0E, 0x01, 0x12, 0x34}, kJuneBytes)},
        // A default number kept while the default message is off is not written.
        EncodeCase {
            "DisabledDefaultWritesZeros", listOf({}, false, 77), TodTableForm::Panel, {0, 0, 0, 0, 0}},
        EncodeCase {"DefaultWithoutEntriesPanel", listOf({}, true, 65535), TodTableForm::Panel,
            {0x00, 0x00, 0x01, 0xFF, 0xFF}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The seventeenth Add is refused. The file then holds 5 + 16 × 10 = 165 bytes with length byte
// 164, which still fits in one byte.
TEST(TodTable, FullListEncodesSixteenEntriesWithAnUnwrappedLength)
{
    CTodMessageList list;
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(list.Add(entry(static_cast<uint16_t>(i), {i + 1, 1, 0, 0}, {i + 1, 12, 24, 60})));
    EXPECT_FALSE(list.Add(juneEntry()));
    const Bytes file = encodeTodTable(list, TodTableForm::ProjectFile);
    ASSERT_EQ(file.size(), 165u);
    EXPECT_EQ(file[1], 164);
    EXPECT_EQ(encodeTodTable(list, TodTableForm::Panel)[1], 16);
}

TEST(TodTable, RoundTripsBothFormsAndKeepsTheDisablingNumber)
{
    const CTodMessageList list
        = listOf({juneEntry(), entry(65535, {0, 0, 24, 60}, {31, 12, 0, 0}), entry(0, {}, {})}, true, 9);
    for (TodTableForm form : {TodTableForm::Panel, TodTableForm::ProjectFile}) {
        CTodMessageList decoded;
        const TodDecodeResult result = decodeTodTable(encodeTodTable(list, form), form, decoded);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(decoded, list);
        EXPECT_EQ(decoded.GetCurrentIndex(), std::nullopt);
    }
}

// Little-endian order writes 300 as 0x2C, 0x01, and the default order gives kJuneBytes.
TEST(TodTable, EntryNumberByteOrderFollowsTheRequest)
{
    const TodEntryBytes little = encodeTodEntry(juneEntry(), TodNumberOrder::LittleEndian);
    EXPECT_EQ(little[0], 0x2C);
    EXPECT_EQ(little[1], 0x01);
    EXPECT_EQ(decodeTodEntry(little, TodNumberOrder::LittleEndian), juneEntry());
    EXPECT_EQ(encodeTodEntry(juneEntry()),
        TodEntryBytes({0x01, 0x2C, 0x06, 0x01, 0x08, 0x00, 0x06, 0x1E, 0x11, 0x1E}));
    EXPECT_TRUE(isBlankTodEntry(TodEntryBytes {}));
    EXPECT_FALSE(isBlankTodEntry(little));
}

struct RangeCase {
    const char* name;
    TodEntryBytes bytes; // number, start month/day/hour/minute, end month/day/hour/minute
    TodStamp start; // day, month, hour, minute
    TodStamp end;
};

class TodEntryRanges : public testing::TestWithParam<RangeCase> { };

TEST_P(TodEntryRanges, OutOfRangeFieldsBecomeZero)
{
    const CTodMessage decoded = decodeTodEntry(GetParam().bytes);
    EXPECT_EQ(decoded.GetStart(), GetParam().start);
    EXPECT_EQ(decoded.GetEnd(), GetParam().end);
}

// In the first case, start month 13 and hour 25 become 0 while day 5 and minute 10 stay, giving
// {5, 0, 0, 10}. Hour 24 and minute 60 are kept, while day 32, minute 61 and the three 255 bytes
// become 0.
INSTANTIATE_TEST_SUITE_P(Cases, TodEntryRanges,
    testing::Values(
        RangeCase {"Month13Hour25", {0, 1, 13, 5, 25, 10, 6, 5, 7, 8}, {5, 0, 0, 10}, {5, 6, 7, 8}},
        RangeCase {
            "Hour24Minute60Stay", {0, 1, 12, 31, 24, 60, 0, 0, 24, 60}, {31, 12, 24, 60}, {0, 0, 24, 60}},
        RangeCase {"Day32Minute61", {0, 1, 1, 32, 1, 61, 1, 255, 255, 255}, {0, 1, 1, 0}, {0, 1, 0, 0}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Flag byte 0 drops the stored 0x1234 to 0, and flag 5 reads back as 1 and keeps the number.
TEST(TodTable, DecodesTheDefaultOnlyWhenItsFlagIsSet)
{
    CTodMessageList decoded;
    ASSERT_TRUE(decodeTodTable(Bytes {0x06, 0x04, 0x00, 0x12, 0x34}, TodTableForm::ProjectFile, decoded).ok);
    EXPECT_FALSE(decoded.IsDefaultMessageEnabled());
    EXPECT_EQ(decoded.GetDefaultMessageNumber(), 0);
    ASSERT_TRUE(decodeTodTable(Bytes {0x06, 0x04, 0x05, 0x12, 0x34}, TodTableForm::ProjectFile, decoded).ok);
    EXPECT_EQ(decoded.GetDefaultMessageFlag(), 1);
    EXPECT_EQ(decoded.GetDefaultMessageNumber(), 0x1234);
}

struct DecodeCase {
    const char* name;
    TodTableForm form;
    Bytes table;
    bool ok;
    size_t entries;
    size_t skipped;
};

class TodTableDecode : public testing::TestWithParam<DecodeCase> { };

TEST_P(TodTableDecode, StaysInsideTheTable)
{
    const DecodeCase& c = GetParam();
    // Starting from a filled list makes it visible when a failure leaves the list unchanged.
    CTodMessageList out = listOf({juneEntry()}, true, 5);
    const CTodMessageList before = out;
    // Copy into an exact-size heap buffer so that a read past its end is caught by sanitizers.
    const auto buffer = std::make_unique<uint8_t[]>(c.table.size());
    std::copy(c.table.begin(), c.table.end(), buffer.get());
    const TodDecodeResult result = decodeTodTable({buffer.get(), c.table.size()}, c.form, out);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.entriesSkipped, c.skipped);
    if (c.ok) {
        EXPECT_EQ(out.GetCount(), c.entries);
    } else {
        EXPECT_EQ(result.error, "Error : Error in Reading Date and time messages");
        EXPECT_EQ(out, before);
    }
}

// The length byte is 4 + 10 × entries shifted by lengthAdjust, while the real size is always 5 +
// 10 × entries.
Bytes fileTable(size_t entries, int lengthAdjust = 0)
{
    Bytes t = {0x06, static_cast<uint8_t>(4 + 10 * entries + lengthAdjust), 0, 0, 0};
    for (size_t i = 0; i < entries; ++i)
        t = concat(t, kJuneBytes);
    return t;
}

// A length L announces L + 1 bytes. L = 16 over 15 real bytes fails, L = 21 leaves 17 entry bytes
// and so one whole entry, and L = 14 stops after one of three entries. Seventeen entries give L =
// 174, of which 16 are taken and 1 is skipped. The panel case takes 2 entries even though its
// second byte is 24, and it drops the 3 trailing bytes.
INSTANTIATE_TEST_SUITE_P(Cases, TodTableDecode,
    testing::Values(DecodeCase {"FileEmptyInput", TodTableForm::ProjectFile, {}, false, 0, 0},
        DecodeCase {"FileTypeOnly", TodTableForm::ProjectFile, {0x06}, false, 0, 0},
        DecodeCase {"FileWrongType", TodTableForm::ProjectFile, {0x07, 0x04, 0, 0, 0}, false, 0, 0},
        DecodeCase {"FileLengthBeyondTable", TodTableForm::ProjectFile, fileTable(1, 2), false, 0, 0},
        // A length equal to the byte count is one byte short of the announced table: accepted,
        // and only the whole entries that are there are taken.
        DecodeCase {"FileOneByteShort", TodTableForm::ProjectFile, fileTable(2, 1), true, 2, 0},
        DecodeCase {"FileShortHeader", TodTableForm::ProjectFile, {0x06, 0x03, 0x01, 0x00}, true, 0, 0},
        DecodeCase {"FileCutInsideAnEntry", TodTableForm::ProjectFile, fileTable(2, -3), true, 1, 0},
        DecodeCase {"FileLengthBelowBytes", TodTableForm::ProjectFile, fileTable(3, -20), true, 1, 0},
        DecodeCase {"FileSeventeenEntries", TodTableForm::ProjectFile, fileTable(17), true, 16, 1},
        DecodeCase {"PanelEmptyReply", TodTableForm::Panel, {}, true, 0, 0},
        DecodeCase {"PanelHeaderOnly", TodTableForm::Panel, {0, 0, 0, 0}, true, 0, 0},
        DecodeCase {
            "PanelTrailingPartialEntry", TodTableForm::Panel, concat(fileTable(2), {1, 2, 3}), true, 2, 0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });
