// The S-record reader and packet cutter, and driver uploads into the virtual panel.
#include "SimLink.h"

#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/SRecordReader.h"
#include "linkcomm/UploadProgress.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qvr;
using namespace qvr::test;

namespace {

// An S1/S2/S3 record line for `data` at `address` (checksum included, though unchecked).
std::string record(int type, uint32_t address, const Bytes& data)
{
    // S1, S2 and S3 carry 2, 3 and 4 address bytes, which is why the type plus one gives their
    // number.
    const int addressBytes = type + 1;
    std::ostringstream line;
    line << 'S' << type;
    // Writes the low eight bits of v as two hex digits, so a wider value such as the sum is cut to
    // its last byte.
    auto hex = [&](uint32_t v) {
        static const char* digits = "0123456789ABCDEF";
        line << digits[(v >> 4) & 0xF] << digits[v & 0xF];
    };
    // The count byte covers the address bytes, the data and the checksum byte: an S2 record with
    // 16 data bytes has count 3 + 16 + 1 = 20.
    const uint32_t count = static_cast<uint32_t>(addressBytes + data.size() + 1);
    hex(count);
    uint32_t sum = count;
    for (int i = addressBytes - 1; i >= 0; --i) {
        hex(address >> (8 * i));
        sum += (address >> (8 * i)) & 0xFF;
    }
    for (uint8_t b : data) {
        hex(b);
        sum += b;
    }
    // The checksum is the one's complement of the low byte of count, address and data summed, as
    // in "S9030000FC", where the sum 3 gives 0xFC.
    hex(~sum);
    return line.str() + "\n";
}

Bytes fill(std::size_t n, uint8_t value)
{
    return Bytes(n, value);
}

// Result of cutting a file: the open status, the packets with their flag bytes, and the status of
// the nextPacket call that ended the loop.
struct Packets {
    uint32_t openStatus = 0;
    std::vector<Bytes> packets;
    std::vector<uint8_t> flags;
    uint32_t failure = 0;
};

Packets cut(const std::string& text, bool plc = false)
{
    std::istringstream in(text);
    SRecordReader reader(in, plc);
    Packets out;
    out.openStatus = reader.open();
    if (out.openStatus != 0)
        return out;
    // Guard stops the loop after 100 packets, so a reader that never reports finished cannot hang
    // the test.
    for (int guard = 0; guard < 100 && !reader.finished(); ++guard) {
        SRecordReader::Packet p;
        out.failure = reader.nextPacket(p);
        if (out.failure != 0)
            break;
        out.packets.emplace_back(p.bytes, p.bytes + p.count);
        out.flags.push_back(p.flags);
    }
    return out;
}

TEST(SRecordReader, GapsBetweenRecordsAreFilledWith0xFF)
{
    // The first record is an S1 record turned into an S0 header by replacing its type digit; the
    // 16-byte hole between 0x10010 and 0x10020 must come out as 0xFF bytes.
    const Packets p = cut(record(1, 0x0000, {}).replace(1, 1, "0") + record(2, 0x10000, fill(16, 0x11))
        + record(2, 0x10020, fill(16, 0x22)) + "S9030000FC\n");
    ASSERT_EQ(p.openStatus, 0u);
    ASSERT_EQ(p.packets.size(), 1u);
    Bytes expected = fill(16, 0x11);
    for (Bytes part : {fill(16, 0xFF), fill(16, 0x22)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(p.packets[0], expected);
    // A single packet that is both the first and the last carries both flags: 0x01 for first and
    // 0x02 for last, as the next test shows separately.
    EXPECT_EQ(p.flags[0], 0x03);
}

TEST(SRecordReader, RecordsAreNeverSplitAcrossPackets)
{
    // Blank lines and the S5 count record between data records are skipped without ending a
    // packet.
    const Packets p
        = cut(record(2, 0x10000, fill(100, 1)) + record(2, 0x10064, fill(200, 2)) + "\n  \n" + "S5030001FB\n"
            + record(2, 0x1012C, fill(40, 3)) + "S804010000FA\n" + record(2, 0x10154, fill(8, 4)));
    // 200 bytes do not fit after 100; 200 + 40 fill the second packet exactly, so the end
    // record makes an empty last packet. The record after the end record is not part of the image.
    ASSERT_EQ(p.packets.size(), 3u);
    EXPECT_EQ(p.packets[0], fill(100, 1));
    Bytes second = fill(200, 2);
    second.insert(second.end(), 40, 3);
    EXPECT_EQ(p.packets[1], second);
    EXPECT_TRUE(p.packets[2].empty());
    EXPECT_EQ(p.flags, (std::vector<uint8_t> {0x01, 0x00, 0x02}));
}

TEST(SRecordReader, FirstRecordMustStartTheImage)
{
    // A non-PLC image must start at 0x10000: one at 0x0100 is refused with 25, and a file with no
    // data record gives 26.
    EXPECT_EQ(cut(record(1, 0x0100, fill(4, 1))).openStatus, 25u);
    // A PLC image may start at 0x210000 or 0x0000, but 0x10000 is refused for it.
    EXPECT_EQ(cut(record(2, 0x210000, fill(4, 1)), true).openStatus, 0u);
    EXPECT_EQ(cut(record(1, 0x0000, fill(4, 1)), true).openStatus, 0u);
    EXPECT_EQ(cut(record(2, 0x10000, fill(4, 1)), true).openStatus, 25u);
    EXPECT_EQ(cut("S9030000FC\n").openStatus, 26u);
}

TEST(SRecordReader, RecordTooLongForAPacketOrDamagedEndsWith26)
{
    // An S3 record of 241 data bytes cannot fit a 240-byte packet and ends the reading with 26,
    // while one of 240 is accepted.
    EXPECT_EQ(cut(record(2, 0x10000, fill(4, 1)) + record(3, 0x10004, fill(241, 2))).failure, 26u);
    // Long lines are read whole: a 240-byte record is a line of over 490 characters.
    EXPECT_EQ(cut(record(2, 0x10000, fill(4, 1)) + record(3, 0x10004, fill(240, 2))).failure, 0u);
    // A line with non-hexadecimal digits also ends the reading with 26.
    EXPECT_EQ(cut(record(2, 0x10000, fill(4, 1)) + "S2080100GG\n").failure, 26u);
}

// Progress sink that keeps every reported position and the last text, and can ask the upload to
// stop through cancel.
class RecordingProgress : public IUploadProgress {
public:
    std::vector<int> positions;
    std::string lastText;
    bool cancel = false;
    void setRange(int, int) override { }
    void setPosition(int position) override { positions.push_back(position); }
    void setText(const std::string& text) override { lastText = text; }
    bool cancelRequested() override { return cancel; }
};

std::string writeFile(const std::string& name, const std::string& text)
{
    // Files go into a scratch directory for this test file, written in binary so the line ends
    // stay as given.
    const auto path = scratchDir("driver-upload") / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(DriverUpload, PlainImageGoesOutInEvenPacketsWithTheOddLastBytePadded)
{
    SimLink s;
    ASSERT_TRUE(s.connect(Wire::Pty));
    // The first two bytes of the image give its own length, big-endian: 0x00F1 is 241.
    Bytes image = fill(241, 0x5A);
    image[0] = 0x00;
    image[1] = 0xF1; // declared length 241
    std::string text = "S0030000FC\n";
    // The image goes into S2 records of 32 bytes, the last one holding the remaining 17.
    for (std::size_t at = 0; at < image.size(); at += 32) {
        const Bytes part(image.begin() + at, image.begin() + std::min(image.size(), at + 32));
        text += record(2, 0x10000 + static_cast<uint32_t>(at), part);
    }
    text += "S804010000FA\n";
    const std::string path = writeFile("fw.s19", text);
    RecordingProgress progress;
    EXPECT_EQ(s.link.UploadDriverExecToPanel(path, &progress, false), 0u);
    const auto uploads = s.panel.memory().uploads;
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].code, code::kUploadDriver);
    EXPECT_TRUE(uploads[0].complete);
    Bytes expected = image;
    // The upload is padded with one 0xFF byte to an even count, so the panel receives 242 bytes.
    expected.push_back(0xFF);
    EXPECT_EQ(uploads[0].image, expected);
    for (const RecordedTrace& t : s.traceOf(TraceDirection::Sent))
        EXPECT_EQ(t.bytes[7] % 2, 0) << "packet of an odd byte count";
    EXPECT_FALSE(progress.positions.empty());
    EXPECT_EQ(s.link.GetCommErrorCode(), status::kIdle);
}

TEST(DriverUpload, LastPacketOverflowingWithItsHeldByteIsSplit)
{
    SimLink s;
    ASSERT_TRUE(s.connect(Wire::Pty));
    // 239 bytes (odd: one held back), then exactly 240 in the last packet; 479 declared.
    Bytes first = fill(239, 0x31);
    first[0] = 0x01;
    first[1] = 0xDF;
    const Bytes second = fill(240, 0x32);
    const std::string path = writeFile(
        "split.s19", record(2, 0x10000, first) + record(3, 0x10000 + 239, second) + "S804010000FA\n");
    EXPECT_EQ(s.link.UploadDriverExecToPanel(path, nullptr, false), 0u);
    const auto uploads = s.panel.memory().uploads;
    ASSERT_EQ(uploads.size(), 1u);
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    expected.push_back(0xFF);
    EXPECT_EQ(uploads[0].image, expected);
    EXPECT_TRUE(uploads[0].complete);
    // Three packets: the 240 bytes of the last record plus the byte held back from the first do
    // not fit one packet, so the last packet is split.
    EXPECT_EQ(uploads[0].packets, 3u);
}

TEST(DriverUpload, PlcImageCarriesThePlcNumber)
{
    SimLink s;
    ASSERT_TRUE(s.connect(Wire::Tcp));
    s.link.SetPlcNum(4);
    // The path is given without an extension: a PLC upload appends ".PLC", as the file written
    // below and the missing-file notice show.
    const std::string path = (scratchDir("driver-upload-plc") / "plc").string();
    std::ofstream(path + ".PLC") << record(2, 0x210000, {0x00, 0x05, 1, 2, 3}) << "S804000000FB\n";
    RecordingProgress progress;
    EXPECT_EQ(s.link.UploadDriverExecToPanel(path, &progress, true), 0u);
    const auto uploads = s.panel.memory().uploads;
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].code, code::kUploadPlcDriver);
    EXPECT_EQ(uploads[0].plcNumber, 4);
    EXPECT_EQ(uploads[0].image, (Bytes {0x00, 0x05, 1, 2, 3}));
    // The upload ends with the progress at 100 and the text "100%".
    EXPECT_EQ(progress.positions.back(), 100);
    EXPECT_EQ(progress.lastText, "100%");
}

