// The project as JSON: a rich project survives the round trip, and what the file cannot hold
// is refused with the field named.
#include "interchange/ProjectJson.h"
#include "document/ProjectFileReader.h"
#include "tests/projectfile/ProjectFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

using namespace qvr;
using nlohmann::json;

// The JSON of the rich project must read back into contents that encode to the same file bytes and
// write the same JSON text.
TEST(ProjectJson, RichProjectRoundTripsToTheSameFile)
{
    const ProjectFileContents rich = test::richProject();
    const std::string text = projectToJson(rich.view());
    ProjectFileContents read;
    const auto result = projectFromJson(text, read);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(test::encodeProject(read), test::encodeProject(rich));
    EXPECT_EQ(projectToJson(read.view()), text);
}

TEST(ProjectJson, DocumentCarriesEveryFormOfAMessage)
{
    const json doc = json::parse(projectToJson(test::richProject().view()));
    EXPECT_EQ(doc["format"], "qvrpro-project");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["header"]["description"], "Press shop \u00B0 line 3");
    // System attributes are one hex string: 64 bytes give 128 digits.
    EXPECT_EQ(doc["system_attributes"].get<std::string>().size(), 128u);
    const json& slave = doc["messages"].back();
    EXPECT_EQ(slave["number"], 65534);
    EXPECT_EQ(slave["text_hex"], "534C41564520E9FF");
    EXPECT_EQ(slave["plain"], "SLAVE i"); // 0xE9 in a stored text is a blinking 'i'

    EXPECT_EQ(slave["attributes"]["target_unit"], 12);
    EXPECT_EQ(slave["attributes"]["frame_rows"], true);
    // Index 3 holds message 300 although it was added third, because the list is kept in number
    // order: 1, 2, 40, 300, 65534.
    const json& chained = doc["messages"][3];
    EXPECT_EQ(chained["chain"], json::array({1, 2, 65534}));
    EXPECT_EQ(chained["image"], "088001000200FEFF");
    EXPECT_EQ(doc["network"][1]["units"][1]["name"], "LINE A 12");
    EXPECT_EQ(doc["time_of_day"]["entries"][0]["end_minute"], 30);
}

// The writer keeps the text of the options sets it has met; each message must still carry its
// own set, whether it was met just before, long before, or pushed out by many others.
TEST(ProjectJson, EachMessageKeepsItsOwnOptionsAmongManySets)
{
    ProjectFileContents project;
    for (uint16_t n = 0; n < 120; ++n) {
        CMessage m;
        m.SetNumber(n);
        m.SetText("M\xFF");
        // The first 60 messages cycle through sets 0 to 2, then (n * 7) % 40 spreads over 40 sets;
        // n = 60 gives 20 and n = 61 gives 27. Each set is distinct: the rate encodes set % 10,
        // and center, blink and clear-display encode which block of ten it is in.
        const uint16_t set = n < 60 ? n % 3 : (n * 7) % 40; // a few sets, then more than are kept
        m.GetAttributes().SetScrollRate(static_cast<uint16_t>(set % 10 + 1));
        m.GetAttributes().SetCenter(set >= 10);
        m.GetAttributes().SetBlink(set >= 20);
        m.GetAttributes().SetClearDisplay(set < 30);
        project.messages.Add(m);
    }
    const std::string text = projectToJson(project.view());
    ProjectFileContents read;
    ASSERT_TRUE(projectFromJson(text, read).ok);
    std::vector<CMessageAttributes> written, back;
    for (const CMessage& m : project.messages.Messages())
        written.push_back(m.GetAttributes());
    for (const CMessage& m : read.messages.Messages())
        back.push_back(m.GetAttributes());
    // The whole attribute list is compared in order, so an options set taken from the wrong
    // message shows up here.
    EXPECT_TRUE(written == back);
    EXPECT_EQ(projectToJson(read.view()), text);
}

TEST(ProjectJson, MissingKeysTakeTheirDefaults)
{
    ProjectFileContents read;
    // An empty object gives contents whose file is the same as a default-constructed project's.
    ASSERT_TRUE(projectFromJson("{}", read).ok);
    EXPECT_EQ(test::encodeProject(read), test::encodeProject(ProjectFileContents {}));
    // "<EOL>" becomes 0xFF and a final 0xFF is added, so "HI<EOL>THERE" is stored as HI, 0xFF,
    // THERE, 0xFF. Clear display defaults to true.
    ASSERT_TRUE(projectFromJson(R"({"messages": [{"number": 5, "text": "HI<EOL>THERE"}]})", read).ok);
    EXPECT_EQ(read.messages.GetAt(0)->GetText(), "HI\xFFTHERE\xFF");
    EXPECT_TRUE(read.messages.GetAt(0)->GetAttributes().GetClearDisplay());
}

