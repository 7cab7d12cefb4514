/*
 * Tests workbook export and import end to end. Projects are exported with exportTableXlsx,
 * workbooks are also written and read by a separate Python program using openpyxl, and
 * importTableWorkbook reads them into the import buffer; pasteMessages then moves them into the
 * message list. A ScriptedPrompt records every info and error text, so the tests can check what
 * the user is told. Each test works in its own scratch directory. Refusals (a non-workbook, an
 * empty workbook, a damaged archive, a wrong first row) end in TableOutcome::Failed with one error
 * text, and the last test drives the same flows through qvrctl.
 */
#include "document/MessagePaste.h"
#include "interchange/CsvCodec.h"
#include "interchange/CsvFlows.h"
#include "interchange/TableTexts.h"
#include "interchange/WorkbookFlows.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPaths.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>

using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

// The path chooser always returns the given path, and progress goes to a sink that discards it.
// `path` is captured by value into the chooser.
TableImportResult importWorkbook(
    CQVRProApp& app, TableKind kind, const std::filesystem::path& path, ScriptedPrompt& prompt)
{
    NullProgressSink progress;
    return importTableWorkbook(app, kind, [path] { return path; }, {prompt, progress});
}

// Runs a Python program with Debian's interpreter (which has openpyxl); its exit code.
int runPython(const std::filesystem::path& dir, const std::string& program)
{
    // The program is written to a file in `dir` and run from there.
    test::writeText(dir / "script.py", program);
    const auto result = test::runProgram("/usr/bin/python3", {(dir / "script.py").string()});
    // EXPECT rather than ASSERT so that stderr is printed; callers still compare the returned
    // code.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.exitCode;
}

} // namespace

TEST(Workbook, ExportThenImportGivesBackEveryMessageAndUnit)
{
    const auto dir = test::scratchDir("xlsx-roundtrip");
    CQVRProApp source;
    test::fillRichProject(source, UNITTYPE_QVRF);
    ScriptedPrompt prompt;
    NullProgressSink progress;
    ASSERT_EQ(
        exportTableXlsx(source, TableKind::Messages, [&] { return dir / "m.xlsx"; }, {prompt, progress}),
        TableOutcome::Done);
    ASSERT_EQ(exportTableXlsx(source, TableKind::Network, [&] { return dir / "n.xlsx"; }, {prompt, progress}),
        TableOutcome::Done);
    // The rich project exports as seven messages and five network rows, and each export reports
    // once in order.
    EXPECT_EQ(prompt.texts("info"),
        (std::vector<std::string> {"Successfully exported 7 Message(s) to Excel file.",
            "Successfully exported 5 Network(s) to Excel file."}));

    CQVRProApp imported;
    // The receiving project gets the same master model as the source before anything is imported.
    imported.GetHeader().SetMasterModel(UNITTYPE_QVRF, 0);
    // The network is imported first so that group and unit names in the message rows can be
    // resolved against it.
    EXPECT_TRUE(
        importWorkbook(imported, TableKind::Network, dir / "n.xlsx", prompt).report.rejected().empty());
    const TableImportResult messages = importWorkbook(imported, TableKind::Messages, dir / "m.xlsx", prompt);
    EXPECT_TRUE(messages.report.empty()) << messages.report.text();
    // Moves the import buffer into the message list, overwriting messages with the same number.
    pasteMessages(imported, {std::nullopt, PasteOverwrite::Overwrite}, prompt);
    EXPECT_EQ(imported.GetNetwork(), source.GetNetwork());
    for (const CMessage& original : source.GetMessages().Messages()) {
        CMessage* copy = imported.GetMessages().FindByNumber(original.GetNumber());
        ASSERT_NE(copy, nullptr) << original.GetNumber();
        // The fixture forced master rules on the source, so the same rules are applied to the copy
        // before the two are compared.
        copy->GetAttributes().ApplyMasterRules(UNITTYPE_QVRF);
        EXPECT_EQ(*copy, original) << "message " << original.GetNumber();
    }
}

