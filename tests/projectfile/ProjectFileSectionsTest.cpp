// The project file byte for byte: a new project whole, and the edge cases of each section.
#include "document/ProjectFileReader.h"
#include "tests/projectfile/ProjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qvr;
using Bytes = std::vector<uint8_t>;

// Copies the bytes in [from, to); both bounds must lie within the file.
Bytes slice(const Bytes& file, size_t from, size_t to)
{
    return Bytes(
        file.begin() + static_cast<std::ptrdiff_t>(from), file.begin() + static_cast<std::ptrdiff_t>(to));
}

// Section 7, the message list, runs to the end offset; every other section ends where the next one
// starts.
Bytes section(const Bytes& file, int index)
{
    const auto s = test::sectionOffsets(file);
    return slice(file, s.start[index], index == 7 ? s.end : s.start[index + 1]);
}

Bytes textBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The panel version bytes come from a default CPanel, so the test follows whatever version the
// panel carries. Every other byte of an empty project's eight sections is fixed.
TEST(ProjectFileSections, NewProjectIsWrittenByteForByte)
{
    const CPanel panel;
    const Bytes header = concat({{0x01, 26}, textBytes("QXJTESKANQvrPro"),
        {panel.m_VersionMajor, panel.m_VersionMinor, panel.m_VersionRevision, 5, 6, 0x07, 0xE8, 7, 8, 9}});
    Bytes panelInfo = {0x08, 0x20, 0x02, 0x00, 0x01, 0x00, 0x01};
    panelInfo.resize(33, 0);
    const auto block = CSystemAttributes().Serialize();
    const Bytes systemAttributes = concat({{0x03, 0x41}, Bytes(block.begin(), block.end())});
    const std::string unitNotes
        = "Unit Zero is used to specify a message to be sent to all units in the group.";
    const Bytes network = concat({{0x04, 0x00, 0x00, 0x00, 142, 1, 0}, textBytes("DEFAULT GROUP"), {0},
        textBytes("Default Notes"), {0, 0x00, 0x01, 0, 0x00, 0x00}, textBytes("All units in this Group"),
        {0, 26, 5}, textBytes(unitNotes), {0}});
    const Bytes expected = concat({header, {0x02, 0x02, 0x00}, panelInfo, systemAttributes, network,
        {0x05, 0x07, 0x00, '1', '4', 0x03, 0x01, 0x00}, {0x06, 0x04, 0x00, 0x00, 0x00},
        {0x07, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00}});
    EXPECT_EQ(test::encodeProject(ProjectFileContents {}), expected);
}

// Each body here is 1 + 2 + letters + 5: 20, 30 and 40 for 12, 22 and 32 letters. The stored
// length reads 96, while 98 bytes follow the type byte and the four length bytes. Message 1's
// record starts with its two-byte number and then its body length, 20.
TEST(ProjectFileSections, MessageListLengthCountsBodiesButNotNumbers)
{
    ProjectFileContents project;
    // Shown on the master (4 lines): 1 length byte + 2 header bytes + text + five 0xFF.
    for (const auto& [number, letters] : {std::pair {1, 12}, {2, 22}, {3, 32}}) {
        CMessage m;
        m.SetNumber(number);
        m.SetText(std::string(static_cast<size_t>(letters / 2), 'A') + "\xFF"
            + std::string(static_cast<size_t>(letters - letters / 2), 'B') + "\xFF");
        project.messages.Add(m);
    }
    const Bytes messages = section(test::encodeProject(project), 7);
    ASSERT_EQ(messages.size(), 1u + 4 + 2 + 3 * 2 + 20 + 30 + 40);
    EXPECT_EQ(slice(messages, 0, 7), (Bytes {0x07, 0x00, 0x00, 0x00, 96, 0x00, 0x03}));
    EXPECT_EQ(messages.size() - 5, 98u);
    EXPECT_EQ(slice(messages, 7, 10), (Bytes {0x00, 0x01, 20}));
}

