/*
 * Tests TableImporter on the message and network tables. Each test builds rows as cell vectors and
 * runs them through setHeader, importRow and commit, then checks the project and the ImportReport.
 * setHeader has to succeed before any rows are imported. Committed messages go to the import
 * buffer, and units go to the network. Reports are compared by their diagnostic lines, taken from
 * the warned and rejected rows in row order. The header tests check the refusal text for a first
 * row with the wrong column count or a wrong column name.
 */
#include "interchange/TableImport.h"
#include "document/QVRProApp.h"
#include "interchange/TableTexts.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>

#include <utility>

using namespace qvr;

namespace {

// Builds the expected first row for a table kind by copying the names from tableColumnNames into
// owned strings, which is the form setHeader takes.
std::vector<std::string> header(TableKind kind)
{
    const auto names = tableColumnNames(kind);
    return {names.begin(), names.end()};
}

// A message row of the defaults ("1" as number) with some cells changed.
std::vector<std::string> messageCells(const std::vector<std::pair<size_t, std::string>>& changes)
{
    // Cells sit at the message column indexes, so kMsgNumber holds "1" and kMsgText holds "TEXT".
    // Every index in `changes` must be below the row size, because operator[] does not check it.
    std::vector<std::string> row {"1", "TEXT", "YES", "NO", "", "", "1", "4", "YES", "NO", "NO", "NO", "1",
        "1", "NO", "1", "NO", "1", "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO",
        "NO", "0"};
    // Changes are applied in order, so a later change to the same column wins.
    for (const auto& [column, text] : changes)
        row[column] = text;
    return row;
}

// A network row: group number and name, blank group notes, unit number and name, the generic slave
// type and blank unit notes. The by-value arguments are moved into the row.
std::vector<std::string> unitCells(
    std::string group, std::string groupName, std::string unit, std::string unitName)
{
    return {std::move(group), std::move(groupName), "", std::move(unit), std::move(unitName),
        GENERIC_SLAVE_SUB_NAME, ""};
}

// Imports the rows (row numbers from 2) into `app` and commits.
void importRows(CQVRProApp& app, TableKind kind, const std::vector<std::vector<std::string>>& rows,
    ImportReport* report = nullptr, size_t* accepted = nullptr)
{
    // The importer is given the project so that rows can be checked against it, as the target-name
    // and existing-group tests show. The network test shows that nothing is written to it before
    // commit.
    TableImporter importer(kind, app);
    std::string reason;
    // ASSERT_TRUE in a void helper only returns from this helper. A refused header skips the rows
    // and the commit, and the calling test then fails on its own checks.
    ASSERT_TRUE(importer.setHeader(header(kind), "f.csv", reason)) << reason;
    // Data rows are numbered from 2 because the header is row 1, and the report quotes these
    // numbers: the first data row shows as "row 2".
    size_t line = 2;
    for (const auto& row : rows)
        importer.importRow(line++, row);
    // The report and the accepted count are read after commit, so they cover every row.
    importer.commit(app);
    if (report)
        *report = importer.report();
    if (accepted)
        *accepted = importer.acceptedRows();
}

// Flattens the reported rows into their diagnostic lines, rows in order and each row's diagnostics
// in order, so that a whole report compares against one vector.
std::vector<std::string> lines(const std::vector<ReportedRow>& rows)
{
    std::vector<std::string> out;
    for (const ReportedRow& row : rows) {
        for (const ImportDiagnostic& d : row.diagnostics)
            out.push_back(d.line);
    }
    return out;
}

} // namespace

