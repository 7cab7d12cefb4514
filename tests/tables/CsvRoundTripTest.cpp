/*
 * Tests exporting message and network tables to CSV and importing them back. For each master unit
 * type, a rich project is exported, imported into a fresh project with the same master model, and
 * every message and the network are compared. Other tests check the exact exported text:
 * byte-order mark, quoting, CRLF, and chain lists. They also check the empty-project export, the
 * blinking-character warning, and the unwritable-file and cancel paths.
 */
#include "document/MessagePaste.h"
#include "interchange/CsvFlows.h"
#include "interchange/TableTexts.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>

using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

// Imports the network file, then the message file, and pastes the messages at their numbers.
void importBoth(CQVRProApp& app, const std::filesystem::path& network, const std::filesystem::path& messages,
    ScriptedPrompt& prompt)
{
    NullProgressSink progress;
    // The network goes in first, then the messages. Imported messages land in the import buffer,
    // and pasting them with Overwrite places them at their own numbers.
    const TableImportResult net
        = importTableCsv(app, TableKind::Network, [&] { return network; }, {prompt, progress});
    ASSERT_EQ(net.outcome, TableOutcome::Done);
    EXPECT_TRUE(net.report.rejected().empty()) << net.report.text();
    const TableImportResult msg
        = importTableCsv(app, TableKind::Messages, [&] { return messages; }, {prompt, progress});
    ASSERT_EQ(msg.outcome, TableOutcome::Done);
    EXPECT_TRUE(msg.report.empty()) << msg.report.text();
    EXPECT_TRUE(pasteMessages(app, {std::nullopt, PasteOverwrite::Overwrite}, prompt).done);
}

// Parameterised by the master unit type handed to fillRichProject and SetMasterModel.
class CsvRoundTrip : public testing::TestWithParam<ENUM_UNITTYPE_MAIN> { };

} // namespace

TEST_P(CsvRoundTrip, ExportThenImportGivesBackEveryMessageAndUnit)
{
    const auto dir = test::scratchDir("csv-roundtrip");
    CQVRProApp source;
    test::fillRichProject(source, GetParam());
    ScriptedPrompt prompt;
    NullProgressSink progress;
    for (const auto& [kind, name] :
        {std::pair {TableKind::Messages, "m.csv"}, std::pair {TableKind::Network, "n.csv"}}) {
        const auto path = dir / name;
        ASSERT_EQ(exportTableCsv(source, kind, [&] { return path; }, {prompt, progress}), TableOutcome::Done);
    }
    // The counts 7 and 5 are what fillRichProject put into the source project.
    EXPECT_EQ(
        prompt.texts("info")[0], "Successfully exported 7 Message(s) to " + (dir / "m.csv").string() + ".");
    EXPECT_EQ(
        prompt.texts("info")[1], "Successfully exported 5 Network(s) to " + (dir / "n.csv").string() + ".");

    CQVRProApp imported;
    // The fresh project gets the source's master model before the import.
    imported.GetHeader().SetMasterModel(GetParam(), 0);
    importBoth(imported, dir / "n.csv", dir / "m.csv", prompt);
    EXPECT_EQ(imported.GetNetwork(), source.GetNetwork());
    ASSERT_EQ(imported.GetMessages().GetCount(), source.GetMessages().GetCount());
    for (const CMessage& original : source.GetMessages().Messages()) {
        CMessage* copy = imported.GetMessages().FindByNumber(original.GetNumber());
        ASSERT_NE(copy, nullptr) << original.GetNumber();
        // The master's rules are applied to each copy before comparing; equality then shows that
        // export, import and these rules give back the original.
        copy->GetAttributes().ApplyMasterRules(GetParam());
        EXPECT_EQ(*copy, original) << "message " << original.GetNumber();
    }
}

INSTANTIATE_TEST_SUITE_P(Masters, CsvRoundTrip, testing::Values(UNITTYPE_QVRD, UNITTYPE_QVRF, UNITTYPE_QVRA));