TEST(ProjectJson, TextHexWinsAndVersionIsTheProgramsOwn)
{
    ProjectFileContents read;
    // text_hex is used over text, while plain and image are ignored, even the non-hex "zz". The
    // header version is ignored too, leaving the header equal to the default one.
    ASSERT_TRUE(projectFromJson(
        R"({"header": {"version": [9, 9, 9]}, "messages": [{"number": 1, "text": "A", "text_hex": "42ff", "plain": "x", "image": "zz"}]})",
        read)
                    .ok);
    EXPECT_EQ(read.messages.GetAt(0)->GetText(), "B\xFF");
    EXPECT_EQ(read.header, ProjectFileContents {}.header);
}

TEST(ProjectJson, GroupsAreTakenAsStored)
{
    ProjectFileContents read;
    // Names keep their case, so "A" and "a" stay distinct. The reader adds unit 0 to a group that
    // lacks it, and adds group 0 as "DEFAULT GROUP" when the document has none.
    ASSERT_TRUE(projectFromJson(R"({"network": [{"number": 4, "name": "A", "units": [{"number": 9}]},
        {"number": 5, "name": "a"}]})",
        read)
                    .ok);
    EXPECT_EQ(read.network.FindGroup(5)->GetGroupName(), "a");
    EXPECT_NE(read.network.FindUnit(4, 0), nullptr); // unit 0 added
    EXPECT_NE(read.network.FindUnit(4, 9), nullptr);
    EXPECT_EQ(read.network.FindGroup(0)->GetGroupName(), "DEFAULT GROUP");
}

// The name becomes the suffix of the test name. The error must match exactly, including the path
// to the field.
struct RefusalCase {
    const char* name;
    std::string document;
    std::string error;
};

class ProjectJsonRefusals : public testing::TestWithParam<RefusalCase> { };

TEST_P(ProjectJsonRefusals, NameTheField)
{
    ProjectFileContents read;
    const auto result = projectFromJson(GetParam().document, read);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, GetParam().error);
}

// Builds message 3, chained to message 1 count times. The image takes two bytes per link plus two
// more, so 127 links give 256 bytes, one over the limit.
std::string chainOf(int count)
{
    std::string numbers;
    for (int i = 0; i < count; ++i)
        numbers += (i ? ",1" : "1");
    return R"({"messages": [{"number": 3, "attributes": {"chained": true}, "chain": [)" + numbers + "]}]}";
}

// Builds count empty entries. Seventeen is one more than the 16 allowed.
std::string todEntries(int count)
{
    std::string entries;
    for (int i = 0; i < count; ++i)
        entries += i ? ",{}" : "{}";
    return R"({"time_of_day": {"entries": [)" + entries + "]}}";
}