// The network section's two-byte length at offsets 3 and 4 equals its size minus the type byte,
// and the group count follows it.
TEST(ProjectFileSections, RichProjectPanelInformationAndDefaultOptions)
{
    const Bytes file = test::encodeProject(test::richProject());
    Bytes panelInfo = {0x08, 0x20, 0x05, 0x00, 0x04, 0x20, 0x64};
    panelInfo.resize(33, 0);
    EXPECT_EQ(section(file, 2), panelInfo);
    // Frame rows 3 and 8; header: clear display, scrolling + slaves, left on line 2 with a rate,
    // rate 12, group 3 unit 4095 low byte first.
    EXPECT_EQ(
        section(file, 5), (Bytes {0x05, 0x0B, 0x01, '3', '8', 0x07, 0x01, 0x60, 0x8A, 0x0C, 0xFF, 0x3F}));
    EXPECT_EQ(section(file, 6),
        (Bytes {0x06, 24, 0x01, 0x00, 40, 0x01, 0x2C, 6, 1, 8, 0, 6, 30, 17, 30, 0xFF, 0xFF, 0, 0, 24, 60, 0,
            0, 24, 60}));
    const Bytes network = section(file, 4);
    const size_t length = (size_t(network[3]) << 8) | network[4];
    EXPECT_EQ(length, network.size() - 1);
    EXPECT_EQ(network[5], 3); // groups 0, 3 and 15
}

// 243 bytes: the type byte, the length byte, 240 text bytes and a trailing zero. The length byte
// stores 242.
TEST(ProjectFileSections, DescriptionOfThe240CharactersTheNotesHold)
{
    ProjectFileContents project;
    ASSERT_TRUE(project.header.SetDescription(std::string(240, 'd')));
    const Bytes description = section(test::encodeProject(project), 1);
    ASSERT_EQ(description.size(), 243u);
    EXPECT_EQ(description[1], 242);
    EXPECT_EQ(description.back(), 0);
}

// A file whose header is patched: signature text and version bytes.
Bytes withHeader(const std::string& signature, uint8_t major, uint8_t minor)
{
    // The length byte counts itself, the signature, the six "QvrPro" bytes and the ten version and
    // time bytes, so a 238-character signature gives 255. The first 27 bytes dropped are the new
    // project's own header: 2 + 15 + 10.
    const Bytes file = test::encodeProject(ProjectFileContents {});
    const Bytes header = concat({{0x01, static_cast<uint8_t>(signature.size() + 6 + 11)},
        textBytes(signature), textBytes("QvrPro"), {major, minor, 7, 1, 1, 0x07, 0xD0, 0, 0, 0}});
    return concat({header, slice(file, 27, file.size())});
}

struct VersionCase {
    const char* name;
    uint8_t major;
    uint8_t minor;
    bool accepted;
};

class VersionCheck : public testing::TestWithParam<VersionCase> { };