TEST(MessageRows, YesNoIsCaseAndBlankTolerantAndAnythingElseTakesTheDefault)
{
    struct Case {
        std::string cell;
        std::optional<bool> value; // nullopt: not valid
    };
    // Only yes or no, in any letter case and after trimming blanks and tabs, is valid. "Y", "1",
    // "TRUE" and an empty cell keep the default and raise a warning.
    const std::vector<Case> cases {{"yes", true}, {"Yes", true}, {"  YES \t", true}, {"no", false},
        {" No", false}, {"Y", std::nullopt}, {"1", std::nullopt}, {"TRUE", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        // A fresh project and report for each case, so that warnings from one cell do not pile
        // onto the next.
        CQVRProApp app;
        ImportReport report(TableKind::Messages);
        // CLEAR DISPLAY starts on, CENTER off: an invalid cell leaves each at its start.
        importRows(app, TableKind::Messages,
            {messageCells({{kMsgClearDisplay, c.cell}, {kMsgCenter, c.cell}})}, &report);
        // The committed row is at index 0 of the import buffer, not in the project's message list.
        const CMessageAttributes& a = app.GetImportBuffer().GetAt(0)->GetAttributes();
        EXPECT_EQ(a.GetClearDisplay(), c.value.value_or(true)) << c.cell;
        EXPECT_EQ(a.GetCenter(), c.value.value_or(false)) << c.cell;
        // A valid cell leaves the report empty. An invalid one adds two warnings, CLEAR DISPLAY's
        // before CENTER's, in column order.
        if (c.value)
            EXPECT_TRUE(report.empty()) << c.cell;
        else
            EXPECT_EQ(lines(report.warned()),
                (std::vector<std::string> {tabletext::kClearMsgInvalid, tabletext::kCenterMsgInvalid}))
                << c.cell;
    }
}

TEST(MessageRows, ChainedRowTakesOnlyItsListAndChainRepeat)
{
    CQVRProApp app;
    ImportReport report(TableKind::Messages);
    // On a chained row the text cell is read as a comma-separated chain list, and blanks around
    // entries are allowed. An entry that is not a number or is above 65535 is skipped with its own
    // warning, so 4, 5 and 9 remain.
    importRows(app, TableKind::Messages,
        {messageCells({{kMsgChained, "YES"}, {kMsgText, "4, 5,70000,x,9"}, {kMsgClearDisplay, "garbage"},
            {kMsgCenter, "YES"}, {kMsgChainRepeat, "yes"}, {kMsgFunctionalCommand, "12"}})},
        &report);
    const CMessage& m = *app.GetImportBuffer().GetAt(0);
    EXPECT_TRUE(m.GetAttributes().GetChained());
    EXPECT_TRUE(m.GetAttributes().GetChainRepeat());
    EXPECT_EQ(m.GetChainList(), (std::vector<uint16_t> {4, 5, 9}));
    // CLEAR DISPLAY keeps its default and CENTER stays off despite "garbage" and YES. On a chained
    // row those cells are not read, and they raise no warning.
    EXPECT_TRUE(m.GetAttributes().GetClearDisplay());
    EXPECT_FALSE(m.GetAttributes().GetCenter());
    EXPECT_EQ(lines(report.warned()),
        (std::vector<std::string> {"Chained Message No #70000 is not valid : Skipped\n",
            "Chained Message No #x is not valid : Skipped\n"}));
}

TEST(MessageRows, BadNumbersRejectAndTheReportNamesRowColumnAndValue)
{
    CQVRProApp app;
    ImportReport report(TableKind::Messages);
    size_t accepted = 0;
    // "abc" and "65535" are rejected. " 7 " is accepted after trimming, with a LOG warning. The
    // second "7" replaces it with a duplicate warning. Two rows count as accepted, but the buffer
    // holds one message because both are number 7.
    importRows(app, TableKind::Messages,
        {messageCells({{kMsgNumber, "abc"}}), messageCells({{kMsgNumber, "65535"}}),
            messageCells({{kMsgNumber, " 7 "}, {kMsgLog, "maybe"}}), messageCells({{kMsgNumber, "7"}})},
        &report, &accepted);
    EXPECT_EQ(accepted, 2u);
    ASSERT_EQ(app.GetImportBuffer().GetCount(), 1u);
    // Errors and warnings are numbered separately. Each is followed by an indented line naming the
    // row, the column header and the raw cell in quotes.
    EXPECT_EQ(report.text(),
        "Error # 1: Message No #abc is not valid\n"
        "    (row 2, MESSAGE NUMBER: \"abc\")\n"
        "Error # 2: Message No #65535 is not valid\n"
        "    (row 3, MESSAGE NUMBER: \"65535\")\n"
        "Warning # 1: Log Msg is not valid : Importing with default values\n"
        "    (row 4, LOG: \"maybe\")\n"
        "Warning # 2: Msg No #7 is already there:Overwritting existing one.\n"
        "    (row 5, MESSAGE NUMBER: \"7\")\n");
    // The second row 7 replaced the first: its LOG cell was valid.
    EXPECT_TRUE(report.rejected()[0].cells == messageCells({{kMsgNumber, "abc"}}));
}

TEST(MessageRows, ScrollingFieldsOnlyWhenScrollingAndOutOfRangeValuesKeepTheirDefault)
{
    CQVRProApp app;
    ImportReport report(TableKind::Messages);
    importRows(app, TableKind::Messages,
        {messageCells({{kMsgNumber, "1"}, {kMsgScrollUpwards, "YES"}, {kMsgScrollRate, "50"}}),
            messageCells({{kMsgNumber, "2"}, {kMsgEnableScroll, "YES"}, {kMsgScrollUpwards, "YES"},
                {kMsgScrollBottomLine, "4"}, {kMsgScrollTopLine, "two"}, {kMsgScrollRate, "101"}})},
        &report);
    // PeekByNumber finds a message by its number, unlike GetAt, which goes by position.
    const CMessageAttributes& off = app.GetImportBuffer().PeekByNumber(1)->GetAttributes();
    EXPECT_TRUE(off.GetScrollLeft());
    EXPECT_EQ(off.GetScrollRate(), 1);
    const CMessageAttributes& up = app.GetImportBuffer().PeekByNumber(2)->GetAttributes();
    EXPECT_FALSE(up.GetScrollLeft());
    EXPECT_EQ(up.GetBottomLine(), 4);
    EXPECT_EQ(up.GetTopLine(), 1);
    EXPECT_EQ(up.GetScrollRate(), 1);
    const auto remarks = lines(report.warned());
    ASSERT_EQ(remarks.size(), 2u);
    EXPECT_TRUE(remarks[0].starts_with("ERR_MSG_PROP_02")) << remarks[0];
    EXPECT_TRUE(remarks[1].starts_with("ERR_MSG_PROP_04")) << remarks[1];
}

TEST(MessageRows, TargetIsLookedUpByNameAndUnknownNamesAreReported)
{
    CQVRProApp app;
    // The rich project supplies the group and unit names that the rows refer to.
    test::fillRichProject(app, UNITTYPE_QVRF);
    ImportReport report(TableKind::Messages);
    // The names contain a quote, a comma and non-ASCII bytes, and they resolve to group 3 and unit
    // 7 of the rich project.
    importRows(app, TableKind::Messages,
        {messageCells({{kMsgNumber, "1"}, {kMsgDisplayOnSlave, "YES"}, {kMsgGroupName, "line \"a\", west"},
             {kMsgUnitName, "PRESS 7, BAY \xC3\x89"}, {kMsgFrame, "YES"}, {kMsgFrameUpper, "3"},
             {kMsgFrameLower, "9"}}),
            messageCells({{kMsgNumber, "2"}, {kMsgDisplayOnSlave, "YES"}, {kMsgGroupName, "NOWHERE"}})},
        &report);
    const CMessageAttributes& found = app.GetImportBuffer().PeekByNumber(1)->GetAttributes();
    EXPECT_EQ(found.GetTargetGroup(), 3);
    EXPECT_EQ(found.GetTargetUnit(), 7);
    EXPECT_TRUE(CMessageAttributes(found).GetDisplayOnSlaves(UNITTYPE_QVRF));
    // Upper frame row 3 is kept. Lower row 9 is refused and falls back to 4, which raises
    // kFrameLowerInvalid.
    EXPECT_EQ(found.GetUpperRow(), 3);
    EXPECT_EQ(found.GetLowerRow(), 4);
    // An unknown group name leaves target group 0 and warns, but the row is still accepted.
    EXPECT_EQ(app.GetImportBuffer().PeekByNumber(2)->GetAttributes().GetTargetGroup(), 0);
    EXPECT_EQ(lines(report.warned()),
        (std::vector<std::string> {tabletext::kFrameLowerInvalid,
            "Group Name NOWHERE is not in the network : Importing with default values\n"}));
}

TEST(NetworkRows, NamesAreCutWithARemarkAndBadNumbersReject)
{
    CQVRProApp app;
    ImportReport report(TableKind::Network);
    // Thirty characters are kept whole. The 31-character name "2" + thirty is cut to 30 with a
    // warning.
    const std::string thirty(30, 'N');
    // Group 16 and unit 4096 are rejected, as is group 3 because its name is already group 1's.
    // Unit 0 of group 2 is accepted.
    importRows(app, TableKind::Network,
        {unitCells("1", thirty, "1", "U1"), unitCells("2", "2" + thirty, "0", "U0"),
            unitCells("16", "G", "1", "U"), unitCells("1", thirty, "4096", "U"),
            unitCells("3", thirty, "1", "U")},
        &report);
    EXPECT_EQ(app.GetNetwork().FindGroup(1)->GetGroupName(), thirty);
    ASSERT_NE(app.GetNetwork().FindGroup(2), nullptr);
    EXPECT_EQ(app.GetNetwork().FindGroup(2)->GetGroupName(), "2" + thirty.substr(1));
    // Group 3 does not exist because its only row was rejected.
    EXPECT_EQ(app.GetNetwork().FindGroup(3), nullptr);
    EXPECT_EQ(app.GetNetwork().FindUnit(2, 0)->GetUnitName(), "U0");
    EXPECT_EQ(lines(report.rejected()),
        (std::vector<std::string> {"Group No #16 is not valid\n", "Unit No #4096 is not valid\n",
            "Group No #3 (with name " + thirty + ") is not added : Another group has this name\n"}));
    EXPECT_EQ(lines(report.warned()),
        (std::vector<std::string> {"Group No #2 (with name 2" + thirty + ") is truncated\n"}));
}

TEST(NetworkRows, UnitsJoinAnExistingGroupWhichIsReportedOnceAndDuplicatesReject)
{
    CQVRProApp app;
    // A group and one of its units exist before the import.
    app.GetNetwork().AddGroup(CGroup(4, "OLD NAME", ""));
    CUnit kept(4, 2);
    kept.SetUnitName("KEPT");
    app.GetNetwork().AddUnit(kept);
    ImportReport report(TableKind::Network);
    size_t accepted = 0;
    importRows(app, TableKind::Network,
        {unitCells("4", "LINE 4", "5", "NEW"), unitCells("4", "LINE 4", "6", "NEWER"),
            unitCells("4", "LINE 4", "2", "OTHER"), unitCells("4", "LINE 4", "2", "KEPT")},
        &report, &accepted);
    const CGroup& group = *app.GetNetwork().FindGroup(4);
    EXPECT_EQ(group.GetGroupName(), "LINE 4");
    EXPECT_EQ(group.GetUnits().GetCount(), 4u); // 0, 2, 5, 6
    EXPECT_EQ(group.FindUnit(2)->GetUnitName(), "KEPT");
    EXPECT_EQ(accepted, 3u);
    const std::string unitThere = "In Group No #4 (with name LINE 4) - Unit no #2 already there\n";
    EXPECT_EQ(lines(report.rejected()), std::vector<std::string> {unitThere});
    EXPECT_EQ(lines(report.warned()),
        (std::vector<std::string> {"Group No #4 (with name LINE 4) is already there\n", unitThere}));
}

TEST(NetworkRows, NothingReachesTheProjectBeforeCommit)
{
    CQVRProApp app;
    // A copy of the network to compare against once the importer is gone.
    const CNetwork before = app.GetNetwork();
    {
        TableImporter importer(TableKind::Network, app);
        std::string reason;
        ASSERT_TRUE(importer.setHeader(header(TableKind::Network), "f.csv", reason));
        importer.importRow(2, unitCells("9", "G", "1", "U"));
    }
    EXPECT_EQ(app.GetNetwork(), before);
}

TEST(TableHeader, AFileThatIsNotTheTableIsRefusedWithTheReason)
{
    struct Case {
        TableKind kind;
        std::vector<std::string> header;
        std::string reason;
    };
    // The cases are: a semicolon-separated header read as one cell; the network header offered to
    // the message table; and the right count with column 3 misnamed. Positions in the reason are
    // counted from 1.
    const std::vector<Case> cases {
        {TableKind::Network, {"GROUP NUMBER;GROUP NAME;GROUP NOTES"},
            "Unable to import f.csv: its first row has 1 column(s), the Network table has 7 (GROUP NUMBER, "
            "GROUP NAME, GROUP NOTES, UNIT NUMBER, UNIT NAME, UNIT TYPE, UNIT NOTES)."},
        {TableKind::Messages, header(TableKind::Network),
            "Unable to import f.csv: its first row has 7 column(s), the Message table has 30 (MESSAGE "
            "NUMBER, "
            "MESSAGE, DISPLAYONMASTER, DISPLAYONSLAVE, GROUP NAME, UNIT NAME, QVRF_FRAME_UPPER, "
            "QVRF_FRAME_LOWER, "
            "CLEAR DISPLAY, CENTER, ENABLESCROLL, SCROLL_UPWARDS, SCRUP_BOTTOMLINE, SCRUP_TOPLINE, "
            "SCROLL_LEFT, "
            "SCRLFT_LINE, SCRL_REPEAT, SCRL_RATE, CHAINMSG, CHAINREPEAT, BLINK, LOG, ENERGIZE_ALARM, "
            "SENDTOPRINTER, "
            "PRINTON_1LINE, PRINT_CRLF, DATASET1, DATASET2, DATASET3, DATASET4)."},
        {TableKind::Network,
            {"GROUP NUMBER", "GROUP NAME", "NOTES", "UNIT NUMBER", "UNIT NAME", "UNIT TYPE", "UNIT NOTES"},
            "Unable to import f.csv: column 3 of the first row is \"NOTES\", the Network table has \"GROUP "
            "NOTES\" "
            "there."},
    };
    for (const Case& c : cases) {
        CQVRProApp app;
        TableImporter importer(c.kind, app);
        std::string reason;
        EXPECT_FALSE(importer.setHeader(c.header, "f.csv", reason));
        EXPECT_EQ(reason, c.reason);
    }
    // Names in other letter case and with blanks, and extra columns in any order, are fine.
    std::vector<std::string> loose = header(TableKind::Messages);
    std::swap(loose[kMsgFrame], loose[kMsgFunctionalCommand]);
    // Blanks around the name and lower case still match.
    loose[0] = " message number ";
    // An unknown trailing column is accepted.
    loose.push_back("REASON");
    CQVRProApp app;
    TableImporter importer(TableKind::Messages, app);
    std::string reason;
    EXPECT_TRUE(importer.setHeader(loose, "f.csv", reason)) << reason;
}