// Columns count characters, not bytes. In ColumnCountsCharacters the two UTF-8 é characters are
// two columns, which puts x at 33 rather than 35. In SyntaxErrorPlace, column 18 is the second
// comma. HugeNumber reports the value capped at the largest signed 64-bit number.
// ImageBeforeHeader shows that a header key placed after the messages does not change the image
// error. RootNotObject has an empty path, so its message starts with ": ".
INSTANTIATE_TEST_SUITE_P(Fields, ProjectJsonRefusals,
    testing::Values(
        RefusalCase {"NotJson", "{",
            "the text is not a JSON document: line 1, column 2: missing a name for object member"},
        RefusalCase {"Description241", R"({"header": {"description": ")" + std::string(241, 'd') + "\"}}",
            "header.description: longer than 240 characters"},
        RefusalCase {
            "SeventeenEntries", todEntries(17), "time_of_day.entries: more than 16 time-of-day entries"},
        RefusalCase {
            "ImageOver255", chainOf(127), "messages[0]: its message image of 256 bytes is over 255 bytes"},
        RefusalCase {"MessageNumber", R"({"messages": [{"number": 65535}]})",
            "messages[0].number: 65535 is out of range (0 to 65534)"},
        RefusalCase {"RepeatedNumber", R"({"messages": [{"number": 4}, {"number": 4}]})",
            "messages[1].number: message 4 appears twice"},
        RefusalCase {"TargetGroup", R"({"default_attributes": {"target_group": 16}})",
            "default_attributes.target_group: 16 is out of range (0 to 15)"},
        RefusalCase {"UnitNumber", R"({"network": [{"number": 1, "units": [{"number": 4096}]}]})",
            "network[0].units[0].number: 4096 is out of range (0 to 4095)"},
        RefusalCase {"SubTypeByte", R"({"header": {"master_sub": 256}})",
            "header.master_sub: 256 is out of range (0 to 255)"},
        RefusalCase {"WrongType", R"({"time_of_day": {"default_enabled": 1}})",
            "time_of_day.default_enabled: expected true or false"},
        RefusalCase {"NotLatin1", R"({"network": [{"number": 1, "name": "\u20AC"}]})",
            "network[0].name: holds characters that are not Latin-1"},
        RefusalCase {"ZeroInName", R"({"network": [{"number": 1, "notes": "a\u0000b"}]})",
            "network[0].notes: holds a zero byte, which the project file cannot store"},
        RefusalCase {"ShortBlock", R"({"system_attributes": "0505"})",
            "system_attributes: expected 64 bytes (128 hexadecimal digits)"},
        RefusalCase {"BadHex", R"({"messages": [{"number": 1, "text_hex": "4G"}]})",
            "messages[0].text_hex: expected hexadecimal digits, two per byte"},
        RefusalCase {"Format", R"({"format": "other"})", "format: expected \"qvrpro-project\""},
        RefusalCase {"SyntaxErrorPlace", "{\n  \"messages\": [\n    {\"number\": 1,, }\n  ]\n}",
            "the text is not a JSON document: line 3, column 18: missing a name for object member"},
        RefusalCase {"ColumnCountsCharacters", "{\"header\": {\"description\": \"\xC3\xA9\xC3\xA9\" x}}",
            "the text is not a JSON document: line 1, column 33: missing a comma or '}' after an object "
            "member"},
        RefusalCase {"TrailingText", "{} {}",
            "the text is not a JSON document: line 1, column 4: the document root must not be followed by "
            "other values"},
        RefusalCase {"RootNotObject", "[]", ": expected an object"},
        RefusalCase {"UnknownTopKey", R"({"mesages": []})", "mesages: unknown key"},
        RefusalCase {"UnknownMessageKey", R"({"messages": [{"number": 1}, {"number": 2, "txt": "A"}]})",
            "messages[1].txt: unknown key"},
        RefusalCase {"UnknownAttributeKey",
            R"({"messages": [{"number": 0}, {"number": 1}, {"number": 2}, {"number": 3, "attributes": {"blinking": true}}]})",
            "messages[3].attributes.blinking: unknown key"},
        RefusalCase {"UnknownUnitKey", R"({"network": [{"number": 1, "units": [{"number": 2, "typ": 3}]}]})",
            "network[0].units[0].typ: unknown key"},
        RefusalCase {"UnknownTodKey", R"({"time_of_day": {"entries": [{"start": 1}]}})",
            "time_of_day.entries[0].start: unknown key"},
        RefusalCase {"RepeatedKey", R"({"header": {"master_unit": 1, "master_unit": 2}})",
            "header.master_unit: the key appears twice"},
        RefusalCase {"UnknownMaster", R"({"header": {"master_main": 99}})",
            "header.master_main: 99 is not a master model of the catalogue (see qvrctl catalog)"},
        RefusalCase {"SlaveOnlyMaster", R"({"header": {"master_main": 26}})",
            "header.master_main: 26 is not a master model of the catalogue (see qvrctl catalog)"},
        RefusalCase {"AttributesNotObject", R"({"messages": [{"attributes": 5}]})",
            "messages[0].attributes: expected an object"},
        RefusalCase {"MessagesNotArray", R"({"messages": {}})", "messages: expected an array"},
        RefusalCase {"MessageNotObject", R"({"messages": [1]})", "messages[0]: expected an object"},
        RefusalCase {"ChainElement", R"({"messages": [{"chain": [1, -1]}]})",
            "messages[0].chain[1]: expected a message number (0 to 65535)"},
        RefusalCase {"FiveDatasetKeys",
            R"({"default_attributes": {"dataset_keys_disabled": [true, true, true, true, true]}})",
            "default_attributes.dataset_keys_disabled: expected at most 4 values"},
        RefusalCase {
            "RealNumber", R"({"messages": [{"number": 1.0}]})", "messages[0].number: expected an integer"},
        RefusalCase {"HugeNumber", R"({"messages": [{"number": 18446744073709551615}]})",
            "messages[0].number: 9223372036854775807 is out of range (0 to 65534)"},
        RefusalCase {"ImageBeforeHeader",
            chainOf(127).insert(chainOf(127).size() - 1, R"(, "header": {"master_main": 2})"),
            "messages[0]: its message image of 256 bytes is over 255 bytes"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

// Type bytes of 0x80 and more read back as the values written (not sign-extended), so a file
// that to-json shows goes through from-json to the same bytes.
TEST(ProjectJson, TypeBytesFromTheFileComeBackThroughJson)
{
    // Bytes 0x80 and 0xFF would turn negative if sign-extended. The cases check that they come
    // through the file and the JSON as the same unsigned values.
    struct Case {
        uint8_t main;
        uint8_t sub;
    };
    for (const Case c : {Case {26, 5}, Case {0x7F, 0x7F}, Case {0x80, 0x80}, Case {0xFF, 0xFF}}) {
        SCOPED_TRACE(testing::Message() << "main " << int(c.main) << " sub " << int(c.sub));
        // from-json takes only masters of the catalogue: the sub type byte goes with a known one.
        ProjectFileContents written;
        written.header.SetMasterModel(written.header.GetMasterMainType(), c.sub);
        CUnit unit(0, 7);
        unit.SetType(static_cast<ENUM_UNITTYPE_MAIN>(c.main), c.sub);
        ASSERT_TRUE(written.network.AddUnit(unit));
        const std::vector<uint8_t> bytes = test::encodeProject(written);

        ProjectFileContents read;
        ASSERT_TRUE(ProjectFileReader().decode(bytes, read).ok);
        EXPECT_EQ(read.header.GetMasterSubType(), c.sub);
        const json doc = json::parse(projectToJson(read.view()));
        EXPECT_EQ(doc["network"][0]["units"][1]["main"], c.main);
        EXPECT_EQ(doc["network"][0]["units"][1]["sub"], c.sub);

        ProjectFileContents back;
        const auto result = projectFromJson(doc.dump(), back);
        ASSERT_TRUE(result.ok) << result.error;
        // The JSON reader sets the program's own version rather than the document's. The decoded
        // file's version is put back so that only the type bytes decide whether the images match.
        back.header.SetVersion(
            read.header.GetVersionMajor(), read.header.GetVersionMinor(), read.header.GetVersionRevision());
        EXPECT_EQ(test::encodeProject(back), bytes);
    }
}

// Values the file would keep differently are named with what was given and what was kept. A frame
// with upper_row over lower_row is kept as given, and the warning says so.
TEST(ProjectJsonWarnings, ValuesTheFileKeepsOtherwiseAreNamed)
{
    ProjectFileContents read;
    const auto result = projectFromJson(R"({"header": {"master_main": 2},
        "default_attributes": {"upper_row": 6, "lower_row": 2},
        "messages": [{"number": 7, "text": "A", "attributes": {"scrolling": true, "scroll_left": false,
            "top_line": 4, "bottom_line": 1}},
          {"number": 8, "text": "B", "attributes": {"display_on_slaves": true, "frame_rows": true,
            "upper_row": 8, "lower_row": 1}}]})",
        read);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.warnings,
        (std::vector<std::string> {"default_attributes.upper_row: 6 given, 1 kept",
            "default_attributes.lower_row: 2 given, 4 kept",
            "messages[0].attributes.top_line: 4 given, 1 kept",
            "messages[1].attributes.upper_row: 8 is greater than lower_row 1, kept as given"}));
    EXPECT_EQ(result.moreWarnings, 0u);
}

