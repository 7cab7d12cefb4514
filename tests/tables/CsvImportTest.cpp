/*
 * Tests importing message and network tables from CSV files into a project. Each test writes bytes
 * to a scratch file and runs importTableCsv through importFile, with a ScriptedPrompt as the user.
 * It then checks the accepted count, the report's rejected and warned rows, the prompt texts and
 * the project. Cases cover the old unquoted form, semicolon and tab files in Windows-1252,
 * refusals and cancel that leave the network unchanged, reimport of the rejected-rows file, and
 * message texts the panel cannot show.
 */
#include "document/QVRProApp.h"
#include "interchange/CsvFlows.h"
#include "interchange/TableColumns.h"
#include "interchange/TableTexts.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>

using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

// scratchDir empties "csv-import" on every call, so each import reads a fresh in.csv. Without a
// sink, a local NullProgressSink is passed, which lives until the import returns.
TableImportResult importFile(CQVRProApp& app, TableKind kind, const std::string& bytes,
    ScriptedPrompt& prompt, IProgressSink* progress = nullptr)
{
    const auto path = test::scratchDir("csv-import") / "in.csv";
    test::writeText(path, bytes);
    NullProgressSink none;
    return importTableCsv(app, kind, [path] { return path; }, {prompt, progress ? *progress : none});
}

// Asks to cancel at every check, so an import given this sink stops.
class CancellingSink : public IProgressSink {
public:
    void setRange(int, int) override { }
    void setValue(int) override { }
    void setText(const std::string&) override { }
    bool cancelRequested() override { return true; }
};

} // namespace

TEST(CsvImport, OldUnquotedFormKeepsChainedListsAndThirtyColumns)
{
    // The old form: no quotes, no byte-order mark, thirty columns; a chained message's list
    // holds the delimiter and spreads over several cells.
    std::string header = test::messageHeader();
    // Cuts the header at QVRF_FRAME, dropping that column and the ones after it, as the old form
    // lacks them.
    header = header.substr(0, header.find(",QVRF_FRAME,")) + "\r\n";
    // Unquoted, the chain list "12,15," spreads over three cells ("12", "15", ""), so this row has
    // more cells than the header. The import must still give list {12, 15}.
    const std::string chained
        = "7,12,15,,YES,NO,,,1,4,YES,NO,NO,NO,1,1,NO,1,NO,1,YES,YES,NO,NO,NO,NO,NO,NO,NO,"
          "NO,NO,NO\r\n";
    // Ends in LF while the other lines end in CRLF, so mixed line ends are read too.
    const std::string plain
        = "8,HELLO,YES,NO,,,1,4,NO,NO,NO,NO,1,1,NO,1,NO,1,NO,NO,NO,NO,NO,NO,NO,NO,NO,NO,NO,NO\n";
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importFile(app, TableKind::Messages, header + chained + plain, prompt);
    EXPECT_EQ(result.accepted, 2u);
    EXPECT_TRUE(result.report.empty()) << result.report.text();
    const CMessage& list = *app.GetImportBuffer().PeekByNumber(7);
    EXPECT_TRUE(list.GetAttributes().GetChained());
    EXPECT_TRUE(list.GetAttributes().GetChainRepeat());
    EXPECT_EQ(list.GetChainList(), (std::vector<uint16_t> {12, 15}));
    EXPECT_FALSE(app.GetImportBuffer().PeekByNumber(8)->GetAttributes().GetClearDisplay());
    EXPECT_EQ(prompt.texts("info"),
        std::vector<std::string> {"Successfully imported 2 Message(s) from file : "
            + (test::scratchDir("csv-import") / "in.csv").string() + "."});
}