TEST(CsvExport, WritesQuotedUtf8RowsWithCrLf)
{
    CQVRProApp app;
    test::fillRichProject(app, UNITTYPE_QVRF);
    const std::string messages = tableCsv(app, TableKind::Messages);
    // Export starts with the UTF-8 byte-order mark, then the header, with commas as delimiters.
    ASSERT_TRUE(messages.starts_with("\xEF\xBB\xBFMESSAGE NUMBER,MESSAGE,DISPLAYONMASTER,"));
    EXPECT_NE(messages.find(",DATASET4,QVRF_FRAME,FUNCTIONAL_COMMAND\r\n"), std::string::npos);
    // A field holding a comma and quotes is quoted whole, with each inner quote doubled.
    EXPECT_NE(messages.find(
                  "\r\n0,\"PLAIN, WITH A COMMA AND \"\"QUOTES\"\"\",YES,NO,,,1,4,YES,NO,NO,NO,1,1,NO,1,NO,1,"
                  "NO,NO,NO,NO,NO,NO,NO,NO,NO,NO,NO,NO,NO,0\r\n"),
        std::string::npos);
    // Scrolling left: SCROLL_UPWARDS NO, SCROLL_LEFT YES; the chain list in quotes.
    EXPECT_NE(
        messages.find("\r\n3,SCROLLS LEFT,YES,NO,,,1,4,YES,NO,YES,NO,1,1,YES,4,NO,100,"), std::string::npos);
    // The chain list "0,1,501," holds commas, so it is quoted, trailing comma included.
    EXPECT_NE(messages.find("\r\n65534,\"0,1,501,\",YES,NO,"), std::string::npos);
    EXPECT_NE(messages.find(
                  "\r\n500,^[C1TO PRESS 7,NO,YES,\"LINE \"\"A\"\", WEST\",\"PRESS 7, BAY \xC3\x89\",2,8,"),
        std::string::npos);

    const std::string network = tableCsv(app, TableKind::Network);
    // A note with a newline is quoted, and the unit type is written by its name.
    EXPECT_NE(
        network.find(
            "\r\n3,\"LINE \"\"A\"\", WEST\",\"Presses, welders\nand the paint shop\",7,"
            "\"PRESS 7, BAY \xC3\x89\",Generic QVR (Tricolor) Slave,\"Above the \"\"big\"\" press\"\r\n"),
        std::string::npos)
        << network;
}

TEST(CsvExport, EmptyProjectGivesTheColumnNamesAndSaysSoAndBlinkingIsNamed)
{
    const auto dir = test::scratchDir("csv-export-empty");
    CQVRProApp app;
    ScriptedPrompt prompt;
    NullProgressSink progress;
    ASSERT_EQ(exportTableCsv(app, TableKind::Messages, [&] { return dir / "e.csv"; }, {prompt, progress}),
        TableOutcome::Done);
    // An empty project's export is the byte-order mark and the header line only.
    EXPECT_EQ(test::readText(dir / "e.csv"), "\xEF\xBB\xBF" + test::messageHeader());
    EXPECT_EQ(prompt.texts(),
        std::vector<std::string> {"Successfully exported 0 Message(s) to " + (dir / "e.csv").string() + "."});

    CMessage blinking;
    blinking.SetNumber(9);
    blinking.SetText("A\xC2\xFF"); // 'B' with the blink bit
    app.GetMessages().Add(blinking);
    // Cleared so that the warning count below covers only the second export.
    prompt.events.clear();
    ASSERT_EQ(exportTableCsv(app, TableKind::Messages, [&] { return dir / "b.csv"; }, {prompt, progress}),
        TableOutcome::Done);
    ASSERT_EQ(prompt.texts("warn").size(), 1u);
    EXPECT_EQ(prompt.texts("warn")[0],
        "1 message(s) have blinking characters, which the table cannot carry; they are exported without "
        "blinking: #9");
}

TEST(CsvExport, UnwritableFileIsReportedAndCancelWritesNothing)
{
    const auto dir = test::scratchDir("csv-export-fail");
    CQVRProApp app;
    ScriptedPrompt prompt;
    NullProgressSink progress;
    // The parent folder does not exist, so opening the file fails and the export reports Failed.
    const auto missing = dir / "no-such-folder" / "m.csv";
    EXPECT_EQ(exportTableCsv(app, TableKind::Network, [&] { return missing; }, {prompt, progress}),
        TableOutcome::Failed);
    ASSERT_EQ(prompt.texts("error").size(), 1u);
    EXPECT_TRUE(prompt.texts("error")[0].starts_with("Unable to Open " + missing.string()));
    // A path provider that gives no path ends the export as Cancelled.
    EXPECT_EQ(exportTableCsv(app, TableKind::Network, [] { return std::nullopt; }, {prompt, progress}),
        TableOutcome::Cancelled);
}
