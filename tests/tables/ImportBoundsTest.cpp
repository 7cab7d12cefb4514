// Imports at their edges: damaged and hostile workbooks are refused with the reason, a message the
// project cannot store is a rejected row and never a failed save, a workbook keeps a message's
// own blanks, an import keeps only what a project can hold, and qvrctl says whether it saved.
#include "document/QVRProApp.h"
#include "interchange/CsvFlows.h"
#include "interchange/TableColumns.h"
#include "interchange/TableTexts.h"
#include "interchange/WorkbookFlows.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

// QVR_TEST_DATA is a macro naming the test data folder, and the damaged workbooks live under it.
const std::filesystem::path kWorkbooks = std::filesystem::path(QVR_TEST_DATA) / "workbooks";

// The extension picks the importer: ".csv" goes to the CSV importer and any other extension to the
// workbook importer, so the cut .xls also reaches the workbook reader. The chooser returns the
// fixed path instead of asking.
TableImportResult importPath(
    CQVRProApp& app, TableKind kind, const std::filesystem::path& path, ScriptedPrompt& prompt)
{
    NullProgressSink progress;
    const ChooseFile choose = [path] { return path; };
    if (path.extension() == ".csv")
        return importTableCsv(app, kind, choose, {prompt, progress});
    return importTableWorkbook(app, kind, choose, {prompt, progress});
}

// Strips every trailing CR and LF, so "a,b\r\n" becomes "a,b". The record is pasted into a
// one-line Python string literal, which a raw line break would end.
std::string withoutLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// Every call writes into the same "import-bounds" folder, so reusing a name like "long.csv"
// overwrites the previous case's file.
std::filesystem::path writeCsv(const std::string& name, const std::string& text)
{
    const auto path = test::scratchDir("import-bounds") / name;
    test::writeText(path, text);
    return path;
}

// Only the number and text cells differ from a default row. The string overload lets a test give a
// number that is not numeric, such as "abc".
std::string messageRow(const std::string& number, const std::string& text)
{
    return test::messageLine({{kMsgNumber, number}, {kMsgText, text}});
}

std::string messageRow(int number, const std::string& text)
{
    return test::messageLine({{kMsgNumber, std::to_string(number)}, {kMsgText, text}});
}

// ---- Damaged and hostile workbooks ----

struct Damage {
    const char* file;
    const char* reason; // what the line after "Unable to Open Excel File" holds
};

class DamagedWorkbook : public testing::TestWithParam<Damage> { };