TEST(DriverUpload, WrongStartAddressSendsNothing)
{
    SimLink s;
    ASSERT_TRUE(s.connect(Wire::Pty));
    const std::string path = writeFile("low.s19", record(1, 0x0100, fill(16, 1)) + "S9030000FC\n");
    EXPECT_EQ(s.link.UploadDriverExecToPanel(path, nullptr, false), status::kStartAddressMismatch);
    // The start address is checked before anything is sent: the panel receives no request at all.
    EXPECT_EQ(s.panel.requestsReceived(), 0u);
}

TEST(DriverUpload, MissingFileIs26WithItsName)
{
    CSerialComm link;
    ScriptedLinkPrompt prompt;
    link.setPrompt(&prompt);
    // With no panel connection the upload still reports the unopened file through the prompt,
    // naming the path with ".PLC" added.
    EXPECT_EQ(link.UploadDriverExecToPanel("/nonexistent/fw", nullptr, true), status::kUploadFailed);
    EXPECT_EQ(prompt.notices, std::vector<std::string> {"Unable to open /nonexistent/fw.PLC file"});
}

TEST(DriverUpload, RefusedPacketEndsTheUploadWith26)
{
    sim::PanelSimConfig config;
    // The simulated panel is configured to refuse kUploadDriver requests; the failure is then
    // attributed to the panel, not to the file.
    config.faults.refusals[code::kUploadDriver] = 16;
    SimLink s(config);
    ASSERT_TRUE(s.connect(Wire::Pty));
    const std::string path
        = writeFile("fw2.s19", record(2, 0x10000, {0x00, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8}) + "S9030000FC\n");
    EXPECT_EQ(s.link.UploadDriverExecToPanel(path, nullptr, false), status::kUploadFailed);
    EXPECT_EQ(s.link.lastUploadFault(), CSerialComm::UploadFault::Panel);
}