// Only the first 100 warnings are listed. moreWarnings counts the other 50 of the 150.
TEST(ProjectJsonWarnings, ModelRulesAndTheFirstHundredOnly)
{
    // A QVRA master has no alarm relay: each of 150 messages asking for one is told.
    std::string document = R"({"header": {"master_main": 0}, "messages": [)";
    for (int n = 0; n < 150; ++n)
        document += (n ? "," : "") + std::string(R"({"number": )") + std::to_string(n)
            + R"(, "attributes": {"energize_alarm_relay": true}})";
    ProjectFileContents read;
    const auto result = projectFromJson(document + "]}", read);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.warnings.size(), 100u);
    EXPECT_EQ(result.warnings[99], "messages[99].attributes.energize_alarm_relay: true given, false kept");
    EXPECT_EQ(result.moreWarnings, 50u);
}

TEST(ProjectJsonWarnings, WhatAFileHoldsReadsBackWithoutWarnings)
{
    ProjectFileContents fromFile;
    // A decoded file already keeps every rule, so its JSON must read back with no warnings at all.
    ASSERT_TRUE(ProjectFileReader(nullptr).decode(test::encodeProject(test::richProject()), fromFile).ok);
    ProjectFileContents read;
    const auto result = projectFromJson(projectToJson(fromFile.view()), read);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.warnings, std::vector<std::string> {});
}