// Exactly one error is shown. It opens with kUnableToOpenExcel and a line break, contains the
// case's reason, and has no "error -" text anywhere.
TEST_P(DamagedWorkbook, IsRefusedWithItsReasonAndImportsNothing)
{
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result
        = importPath(app, TableKind::Messages, kWorkbooks / GetParam().file, prompt);
    EXPECT_EQ(result.outcome, TableOutcome::Failed);
    EXPECT_EQ(result.accepted, 0u);
    EXPECT_TRUE(app.GetImportBuffer().IsEmpty());
    ASSERT_EQ(prompt.texts("error").size(), 1u);
    const std::string shown = prompt.texts("error").front();
    EXPECT_TRUE(shown.starts_with(std::string(tabletext::kUnableToOpenExcel) + "\n")) << shown;
    EXPECT_NE(shown.find(GetParam().reason), std::string::npos) << shown;
    EXPECT_EQ(shown.find("error -"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedWorkbook,
    testing::Values(Damage {"claims-huge-compressed-size.xlsx",
                        "the part xl/worksheets/sheet1.xml claims 4294967295 compressed bytes"},
        Damage {"claims-short-size.xlsx",
            "the part xl/worksheets/sheet1.xml holds more than the 2000 bytes its directory entry gives"},
        Damage {"bad-crc.xlsx", "the part xl/worksheets/sheet1.xml fails its CRC-32 check"},
        Damage {"stream-ends-early.xlsx",
            "the part xl/worksheets/sheet1.xml has a deflate stream that ends before"},
        Damage {"cut-in-half.xlsx", "its end is missing (is it cut short?)"},
        Damage {"too-many-shared-strings.xlsx", "more than 1048576 shared strings"}),
    [](const auto& paramInfo) {
        // "claims-huge-compressed-size.xlsx" becomes "claimshugecompressedsize", because test
        // parameter names must not contain hyphens.
        std::string name = std::filesystem::path(paramInfo.param.file).stem().string();
        std::erase(name, '-');
        return name;
    });

// The cut file keeps only the first third of a valid .xls.
TEST(DamagedWorkbook, CutXlsNamesTheLibrarysErrorInWords)
{
    const std::string whole
        = test::readText(std::filesystem::path(QVR_TEST_DATA) / "tables" / "messages.xls");
    const auto path = test::scratchDir("import-bounds") / "cut.xls";
    test::writeText(path, whole.substr(0, whole.size() / 3));
    CQVRProApp app;
    ScriptedPrompt prompt;
    EXPECT_EQ(importPath(app, TableKind::Messages, path, prompt).outcome, TableOutcome::Failed);
    ASSERT_EQ(prompt.texts("error").size(), 1u);
    const std::string shown = prompt.texts("error").front();
    // The reason after the line break starts with "it ", as a sentence about the file.
    EXPECT_TRUE(shown.starts_with(std::string(tabletext::kUnableToOpenExcel) + "\nit ")) << shown;
    EXPECT_EQ(shown.find("error -"), std::string::npos) << shown;
}

// ---- A message the file cannot hold ----

class OverlongMessage : public testing::TestWithParam<const char*> { };

TEST_P(OverlongMessage, IsARejectedRowAndTheRestIsImported)
{
    const std::string extension = GetParam();
    // The 300-character text of message 2 is more than the project can store. Messages 1 and 3 on
    // either side must still arrive.
    const std::string csv = test::messageHeader() + messageRow(1, "FIRST")
        + messageRow(2, std::string(300, 'A')) + messageRow(3, "THIRD");
    auto path = writeCsv("overlong.csv", csv);
    // For .xlsx the same CSV rows are written into a workbook by python3 with openpyxl. utf-8-sig
    // drops a byte order mark at the start of the CSV if there is one.
    if (extension == ".xlsx") {
        // The same rows as a workbook, through openpyxl.
        const auto dir = path.parent_path();
        test::writeText(dir / "convert.py",
            "import csv, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
            "for row in csv.reader(open('"
                + path.string()
                + "', encoding='utf-8-sig')): ws.append(row)\n"
                  "wb.save('"
                + (dir / "overlong.xlsx").string() + "')\n");
        // The run needs /usr/bin/python3 with openpyxl, and a nonzero exit stops the test here.
        ASSERT_EQ(test::runProgram("/usr/bin/python3", {(dir / "convert.py").string()}).exitCode, 0);
        path = dir / "overlong.xlsx";
    }
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importPath(app, TableKind::Messages, path, prompt);
    EXPECT_EQ(result.outcome, TableOutcome::Done);
    EXPECT_EQ(result.accepted, 2u);
    ASSERT_EQ(result.report.rejectedCount(), 1u);
    // The entry is "Error # 1" because it is the only rejection, and it names message 2.
    EXPECT_NE(result.report.text().find("Error # 1: Message No #2 is not imported : its text takes"),
        std::string::npos)
        << result.report.text();
    EXPECT_TRUE(app.GetImportBuffer().PeekByNumber(1) != nullptr);
    EXPECT_TRUE(app.GetImportBuffer().PeekByNumber(2) == nullptr);
    EXPECT_TRUE(app.GetImportBuffer().PeekByNumber(3) != nullptr);
}

// paramInfo.param is a const char*, so +1 drops the leading dot: ".csv" becomes "csv".
INSTANTIATE_TEST_SUITE_P(Files, OverlongMessage, testing::Values(".csv", ".xlsx"),
    [](const auto& paramInfo) { return std::string(paramInfo.param + 1); });

// ---- A workbook round trip keeps a message's blanks ----

TEST(WorkbookBlanks, MessageKeepsItsBlanksOtherCellsAreTrimmed)
{
    const auto dir = test::scratchDir("import-bounds-blanks");
    // Python's csv.reader parses the header and a default row numbered " 7 " back into cells. Cell
    // 1 becomes the text with three blanks on each side, and cell 2 gets " YES ".
    test::writeText(dir / "make.py",
        "import openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
        "import csv\nws.append(next(csv.reader(['"
            + withoutLineEnd(test::messageHeader())
            + "'])))\n"
              "row = next(csv.reader(['"
            + withoutLineEnd(test::messageLine({{kMsgNumber, " 7 "}}))
            + "']))\n"
              "row[1] = '   CENTRED   '\nrow[2] = ' YES '\nws.append(row)\n"
              "wb.save('"
            + (dir / "blanks.xlsx").string() + "')\n");
    ASSERT_EQ(test::runProgram("/usr/bin/python3", {(dir / "make.py").string()}).exitCode, 0);
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importPath(app, TableKind::Messages, dir / "blanks.xlsx", prompt);
    ASSERT_EQ(result.accepted, 1u) << result.report.text();
    const CMessage* message = app.GetImportBuffer().PeekByNumber(7);
    ASSERT_TRUE(message != nullptr);
    // The number " 7 " was trimmed to 7, but the text keeps every blank, followed by the \xFF byte
    // every stored text here ends with.
    EXPECT_EQ(message->GetText(), std::string("   CENTRED   \xFF"));
}

// ---- What an import keeps ----

TEST(ImportBounds, StopsPastTheMostMessagesAProjectHolds)
{
    // The header is row 1, so message n is on row n+1. Message 65534 is on row 65535, and "ONE TOO
    // MANY" is on row 65536, where the stop is reported.
    std::string csv = test::messageHeader();
    for (int n = 1; n <= 65534; ++n)
        csv += messageRow(n, "M");
    csv += messageRow(1, "ONE TOO MANY") + messageRow(2, "AND ANOTHER");
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importPath(app, TableKind::Messages, writeCsv("many.csv", csv), prompt);
    EXPECT_EQ(result.accepted, 65534u);
    EXPECT_EQ(result.report.stopped(),
        "The import stopped at row 65536: a project holds at most 65534 Message(s), and this file holds "
        "more. That row and the rows after it were not read.\n");
    EXPECT_FALSE(result.report.complete());
    // A stopped import counts as a failure and is shown through the error prompt.
    ASSERT_EQ(prompt.texts("error").size(), 1u); // shown as a failure, not as a success
    // Message 1 still reads "M", so the later row numbered 1 never replaced it.
    EXPECT_EQ(app.GetImportBuffer().PeekByNumber(1)->GetText(), std::string("M\xFF"));
}

TEST(ImportBounds, ReportKeepsTheFirstThousandEntriesAndCountsTheRest)
{
    // All 1500 rows have the number "abc". The report lists 1000 of them and counts the other 500
    // in one line.
    std::string csv = test::messageHeader();
    for (int n = 0; n < 1500; ++n)
        csv += messageRow("abc", "BAD NUMBER");
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importPath(app, TableKind::Messages, writeCsv("bad.csv", csv), prompt);
    EXPECT_EQ(result.report.rejected().size(), 1000u);
    EXPECT_EQ(result.report.rejectedCount(), 1500u);
    EXPECT_NE(
        result.report.text().find("... and 500 more rejected row(s), not listed here"), std::string::npos);
}

TEST(ImportBounds, OverlongRowsAndHeadersAreNotSplit)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error; // empty: imported, with the long row rejected
    };
    // Two MiB of commas is one record with about two million empty fields.
    const std::string commas(2 * 1024 * 1024, ',');
    const Case cases[] = {
        {"HeaderOfCommas", commas + "\r\n" + messageRow(1, "X"), "Unable to import"},
        {"RowOfCommas", test::messageHeader() + commas + "\r\n" + messageRow(1, "X"), ""},
        {"UnclosedQuoteToTheEnd",
            test::messageHeader() + messageRow(1, "X") + "2,\"" + std::string(3 * 1024 * 1024, 'Q'), ""},
    };
    for (const Case& c : cases) {
        CQVRProApp app;
        ScriptedPrompt prompt;
        const TableImportResult result
            = importPath(app, TableKind::Messages, writeCsv("long.csv", c.text), prompt);
        // An empty error string marks a case that is expected to import.
        if (*c.error != '\0') {
            EXPECT_EQ(result.outcome, TableOutcome::Failed) << c.name;
            ASSERT_FALSE(prompt.texts("error").empty()) << c.name;
            EXPECT_TRUE(prompt.texts("error").front().starts_with(c.error)) << c.name;
            continue;
        }
        EXPECT_EQ(result.outcome, TableOutcome::Done) << c.name;
        EXPECT_EQ(result.accepted, 1u) << c.name;
        ASSERT_EQ(result.report.rejectedCount(), 1u) << c.name << result.report.text();
        EXPECT_NE(result.report.text().find("longer than any row of the Message table"), std::string::npos)
            << c.name << result.report.text();
    }
}