// The reader is built as program version 1.2. A file from a later release is refused with
// laterRelease set and the header error text, while an earlier one such as 0.9 is read.
TEST_P(VersionCheck, LaterReleasesAreRefused)
{
    ProjectFileReader reader(nullptr, ProgramVersion {1, 2});
    ProjectFileContents out;
    const auto result = reader.decode(withHeader("QXJTESKAN", GetParam().major, GetParam().minor), out);
    EXPECT_EQ(result.ok, GetParam().accepted);
    EXPECT_EQ(result.laterRelease, !GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(result.error, "Error : Error in Reading project header info");
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionCheck,
    testing::Values(VersionCase {"Same", 1, 2, true}, VersionCase {"LowerMinor", 1, 0, true},
        VersionCase {"LowerMajorHigherMinor", 0, 9, true}, VersionCase {"HigherMinor", 1, 3, false},
        VersionCase {"HigherMajor", 9, 0, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The signature text is changed freely and the version is still found and checked, up to a
// 238-character signature that fills the length byte.
TEST(ProjectFileHeader, VersionIsFoundFromTheEndWhateverTheSignature)
{
    ProjectFileReader reader(nullptr, ProgramVersion {1, 0});
    ProjectFileContents out;
    EXPECT_TRUE(reader.decode(withHeader("OTHER SIGNATURE TEXT", 1, 0), out).ok);
    EXPECT_FALSE(reader.decode(withHeader("OTHER SIGNATURE TEXT", 1, 1), out).ok);
    EXPECT_TRUE(reader.decode(withHeader(std::string(238, 'S'), 0, 0), out).ok); // L = 255
}

TEST(ProjectFileHeader, LengthWithoutRoomForVersionAndTimeIsRefused)
{
    // Lengths 0, 1 and 11 are each refused as a header error, and none is reported as a later
    // release.
    for (const uint8_t length : {0, 1, 11}) {
        Bytes file = test::encodeProject(ProjectFileContents {});
        file[1] = length;
        ProjectFileContents out;
        const auto result = ProjectFileReader().decode(file, out);
        EXPECT_FALSE(result.ok) << int(length);
        EXPECT_EQ(result.error, "Error : Error in Reading project header info");
        EXPECT_FALSE(result.laterRelease);
    }
}

struct FrameCase {
    const char* name;
    uint8_t flag;
    uint8_t upper;
    uint8_t lower;
    bool enabled;
    uint16_t upperRow;
    uint16_t lowerRow;
};

class DefaultFrameRows : public testing::TestWithParam<FrameCase> { };

// In the default-attributes section, byte 2 is the flag and bytes 3 and 4 are the row digits. Per
// the cases, a zero flag keeps rows 1 and 4 and any non-zero flag turns the rows on. '5', '6', '8'
// and '1' are taken, while '9' and '0' read as 1.
TEST_P(DefaultFrameRows, RowsAreTakenOnlyWithTheFlag)
{
    ProjectFileContents project;
    project.header.SetMasterModel(UNITTYPE_QVRF, 0);
    Bytes file = test::encodeProject(project);
    const size_t at = test::sectionOffsets(file).start[5];
    file[at + 2] = GetParam().flag;
    file[at + 3] = GetParam().upper;
    file[at + 4] = GetParam().lower;
    ProjectFileContents out;
    ASSERT_TRUE(ProjectFileReader().decode(file, out).ok);
    EXPECT_EQ(out.defaultAttributes.GetFrameRowsEnabled(UNITTYPE_QVRF), GetParam().enabled);
    EXPECT_EQ(out.defaultAttributes.GetUpperRow(), GetParam().upperRow);
    EXPECT_EQ(out.defaultAttributes.GetLowerRow(), GetParam().lowerRow);
}

INSTANTIATE_TEST_SUITE_P(Rows, DefaultFrameRows,
    testing::Values(FrameCase {"OffKeepsDefaults", 0, '7', '9', false, 1, 4},
        FrameCase {"OnTakesDigits", 1, '5', '6', true, 5, 6},
        FrameCase {"AnyNonZeroIsOn", 0x80, '8', '1', true, 8, 1},
        FrameCase {"DigitOutsideReadsAsOne", 1, '9', '0', true, 1, 1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The section length byte is set to 0xEE, yet the attributes still come back equal to the rich
// project's, because the header bits decide how many bytes are read.
TEST(DefaultAttributes, HeaderBytesAreReadAsTheirBitsAnnounceNotByTheLengthByte)
{
    const Bytes file = test::encodeProject(test::richProject());
    const size_t at = test::sectionOffsets(file).start[5];
    Bytes patched = file;
    patched[at + 1] = 0xEE; // a nonsense section length: ignored
    ProjectFileContents out;
    ASSERT_TRUE(ProjectFileReader().decode(patched, out).ok);
    EXPECT_EQ(out.defaultAttributes, test::richProject().defaultAttributes);
}

// An image length byte of 9 where the header implies 7 leaves scrolling and display-on-slaves at
// their defaults. Frame rows still come from the section's own flag byte.
TEST(DefaultAttributes, ImageLengthByteThatDoesNotMatchLeavesTheDefaults)
{
    Bytes file = test::encodeProject(test::richProject());
    const size_t at = test::sectionOffsets(file).start[5];
    file[at + 5] = 0x09; // the header holds 6 bytes, so the image is 7 long, not 9
    ProjectFileContents out;
    ASSERT_TRUE(ProjectFileReader().decode(file, out).ok);
    EXPECT_FALSE(out.defaultAttributes.GetScrollingEnabled());
    EXPECT_FALSE(out.defaultAttributes.GetDisplayOnSlaves(UNITTYPE_QVRF));
    EXPECT_TRUE(out.defaultAttributes.GetFrameRowsEnabled(UNITTYPE_QVRF)); // from the section's own byte
}

} // namespace