TEST(Workbook, OurWorkbookReadsBackInAnIndependentReaderAsStrings)
{
    const auto dir = test::scratchDir("xlsx-openpyxl-read");
    CQVRProApp source;
    test::fillRichProject(source, UNITTYPE_QVRD);
    ScriptedPrompt prompt;
    NullProgressSink progress;
    ASSERT_EQ(
        exportTableXlsx(source, TableKind::Messages, [&] { return dir / "m.xlsx"; }, {prompt, progress}),
        TableOutcome::Done);
    // The Python side asserts that every non-empty cell is stored as a string and writes the rows
    // as CRLF CSV.
    ASSERT_EQ(runPython(dir,
                  "import csv, openpyxl\n"
                  "ws = openpyxl.load_workbook('"
                      + (dir / "m.xlsx").string()
                      + "').worksheets[0]\n"
                        "with open('"
                      + (dir / "read.csv").string()
                      + "', 'w', newline='', encoding='utf-8') as f:\n"
                        "    out = csv.writer(f, lineterminator='\\r\\n')\n"
                        "    for row in ws.iter_rows():\n"
                        "        assert all(c.value is None or c.data_type == 's' for c in row), row\n"
                        "        out.writerow(['' if c.value is None else c.value for c in row])\n"),
        0);
    // Both sides are parsed into records, so the comparison is about cell values and not about CSV
    // quoting.
    const auto expected = test::readAll(csv::decodeText(tableCsv(source, TableKind::Messages)));
    EXPECT_EQ(test::readAll(test::readText(dir / "read.csv")), expected);
}

TEST(Workbook, AWorkbookOfAnIndependentWriterImportsWithTheCellRules)
{
    const auto dir = test::scratchDir("xlsx-openpyxl-write");
    // Numbers as number cells (12.6 rounds to 13), padded texts, a second sheet that is ignored,
    // and a second workbook whose data starts at B3.
    ASSERT_EQ(
        runPython(dir,
            "import openpyxl\n"
            "names = ['MESSAGE NUMBER','MESSAGE','DISPLAYONMASTER','DISPLAYONSLAVE','GROUP NAME','UNIT NAME',"
            "'QVRF_FRAME_UPPER','QVRF_FRAME_LOWER','CLEAR DISPLAY','CENTER','ENABLESCROLL','SCROLL_UPWARDS',"
            "'SCRUP_BOTTOMLINE','SCRUP_TOPLINE','SCROLL_LEFT','SCRLFT_LINE','SCRL_REPEAT','SCRL_RATE','"
            "CHAINMSG',"
            "'CHAINREPEAT','BLINK','LOG','ENERGIZE_ALARM','SENDTOPRINTER','PRINTON_1LINE','PRINT_CRLF',"
            "'DATASET1','DATASET2','DATASET3','DATASET4']\n"
            "wb = openpyxl.Workbook()\n"
            "ws = wb.active\n"
            "ws.append(names)\n"
            "row = [12, '  HELLO  ', ' yes ', 'NO', None, None, 1, 4, 'NO', 'No', 'YES', 'YES', 3, 2, 'NO', "
            "1,"
            " 'NO', 12.6] + ['NO'] * 12\n"
            "ws.append(row)\n"
            "wb.create_sheet('other').append(['not', 'read'])\n"
            "wb.save('"
                + (dir / "py.xlsx").string()
                + "')\n"
                  "low = openpyxl.Workbook()\n"
                  "for i, name in enumerate(names):\n"
                  "    low.active.cell(row=3, column=2 + i, value=name)\n"
                  "low.save('"
                + (dir / "low.xlsx").string() + "')\n"),
        0);
    CQVRProApp app;
    ScriptedPrompt prompt;
    // The second sheet is not read, and the number cell 12 is accepted as message number 12.
    const TableImportResult result = importWorkbook(app, TableKind::Messages, dir / "py.xlsx", prompt);
    EXPECT_EQ(result.accepted, 1u);
    EXPECT_TRUE(result.report.empty()) << result.report.text();
    const CMessage* m = app.GetImportBuffer().PeekByNumber(12);
    ASSERT_NE(m, nullptr);
    // The MESSAGE cell keeps its blanks (they centre a message); the other cells are trimmed.
    EXPECT_EQ(m->GetText(), "  HELLO  \xFF");
    // Other cells are trimmed before they are read, so ' yes ' and 'No' count as valid.
    EXPECT_FALSE(m->GetAttributes().GetClearDisplay());
    EXPECT_FALSE(m->GetAttributes().GetScrollLeft());
    EXPECT_EQ(m->GetAttributes().GetBottomLine(), 3);
    EXPECT_EQ(m->GetAttributes().GetTopLine(), 2);
    EXPECT_EQ(m->GetAttributes().GetScrollRate(), 13);

    // low.xlsx starts its table at B3, so its row 1 is empty and is refused as a header of 0
    // columns.
    EXPECT_EQ(
        importWorkbook(app, TableKind::Messages, dir / "low.xlsx", prompt).outcome, TableOutcome::Failed);
    EXPECT_NE(prompt.texts("error").back().find("its first row has 0 column(s)"), std::string::npos);
}