TEST(CsvImport, SemicolonAndTabFilesInWindows1252Import)
{
    // Each pass joins the column names with the delimiter and turns the last delimiter into the
    // newline.
    for (const char delimiter : {';', '\t'}) {
        std::string text;
        for (const std::string& name : tableColumnNames(TableKind::Network))
            text += name + delimiter;
        text.back() = '\n';
        const std::string d(1, delimiter);
        // 0xC9 alone is not UTF-8, so the whole file is decoded as Windows-1252. É stays the byte
        // 0xC9 in the project, and 0x80 (the euro) becomes '?' with the one warning checked below.
        // The comma in the notes is no delimiter here.
        text += "2" + d + "EXP\xC9" + "DITION" + d + "notes, with comma" + d + "3" + d + "QUAI" + d
            + GENERIC_SLAVE_SUB_NAME + d + "\x80 5\r\n";
        CQVRProApp app;
        ScriptedPrompt prompt;
        const TableImportResult result = importFile(app, TableKind::Network, text, prompt);
        EXPECT_EQ(result.accepted, 1u) << delimiter;
        ASSERT_NE(app.GetNetwork().FindGroup(2), nullptr);
        EXPECT_EQ(app.GetNetwork().FindGroup(2)->GetGroupName(),
            "EXP\xC9"
            "DITION");
        EXPECT_EQ(app.GetNetwork().FindGroup(2)->GetNotes(), "notes, with comma");
        // The euro sign has no Latin-1 byte: kept as '?' and said so.
        EXPECT_EQ(app.GetNetwork().FindUnit(2, 3)->GetNotes(), "? 5");
        EXPECT_EQ(result.report.warned().size(), 1u);
        // The only question is whether to overwrite the network; the script's default answers Yes.
        EXPECT_EQ(prompt.texts("yesno"), std::vector<std::string> {tabletext::kAskOverwriteNetwork});
    }
}

TEST(CsvImport, RefusalsAndCancelLeaveTheProjectAsItWas)
{
    CQVRProApp app;
    test::fillRichProject(app, UNITTYPE_QVRD);
    const CNetwork network = app.GetNetwork();
    ScriptedPrompt prompt;

    // The No answers the first question, so the import ends as Cancelled before the empty file is
    // reported.
    prompt.answers = {PromptAnswer::No};
    EXPECT_EQ(importFile(app, TableKind::Network, "", prompt).outcome, TableOutcome::Cancelled);
    EXPECT_TRUE(prompt.texts("error").empty());

    // With the script used up, the default Yes lets the import reach the file and fail on its
    // emptiness.
    EXPECT_EQ(importFile(app, TableKind::Network, "", prompt).outcome, TableOutcome::Failed);
    EXPECT_TRUE(prompt.texts("error").back().ends_with("in.csv: the file is empty."));

    // '|' is no delimiter the reader recognises, so the first row counts as one column and the
    // import fails.
    const std::string oneColumn = "GROUP NUMBER|GROUP NAME\n1|A\n";
    EXPECT_EQ(importFile(app, TableKind::Network, oneColumn, prompt).outcome, TableOutcome::Failed);
    EXPECT_NE(prompt.texts("error").back().find("its first row has 1 column(s)"), std::string::npos);

    CancellingSink cancel;
    // A BOM, the network header and 600 rows with quoted unit numbers. The cancelling sink must
    // stop the import, with the network equal to the copy taken before.
    std::string rows
        = "\xEF\xBB\xBFGROUP NUMBER,GROUP NAME,GROUP NOTES,UNIT NUMBER,UNIT NAME,UNIT TYPE,UNIT NOTES\n";
    for (int unit = 1; unit <= 600; ++unit)
        rows += "9,NEW,,\"" + std::to_string(unit) + "\",U,,\n";
    EXPECT_EQ(importFile(app, TableKind::Network, rows, prompt, &cancel).outcome, TableOutcome::Cancelled);
    EXPECT_EQ(app.GetNetwork(), network);

    NullProgressSink none;
    const auto missing = test::scratchDir("csv-import") / "missing.csv";
    // A path that does not exist fails with "Unable to Open" before anything is read.
    EXPECT_EQ(importTableCsv(app, TableKind::Messages, [&] { return missing; }, {prompt, none}).outcome,
        TableOutcome::Failed);
    EXPECT_TRUE(prompt.texts("error").back().starts_with("Unable to Open " + missing.string()));
}