struct DamagedFile {
    const char* name;
    std::string text;
    // The expected notice without the path prefix; the test adds "<path>: " in front.
    const char* notice; // after "<path>: "
};

// The good image: 40 bytes declaring their own length, in two records, and the end record.
Bytes goodImage()
{
    // 40 bytes whose first two bytes declare the length 40, so the image matches its own
    // declaration.
    Bytes image = fill(40, 0x77);
    image[0] = 0x00;
    image[1] = 40;
    return image;
}

std::string goodRecords()
{
    const Bytes image = goodImage();
    // Two 20-byte S2 records, the second at 0x10014, which is 0x10000 + 20.
    return record(2, 0x10000, Bytes(image.begin(), image.begin() + 20))
        + record(2, 0x10014, Bytes(image.begin() + 20, image.end()));
}

class DriverUploadRefuses : public testing::TestWithParam<DamagedFile> { };

// A damaged file is refused whole before the first byte is sent, naming the line and the fault.
TEST_P(DriverUploadRefuses, ADamagedFileAndSendsNothing)
{
    SimLink s;
    ASSERT_TRUE(s.connect(Wire::Pty));
    ScriptedLinkPrompt prompt;
    s.link.setPrompt(&prompt);
    const std::string path = writeFile(std::string(GetParam().name) + ".s19", GetParam().text);
    EXPECT_EQ(s.link.UploadDriverExecToPanel(path, nullptr, false), status::kUploadFailed);
    // Exactly one notice, naming the file and the fault, and the fault counted as a file fault.
    EXPECT_EQ(prompt.notices, std::vector<std::string> {path + ": " + GetParam().notice});
    EXPECT_EQ(s.link.lastUploadFault(), CSerialComm::UploadFault::File);
    EXPECT_EQ(s.panel.requestsReceived(), 0u);
    EXPECT_TRUE(s.panel.memory().uploads.empty());
}