TEST(Workbook, AFirstRowRefusedNamesTheWorksheetRead)
{
    // The table on the second sheet: the first, a note, is what the import reads.
    const auto dir = test::scratchDir("xlsx-sheet-name");
    ASSERT_EQ(runPython(dir,
                  "import openpyxl\n"
                  "wb = openpyxl.Workbook()\n"
                  "wb.active.title = 'Notes'\n"
                  "wb.active.append(['read me'])\n"
                  "wb.create_sheet('Messages').append(['MESSAGE NUMBER', 'MESSAGE'])\n"
                  "wb.save('"
                      + (dir / "notes.xlsx").string() + "')\n"),
        0);
    CQVRProApp app;
    ScriptedPrompt prompt;
    // The import reads the first worksheet, whose one cell fails the header check. The error also
    // names that sheet.
    EXPECT_EQ(
        importWorkbook(app, TableKind::Messages, dir / "notes.xlsx", prompt).outcome, TableOutcome::Failed);
    const std::string error = prompt.texts("error").back();
    EXPECT_NE(error.find("its first row has 1 column(s)"), std::string::npos) << error;
    EXPECT_NE(error.find("read from the workbook's first worksheet, \"Notes\""), std::string::npos) << error;
}

TEST(Workbook, AnXlsFileImportsInAnyLetterCaseOfItsExtension)
{
    const auto dir = test::scratchDir("xls-fixture");
    // Copied under an upper-case name, so the extension check has to ignore letter case.
    std::filesystem::copy_file(test::dataDir() / "tables" / "messages.xls", dir / "MESSAGES.XLS");
    CQVRProApp app;
    ScriptedPrompt prompt;
    const TableImportResult result = importWorkbook(app, TableKind::Messages, dir / "MESSAGES.XLS", prompt);
    ASSERT_EQ(result.outcome, TableOutcome::Done);
    EXPECT_EQ(result.accepted, 3u);
    EXPECT_TRUE(result.report.empty()) << result.report.text();
    EXPECT_EQ(prompt.texts("info"),
        std::vector<std::string> {
            "Successfully imported 3 Message(s) from file: " + (dir / "MESSAGES.XLS").string() + "."});
    const CMessageList& buffer = app.GetImportBuffer();
    EXPECT_EQ(buffer.PeekByNumber(5)->GetText(),
        "\x1b"
        "C2HELLO, WORLD\xFF\x1b"
        "C3LINE TWO\xFF");
    EXPECT_TRUE(buffer.PeekByNumber(5)->GetAttributes().GetCenter());
    // Message 6 is a chained message whose list holds only 5.
    EXPECT_EQ(buffer.PeekByNumber(6)->GetChainList(), std::vector<uint16_t> {5});
    EXPECT_EQ(buffer.PeekByNumber(7)->GetAttributes().GetScrollLine(), 2);
    EXPECT_EQ(buffer.PeekByNumber(7)->GetAttributes().GetScrollRate(), 25);
}

