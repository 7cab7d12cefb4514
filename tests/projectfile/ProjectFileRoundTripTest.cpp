// Written and read back, a project comes back field by field, and writes the same bytes again.
#include "document/ProjectFileReader.h"
#include "tests/projectfile/ProjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qvr;

// Messages are matched by number rather than position, so a reader that reorders the list still
// passes. The chain list and data-log command are also compared on their own.
void expectSameProject(const ProjectFileContents& read, const ProjectFileContents& written)
{
    EXPECT_EQ(read.header, written.header);
    EXPECT_EQ(read.defaultAttributes, written.defaultAttributes);
    EXPECT_EQ(read.systemAttributes, written.systemAttributes);
    EXPECT_EQ(read.network, written.network);
    EXPECT_EQ(read.timeOfDay, written.timeOfDay);
    ASSERT_EQ(read.messages.GetCount(), written.messages.GetCount());
    for (size_t i = 0; i < read.messages.GetCount(); ++i) {
        const CMessage* original = written.messages.PeekByNumber(read.messages.GetAt(i)->GetNumber());
        ASSERT_NE(original, nullptr);
        EXPECT_TRUE(*read.messages.GetAt(i) == *original) << "message " << original->GetNumber();
        EXPECT_EQ(read.messages.GetAt(i)->GetChainList(), original->GetChainList());
        EXPECT_EQ(read.messages.GetAt(i)->GetDataLogCommand(), original->GetDataLogCommand());
    }
}

// Beyond field equality, re-encoding what was read must reproduce the original bytes exactly, and
// two spot checks confirm unit notes and a unit's main type.
TEST(ProjectFileRoundTrip, RichProjectComesBackFieldByFieldAndByteForByte)
{
    const ProjectFileContents written = test::richProject();
    const auto bytes = test::encodeProject(written);
    ProjectFileContents read;
    const auto result = ProjectFileReader().decode(bytes, read);
    ASSERT_TRUE(result.ok) << result.error;
    expectSameProject(read, written);
    EXPECT_EQ(read.network.FindUnit(0, 7)->GetNotes(), "by the door");
    EXPECT_EQ(read.network.FindUnit(3, 12)->GetMainType(), UNITTYPE_QVRS);
    EXPECT_EQ(test::encodeProject(read), bytes);
}

// LoadGroup takes "LINE" and "line" together, and the read-back keeps three groups (0, 1, 2).
// Group 0 holds only unit 9 and gains no unit 0, while emptied group 2 regains unit 0.
TEST(ProjectFileRoundTrip, NetworkIsLoadedAsStored)
{
    ProjectFileContents written;
    // Duplicate names are a rule of the editing dialogs, not of the file.
    written.network.LoadGroup(CGroup(1, "LINE", ""));
    written.network.LoadGroup(CGroup(2, "line", ""));
    // Group 0 without any unit stays so; another group without unit 0 gets it back.
    written.network.DeleteAllUnits(0);
    written.network.AddUnit(CUnit(0, 9));
    written.network.DeleteAllUnits(2);
    ProjectFileContents read;
    ASSERT_TRUE(ProjectFileReader().decode(test::encodeProject(written), read).ok);
    ASSERT_EQ(read.network.GetGroups().size(), 3u);
    EXPECT_EQ(read.network.FindGroup(2)->GetGroupName(), "line");
    EXPECT_EQ(read.network.FindGroup(0)->GetUnits().GetCount(), 1u);
    EXPECT_NE(read.network.FindUnit(0, 9), nullptr);
    EXPECT_NE(read.network.FindUnit(2, 0), nullptr);
}

// With the header's master set to QVRA, message 40's alarm-relay and log flags and the default
// frame rows all read back as off for QVRA.
TEST(ProjectFileRoundTrip, MasterRulesOfTheFilesMasterApplyOnReading)
{
    ProjectFileContents written = test::richProject();
    written.header.SetMasterModel(UNITTYPE_QVRA, 0);
    ProjectFileContents read;
    ASSERT_TRUE(ProjectFileReader().decode(test::encodeProject(written), read).ok);
    CMessage* printed = read.messages.FindByNumber(40);
    ASSERT_NE(printed, nullptr);
    EXPECT_FALSE(printed->GetAttributes().GetEnergizeAlarmRelay(UNITTYPE_QVRA));
    EXPECT_FALSE(printed->GetAttributes().GetLogMessage(UNITTYPE_QVRA));
    EXPECT_FALSE(read.defaultAttributes.GetFrameRowsEnabled(UNITTYPE_QVRA));
}

// The new project's three-byte description section is swapped for one holding 253 'x' characters,
// with length byte 255 and a trailing zero. Decoding succeeds and keeps only the first 240
// characters.
TEST(ProjectFileRoundTrip, LongDescriptionFromElsewhereIsCutToWhatTheNotesHold)
{
    auto bytes = test::encodeProject(ProjectFileContents {});
    const size_t at = test::sectionOffsets(bytes).start[1];
    std::vector<uint8_t> description = {0x02, 253 + 2};
    description.resize(2 + 253, 'x');
    description.push_back(0);
    bytes.erase(
        bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 3));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), description.begin(), description.end());
    ProjectFileContents read;
    ASSERT_TRUE(ProjectFileReader().decode(bytes, read).ok);
    EXPECT_EQ(read.header.GetDescription(), std::string(240, 'x'));
}

// 200 chain entries make 400 body bytes, more than the message's length byte can state, so
// encoding fails. It gives the generic save error, and detail() names message 8.
TEST(ProjectFileWrite, ImageTooLongForItsLengthByteFailsTheSave)
{
    ProjectFileContents project;
    CMessage chained;
    chained.SetNumber(8);
    chained.GetAttributes().SetChained(true);
    chained.SetChainList(std::vector<uint16_t>(200, 1)); // 400 body bytes
    project.messages.Add(chained);
    ProjectFileWriter writer;
    std::vector<uint8_t> out;
    EXPECT_FALSE(writer.encode(project.view(), out));
    EXPECT_EQ(writer.lastError(), "Error : Error in Saving file");
    EXPECT_EQ(writer.detail(), "Message 8 is longer than the file can hold.");
}

} // namespace