// Replaces the text of line `line`, counted from 1, keeping its newline; the line must exist.
std::string withLine(std::string text, std::size_t line, const std::string& replacement)
{
    std::size_t at = 0;
    for (std::size_t i = 1; i < line; ++i)
        at = text.find('\n', at) + 1;
    return text.replace(at, text.find('\n', at) - at, replacement);
}

const std::string kGood = "S0030000FC\n" + goodRecords() + "S804010000FA\n";

INSTANTIATE_TEST_SUITE_P(Link, DriverUploadRefuses,
    testing::Values(DamagedFile {"BadChecksum",
                        withLine(kGood, 2, goodRecords().substr(0, goodRecords().find('\n') - 2) + "00"),
                        "line 2: the record's checksum is 0x00, its bytes give 0x60"},
        DamagedFile {"CutWithoutEndRecord", "S0030000FC\n" + goodRecords(),
            "line 4: the file ends without its end record (S7, S8 or S9)"},
        DamagedFile {
            "NotHexadecimal", withLine(kGood, 3, "S2080100GG"), "line 3: 'G' is not a hexadecimal digit"},
        DamagedFile {"CountDoesNotMatch", withLine(kGood, 3, "S20601001400E5"),
            "line 3: the byte count says 6 bytes, the line holds 5"},
        DamagedFile {
            "UnknownType", withLine(kGood, 1, "S4030000FC"), "line 1: record type S4 does not exist"},
        DamagedFile {"NotARecord", withLine(kGood, 1, "hello"), "line 1: the line is not an S-record"},
        DamagedFile {"RecordAfterTheEnd", kGood + record(2, 0x10028, {1, 2}),
            "line 5: a record follows the end record"},
        DamagedFile {"BehindTheImageStart",
            "S0030000FC\n" + goodRecords() + record(2, 0x0FF00, {1}) + "S9030000FC\n",
            "line 4: its address 0x00FF00 lies before the start of the image 0x010000"},
        DamagedFile {"ShorterThanDeclared",
            "S0030000FC\n" + record(2, 0x10000, {0x08, 0x00, 1, 2}) + "S9030000FC\n",
            "line 2: the image declares 2048 bytes, the file holds 4"},
        DamagedFile {"NoData", "S0030000FC\nS9030000FC\n", "the file holds no data record"},
        DamagedFile {"EndlessLine", std::string(4000, 'S'), "line 1: the line is longer than any S-record"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(DriverUpload, ASoundFileWithBlankLinesAndHeaderUploads)
{
    SimLink s;
    ASSERT_TRUE(s.connect(Wire::Pty));
    const std::string path
        = writeFile("sound.s19", "S0030000FC\r\n\n" + goodRecords() + "S5030002FA\nS804010000FA\n\x1A");
    EXPECT_EQ(s.link.UploadDriverExecToPanel(path, nullptr, false), 0u);
    ASSERT_EQ(s.panel.memory().uploads.size(), 1u);
    EXPECT_EQ(s.panel.memory().uploads[0].image, goodImage());
}

} // namespace