// A file that can be read again is read again up to the error to place it; a pipe cannot, and
// has its lines counted as it is read. Both past the first buffers of the stream.
TEST(ProjectJsonFile, ReadsFromFilesAndPipesAndPlacesSyntaxErrorsPastTheFirstBuffers)
{
    constexpr int kMessages = 20000; // about 800 KB
    std::string document = "{\"messages\": [\n";
    for (int n = 0; n < kMessages; ++n)
        document += "  {\"number\": " + std::to_string(n) + ", \"text\": \"MESSAGE\"},\n";
    const std::string good = document + "  {\"number\": " + std::to_string(kMessages) + "}\n]}\n";
    const std::string bad = document + "  {\"number\": 5000 \"text\": \"\"}\n]}\n";
    const std::string badPlace = "the text is not a JSON document: line " + std::to_string(kMessages + 2)
        + ", column 19: missing a comma or '}' after an object member";
    for (const bool pipe : {false, true}) {
        for (const auto& [text, ok] : {std::pair {good, true}, std::pair {bad, false}}) {
            SCOPED_TRACE(testing::Message() << (pipe ? "pipe" : "file") << (ok ? " good" : " bad"));
            std::FILE* file = nullptr;
            std::thread writer;
            if (pipe) {
                int ends[2];
                ASSERT_EQ(::pipe(ends), 0);
                file = ::fdopen(ends[0], "rb");
                // A pipe holds far less than 800 KB, so a separate thread writes while the reader
                // reads. Closing the write end gives the reader end of file.
                writer = std::thread([fd = ends[1], &text] {
                    for (size_t at = 0; at < text.size();) {
                        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
                        if (n <= 0)
                            break;
                        at += static_cast<size_t>(n);
                    }
                    ::close(fd);
                });
            } else {
                // The temporary file is rewound so the reader starts at the beginning, and it can
                // be read again to place the error.
                file = std::tmpfile();
                std::fwrite(text.data(), 1, text.size(), file);
                std::rewind(file);
            }
            ASSERT_NE(file, nullptr);
            ProjectFileContents read;
            const auto result = projectFromJsonFile(file, read);
            // The writer thread is joined before the stream is closed, so the read end stays open
            // while it writes.
            if (writer.joinable())
                writer.join();
            std::fclose(file);
            EXPECT_EQ(result.ok, ok) << result.error;
            if (ok)
                EXPECT_EQ(read.messages.GetCount(), size_t(kMessages) + 1);
            else
                EXPECT_EQ(result.error, badPlace);
        }
    }
}

// The images the reader built are taken by the writer only where they belong to the message at
// that place of the list: a document in another order than the list still gives the right file.
TEST(ProjectJsonFile, ImagesBuiltWhileReadingAreWrittenOnlyToTheirOwnMessages)
{
    // Reversing the messages in the document must still give exactly the rich project's bytes. The
    // list ends up in number order, and each image built while reading is used only for the
    // message it was built for.
    const std::string inOrder = projectToJson(test::richProject().view());
    json reversed = json::parse(inOrder);
    std::reverse(reversed["messages"].begin(), reversed["messages"].end());
    for (const std::string& text : {inOrder, reversed.dump()}) {
        ProjectFileContents read;
        BuiltMessageImages images;
        const auto result = projectFromJson(text, read, &images);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(images.size(), read.messages.GetCount());
        ProjectFileWriter writer;
        writer.setSaveTime(test::kFixedSaveTime);
        writer.useBuiltImages(&images);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.encode(read.view(), bytes));
        EXPECT_EQ(bytes, test::encodeProject(test::richProject()));
    }
}
