// Every section of a damaged file fails with its own text, and nothing is read outside the file.
#include "document/ProjectFileReader.h"
#include "tests/projectfile/ProjectFixtures.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using namespace qvr;
using Bytes = std::vector<uint8_t>;

const char* const kSectionErrors[8] = {
    "Error : Error in Reading project header info",
    "Error : Error in Reading project description",
    "Error : Error in Reading panel information",
    "Error : Error in Reading systems attributes",
    "Error : Error in Reading groups",
    "Error : Error in Reading default message attributes",
    "Error : Error in Reading Date and time messages",
    "Error : Error in Reading message list",
};

std::string readError(const Bytes& file)
{
    ProjectFileContents out;
    const auto result = ProjectFileReader().decode(file, out);
    return result.ok ? "<read>" : result.error;
}

class SectionErrors : public testing::TestWithParam<int> { };

TEST_P(SectionErrors, WrongTypeByteNamesTheSection)
{
    Bytes file = test::encodeProject(test::richProject());
    file[test::sectionOffsets(file).start[GetParam()]] ^= 0x40;
    EXPECT_EQ(readError(file), kSectionErrors[GetParam()]);
}

TEST_P(SectionErrors, FileEndingInsideTheSectionNamesIt)
{
    const Bytes file = test::encodeProject(test::richProject());
    const auto s = test::sectionOffsets(file);
    const size_t start = s.start[GetParam()];
    const size_t end = GetParam() == 7 ? s.end : s.start[GetParam() + 1];
    // Every cut inside the section (but the message list's: a cut between two records is read
    // as a list that ends early only when the count says so, which it does not).
    for (size_t cut = start; cut < end; ++cut)
        EXPECT_EQ(readError(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut))),
            kSectionErrors[GetParam()])
            << "cut at " << cut;
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionErrors, testing::Range(0, 8),
    [](const auto& paramInfo) { return "Section" + std::to_string(paramInfo.param + 1); });

TEST(ProjectFileRead, MissingFileIsAReadingError)
{
    ProjectFileContents out;
    const auto result = ProjectFileReader().read(test::scratchDir("missing") / "none.qvr", out);
    EXPECT_EQ(result.error, "Error : Error in Reading file");
    EXPECT_EQ(result.failedSection, ProjectFileSection::File);
}

TEST(ProjectFileRead, ShortDescriptionAndSystemAttributesLengthsFail)
{
    Bytes file = test::encodeProject(ProjectFileContents {});
    const auto s = test::sectionOffsets(file);
    Bytes description = file;
    description[s.start[1] + 1] = 1; // L below the 2 it counts at least
    EXPECT_EQ(readError(description), kSectionErrors[1]);
    Bytes attributes = file;
    attributes[s.start[3] + 1] = 0x40; // 63 bytes: not a block
    EXPECT_EQ(readError(attributes), kSectionErrors[3]);
    Bytes timeOfDay = file;
    timeOfDay[s.start[6] + 1] = 200; // more than the file holds
    EXPECT_EQ(readError(timeOfDay), kSectionErrors[6]);
}

// Patches one group or unit record of the new project's network (group 0, unit 0).
TEST(ProjectFileRead, GroupOrUnitNumberOutOfRangeFailsTheGroups)
{
    const Bytes file = test::encodeProject(ProjectFileContents {});
    const size_t network = test::sectionOffsets(file).start[4];
    const size_t group = network + 6;
    Bytes groupSixteen = file;
    groupSixteen[group] = 16;
    EXPECT_EQ(readError(groupSixteen), kSectionErrors[4]);
    Bytes negativeGroup = file;
    negativeGroup[group] = 0xF0;
    EXPECT_EQ(readError(negativeGroup), kSectionErrors[4]);
    const size_t unit = group + 1 + 14 + 14 + 2;
    Bytes unit5000 = file;
    unit5000[unit + 1] = 0x13;
    unit5000[unit + 2] = 0x88;
    EXPECT_EQ(readError(unit5000), kSectionErrors[4]);
}

Bytes withMessageRecords(const Bytes& records, uint16_t count)
{
    Bytes file = test::encodeProject(ProjectFileContents {});
    file.resize(test::sectionOffsets(file).start[7]);
    file.insert(
        file.end(), {0x07, 0, 0, 0, 0, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

TEST(ProjectFileRead, UndecodableReservedAndRepeatedMessagesAreSkipped)
{
    const Bytes records = {
        0x00, 0x05, 0x05, 0x01, 0x00, 'A', 0xFF, // message 5
        0x00, 0x06, 0x03, 0x01, 0x40, // scrolling announced, no scroll byte: not decodable
        0xFF, 0xFF, 0x05, 0x01, 0x00, 'B', 0xFF, // 65535 is not a message number
        0x00, 0x05, 0x05, 0x01, 0x00, 'C', 0xFF, // 5 again: the first one stays
        0x00, 0x07, 0x05, 0x01, 0x00, 'D', 0xFF, // message 7
    };
    ProjectFileContents out;
    ASSERT_TRUE(ProjectFileReader().decode(withMessageRecords(records, 5), out).ok);
    ASSERT_EQ(out.messages.GetCount(), 2u);
    EXPECT_EQ(out.messages.GetAt(0)->GetText(), "A\xFF");
    EXPECT_EQ(out.messages.GetAt(1)->GetNumber(), 7);
}

TEST(ProjectFileRead, MessageWithLengthByteZeroFailsTheList)
{
    EXPECT_EQ(readError(withMessageRecords({0x00, 0x05, 0x00, 0x01, 0x00}, 1)), kSectionErrors[7]);
}

TEST(ProjectFileRead, TrailingBytesAfterTheMessageListAreIgnored)
{
    Bytes file = test::encodeProject(test::richProject());
    file.insert(file.end(), {1, 2, 3});
    EXPECT_EQ(readError(file), "<read>");
}

} // namespace