// ---- qvrctl: saved or not ----

TEST(ImportSummary, SaysWhetherTheProjectWasSaved)
{
    using nlohmann::json;
    struct Case {
        const char* name;
        std::string csv;
        bool saved;
        size_t imported;
        size_t rejected;
    };
    // "NotATable" has no valid header. Nothing is read, so there are no rejections and nothing is
    // saved.
    const Case cases[] = {
        {"AllImported", test::messageHeader() + messageRow(1, "A") + messageRow(2, "B"), true, 2, 0},
        {"Partial", test::messageHeader() + messageRow(1, "A") + messageRow("abc", "B"), true, 1, 1},
        {"NothingImported", test::messageHeader() + messageRow("abc", "B"), false, 0, 1},
        {"NotATable", "NO,HEADER\r\n1,2\r\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto dir = test::scratchDir(std::string("import-summary-") + c.name);
        const std::string project = (dir / "p.qvr").string();
        // The new project's bytes are kept to compare against after each import.
        ASSERT_EQ(test::runQvrctl({"-q", "new", project}).exitCode, 0);
        const std::string before = test::readText(project);
        test::writeText(dir / "in.csv", c.csv);
        const auto text = test::runQvrctl({"import-csv", "messages", (dir / "in.csv").string(), project});
        // Starting at size()-2 skips the final '\n', so rfind finds the line end before it. If
        // stderr has only one line, rfind gives npos, and npos + 1 wraps to 0, so the whole text
        // is taken.
        const auto lastLine = text.err.substr(text.err.rfind('\n', text.err.size() - 2) + 1);
        EXPECT_EQ(lastLine, c.saved ? "saved\n" : "nothing saved\n") << c.name << text.err;
        // Exit 0 needs both a save and no rejected row, so "Partial" saves but exits 1.
        EXPECT_EQ(text.exitCode, c.saved && c.rejected == 0 ? 0 : 1) << c.name;
        // The project file changes exactly when the summary says it was saved.
        EXPECT_EQ(test::readText(project) != before, c.saved) << c.name;

        // The original project is restored so the --json run starts from the same state.
        test::writeText(project, before);
        const auto machine
            = test::runQvrctl({"import-csv", "messages", (dir / "in.csv").string(), project, "--json"});
        EXPECT_EQ(machine.exitCode, text.exitCode) << c.name;
        const json document = json::parse(machine.out);
        EXPECT_EQ(document["saved"], c.saved) << c.name;
        EXPECT_EQ(document["imported"], c.imported) << c.name;
        EXPECT_EQ(document["rejected"], c.rejected) << c.name;
        EXPECT_EQ(document["report"].size(), c.rejected) << c.name;
        // The "ok" key appears only when nothing was saved.
        EXPECT_EQ(document.contains("ok"), !c.saved) << c.name << machine.out;
    }
}

} // namespace
