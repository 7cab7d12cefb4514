/*
 * Checks single hex records. formatDataRecord writes ';', a two-digit count, a four-digit address,
 * the data and a four-digit sum checksum in upper-case hex. classifyLine sorts trimmed lines into
 * message headers, end lines, data records and the rest, and appendDataRecord parses a record onto
 * a byte buffer, emptying it first when the address is 0. The last case checks both directions
 * against srec_cat's MOS Technology format.
 */
#include "interchange/Q7t31Record.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace qvr::q7t31;

TEST(Q7t31Record, FormatsUpperCaseWithSumChecksum)
{
    const std::vector<uint8_t> data {0x01, 0x02, 0x03, 0xAA, 0xBB};
    // Checksum: count 5, plus address bytes 0 and 0, plus 1 + 2 + 3 + 0xAA + 0xBB gives 5 + 0x16B
    // = 0x170.
    EXPECT_EQ(formatDataRecord(0, data), ";050000010203AABB0170");
    const std::vector<uint8_t> two {0xFF, 0xFF};
    // 2 + 0x01 + 0x20 + 0xFF + 0xFF = 0x0221
    EXPECT_EQ(formatDataRecord(0x0120, two), ";020120FFFF0221");
}

TEST(Q7t31Record, ClassifiesTrimmedLines)
{
    struct Case {
        const char* line;
        LineClass expected;
    };
    // "#FFFF;20" is Other because a header must stand alone on its line. A ':' line and an empty
    // line are Other too.
    const Case cases[] = {
        {"#002A", LineClass::MessageHeader},
        {";000003", LineClass::EndLine},
        {";0100000101", LineClass::DataRecord},
        {"#FFFF;20", LineClass::Other},
        {"", LineClass::Other},
        {":0046", LineClass::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyLine(c.line), c.expected) << c.line;
}

TEST(Q7t31Record, AppendsAndAddressZeroEmptiesTheBuffer)
{
    std::vector<uint8_t> buffer {9, 9};
    // The blanks and the CR around the record are trimmed. Only the two counted pairs are parsed,
    // so the "XXXX" in the checksum place still gives Ok. The nonzero address 0x0020 appends after
    // the 9, 9 already there.
    EXPECT_EQ(appendDataRecord("  ;0200200102XXXX \r", buffer), RecordParse::Ok);
    EXPECT_EQ(buffer, (std::vector<uint8_t> {9, 9, 1, 2}));
    // Address 0000 empties the buffer before its byte 7 goes in.
    EXPECT_EQ(appendDataRecord(";01000007", buffer), RecordParse::Ok);
    EXPECT_EQ(buffer, (std::vector<uint8_t> {7}));
}

TEST(Q7t31Record, BadHexPairKeepsTheBytesBeforeIt)
{
    std::vector<uint8_t> buffer;
    EXPECT_EQ(appendDataRecord(";0300000102G3", buffer), RecordParse::BadHexPair);
    EXPECT_EQ(buffer, (std::vector<uint8_t> {1, 2}));
    // A record shorter than its count is cut short the same way.
    buffer.clear();
    // Count 3 with only one pair present gives the same result as a bad pair, keeping the byte
    // that was read.
    EXPECT_EQ(appendDataRecord(";03000001", buffer), RecordParse::BadHexPair);
    EXPECT_EQ(buffer, (std::vector<uint8_t> {1}));
    // A message header is no record at all, a separate result from a bad record.
    EXPECT_EQ(appendDataRecord("#0001", buffer), RecordParse::NotARecord);
}

// The records are MOS Technology hex records: an independent tool must read what we write
// and write what we read.
TEST(Q7t31Record, AgreesWithSrecCat)
{
    // std::system returns 0 only when the shell finds srec_cat on the path; otherwise the case is
    // skipped.
    if (std::system("command -v srec_cat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed";
    const auto dir = qvr::test::scratchDir("q7t31-srec");
    std::vector<uint8_t> data(32);
    // Byte i is i * 37 + 5 cut to 8 bits, so neighbouring bytes always differ; for example, i = 7
    // gives 264, stored as 8.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 5);
    const std::string ours = formatDataRecord(0x0020, data);
    {
        std::ofstream((dir / "ours.mos").string()) << ours << "\r\n";
        std::ofstream((dir / "data.bin").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    // The first command reads our record and moves it down by 0x20, so the binary starts at offset
    // 0. The second reads the raw bytes, moves them up to 0x20 and writes 32-byte records, so one
    // record holds all the data, as ours does.
    const std::string cmd = "cd " + dir.string()
        + " && srec_cat ours.mos -MOS_Technologies -offset -0x20 -o back.bin -binary"
          " && srec_cat data.bin -binary -offset 0x20 -o theirs.mos -MOS_Technologies -Output_Block_Size=32";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream back((dir / "back.bin").string(), std::ios::binary);
    const std::vector<uint8_t> roundTrip(
        (std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    EXPECT_EQ(roundTrip, data);
    std::ifstream theirs((dir / "theirs.mos").string());
    std::string firstLine;
    std::getline(theirs, firstLine);
    // std::getline keeps a CR that stands before the LF, so it is dropped before comparing.
    if (!firstLine.empty() && firstLine.back() == '\r')
        firstLine.pop_back();
    EXPECT_EQ(firstLine, ours);
}