TEST(CsvImport, RejectedRowsFileImportsOnceFixed)
{
    CQVRProApp app;
    ScriptedPrompt prompt;
    // 70000 is out of range, so only row 4 is accepted, and the error prompt shows exactly the
    // report's text.
    const std::string text = test::messageHeader()
        + test::messageLine({{kMsgNumber, "70000"}, {kMsgText, "A,B"}})
        + test::messageLine({{kMsgNumber, "4"}});
    const TableImportResult result = importFile(app, TableKind::Messages, text, prompt);
    ASSERT_EQ(result.report.rejected().size(), 1u);
    EXPECT_EQ(prompt.texts("error"), std::vector<std::string> {result.report.text()});

    // Rows come back with a REASON column appended and fields quoted again, as "A,B" shows.
    std::string rejected = result.report.rejectedRowsCsv();
    EXPECT_NE(rejected.find(",FUNCTIONAL_COMMAND,REASON\r\n70000,\"A,B\","), std::string::npos);
    EXPECT_TRUE(rejected.ends_with(",Message No #70000 is not valid\r\n")) << rejected;
    // Replacing "70000" (five characters) with "9" turns the row into a valid message 9, which
    // imports with an empty report.
    rejected.replace(rejected.find("70000,"), 5, "9");
    CQVRProApp again;
    const TableImportResult fixed = importFile(again, TableKind::Messages, rejected, prompt);
    EXPECT_EQ(fixed.accepted, 1u);
    EXPECT_TRUE(fixed.report.empty()) << fixed.report.text();
    EXPECT_EQ(again.GetImportBuffer().PeekByNumber(9)->GetText(), "A,B\xFF");
}

TEST(CsvImport, MessageTextsThePanelCannotShowRejectTheirRows)
{
    // 'É' is Latin-1 but would come back as a blinking 'I'; a '<' must open a known token; '€'
    // is no Latin-1 at all and comes in as '?' with a remark, as before.
    const std::string text = test::messageHeader()
        + test::messageLine({{kMsgNumber, "1"}, {kMsgText, "CAF\xC3\x89"}})
        + test::messageLine({{kMsgNumber, "2"}, {kMsgText, "A < B"}})
        + test::messageLine({{kMsgNumber, "3"}, {kMsgText, "<HH:MM:S>"}})
        + test::messageLine({{kMsgNumber, "4"}, {kMsgText, "5 \xE2\x82\xAC<EOL><HH:MM:SS>"}});
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importFile(app, TableKind::Messages, text, prompt);
    EXPECT_EQ(result.accepted, 1u);
    // Positions count characters from 1: É is the 4th of "CAFÉ", and '<' is the 3rd of "A < B".
    // "<HH:MM:S>" is no known token, so its '<' at 1 is reported. Row 5's euro only warns, so
    // message 4 is the one accepted.
    EXPECT_EQ(result.report.text(),
        "Error # 1: Message No #1, position 4: '\xC3\x89' (0xC9) is not a character the panel can show\n"
        "    (row 2, MESSAGE: \"CAF\xC3\x89\")\n"
        "Error # 2: Message No #2, position 3: '<' is not part of a known token\n"
        "    (row 3, MESSAGE: \"A < B\")\n"
        "Error # 3: Message No #3, position 1: '<' is not part of a known token\n"
        "    (row 4, MESSAGE: \"<HH:MM:S>\")\n"
        "Warning # 1: MESSAGE holds characters a project cannot store : Imported as '?'\n"
        "    (row 5, MESSAGE: \"5 \xE2\x82\xAC<EOL><HH:MM:SS>\")\n");
    EXPECT_EQ(app.GetImportBuffer().GetCount(), 1u);
    ASSERT_NE(app.GetImportBuffer().PeekByNumber(4), nullptr);
}

TEST(CsvImport, ARejectedRowNeverSaysItsCharactersWereImported)
{
    // '€' alone is imported as '?' with a remark; the '<' rejects this row, so the remark says
    // that nothing of it was imported.
    const std::string text
        = test::messageHeader() + test::messageLine({{kMsgNumber, "6"}, {kMsgText, "\xE2\x82\xAC A < B"}});
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importFile(app, TableKind::Messages, text, prompt);
    EXPECT_EQ(result.accepted, 0u);
    // Here the euro remark joins the row's error and says "The row was not imported". The '<' is
    // at position 5 because the euro counts as one character: €, space, A, space, <.
    EXPECT_EQ(result.report.text(),
        "Error # 1: MESSAGE holds characters a project cannot store : The row was not imported\n"
        "    (row 2, MESSAGE: \"\xE2\x82\xAC A < B\")\n"
        "Message No #6, position 5: '<' is not part of a known token\n"
        "    (row 2, MESSAGE: \"\xE2\x82\xAC A < B\")\n");
}