TEST(Workbook, WrongNamesEmptySheetsAndDamagedFilesAreRefused)
{
    const auto dir = test::scratchDir("xlsx-refusals");
    // huge.xlsx is the empty workbook with the uncompressed-size field of each ZIP central
    // directory record set to 0x7FFFFFFF.
    ASSERT_EQ(runPython(dir,
                  "import openpyxl\n"
                  "openpyxl.Workbook().save('"
                      + (dir / "empty.xlsx").string()
                      + "')\n"
                        "data = bytearray(open('"
                      + (dir / "empty.xlsx").string()
                      + "', 'rb').read())\n"
                        "at = data.find(b'PK\\x01\\x02')\n"
                        "while at >= 0:\n"
                        "    data[at + 24:at + 28] = (0x7FFFFFFF).to_bytes(4, 'little')\n"
                        "    at = data.find(b'PK\\x01\\x02', at + 4)\n"
                        "open('"
                      + (dir / "huge.xlsx").string() + "', 'wb').write(data)\n"),
        0);
    // Starts with a ZIP local header signature but holds no archive.
    test::writeText(dir / "damaged.xlsx", "PK\x03\x04 not really a workbook");
    // A CSV file with a valid message header is still refused, because it is not a workbook.
    test::writeText(dir / "table.csv", test::messageHeader());
    struct Case {
        std::string file;
        std::string error;
    };
    const std::vector<Case> cases {
        {"table.csv", tabletext::kUnableToOpenExcel},
        {"empty.xlsx", tabletext::kExcelEmpty},
        {"damaged.xlsx", tabletext::kUnableToOpenExcel},
        // Its directory claims 2 GiB parts: refused before anything is allocated for them.
        {"huge.xlsx", std::string(tabletext::kUnableToOpenExcel) + "\nthe part "},
        {"missing.xls", tabletext::kUnableToOpenExcel},
    };
    for (const Case& c : cases) {
        CQVRProApp app;
        ScriptedPrompt prompt;
        EXPECT_EQ(
            importWorkbook(app, TableKind::Messages, dir / c.file, prompt).outcome, TableOutcome::Failed);
        // Each refusal shows exactly one error text.
        ASSERT_EQ(prompt.texts("error").size(), 1u) << c.file;
        EXPECT_TRUE(prompt.texts("error")[0].starts_with(c.error))
            << c.file << ": " << prompt.texts("error")[0];
    }
}

TEST(Workbook, CommandsWriteAndReadWorkbooks)
{
    const auto dir = test::scratchDir("xlsx-commands");
    const auto project = (dir / "p.qvr").string();
    // Creates a project, exports a message template from it, and imports the template back.
    ASSERT_EQ(test::runQvrctl({"new", project}).exitCode, 0);
    ASSERT_EQ(test::runQvrctl({"export-xlsx", "messages", project, (dir / "t.xlsx").string(), "--template"})
                  .exitCode,
        0);
    auto run
        = test::runQvrctl({"import-xlsx", "messages", (dir / "t.xlsx").string(), project, "--start", "9"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Imports the .xls fixture without overwriting. The summary reports 2 added, 0 replaced and 1
    // skipped.
    run = test::runQvrctl({"import-xlsx", "messages", (test::dataDir() / "tables" / "messages.xls").string(),
        project, "--overwrite", "no", "--start", "9"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Pasted 2 message(s): 2 added, 0 replaced, 1 skipped."), std::string::npos)
        << run.err;
    // The final export counts three messages in the project.
    run = test::runQvrctl({"export-xlsx", "messages", project, (dir / "all.xlsx").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Successfully exported 3 Message(s) to Excel file."), std::string::npos)
        << run.err;
}
