// The Utilities menu's commands from the window: CSV and workbook round trips through the
// progress window, Cancel in the middle of an import, the report window after a bad import
// (saved, its rejected rows saved, copied) and the Q7T31 export.
#include "app/ImportReportWindow.h"
#include "app/InterchangeCommands.h"
#include "app/ProgressWindow.h"
#include "app/Q7t31ImportDialog.h"
#include "document/QVRProApp.h"
#include "message/MessageText.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"
#include "tests/transfer/TransferFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace qvr;

namespace {

// Runs the code behind the Utilities menu's import and export commands against real files in a
// fresh scratch folder per test, with a ScriptedPrompt for the user. Commands built by commandsFor
// answer every file question with one chosen path and open no workbook program. readFile returns a
// file's bytes. messagesOf pairs each message number with its plain text. ReportCloser keeps the
// text of every import report window that opens, so report windows do not stop the test. The tests
// export from one project and import into another, cancel a long import from a timer, forge bad
// CSV rows, and exercise the Q7T31 import dialog and the progress window.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Comparing plain text by number sets attributes aside, so two projects can be matched on what
// their messages show.
std::vector<std::pair<uint16_t, std::string>> messagesOf(const CMessageList& list)
{
    std::vector<std::pair<uint16_t, std::string>> out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.emplace_back(list.GetAt(i)->GetNumber(), storedTextToPlainForm(list.GetAt(i)->GetText()));
    return out;
}

// Closes every report window that opens while it lives, keeping their texts.
struct ReportCloser {
    // The report texts, in the order the windows opened.
    QStringList reports;
    guitest::EveryModal<ImportReportWindow> closer {
        [this](ImportReportWindow& window) { reports << window.reportText(); }};
};

} // namespace

class InterchangeWindowsTest : public QObject {
    Q_OBJECT

    std::filesystem::path folder;
    // Shared by every command a test builds; init() resets it so answers and recorded events never
    // carry into the next test.
    test::ScriptedPrompt prompt;

    // refreshed, when given, counts how often the commands ask for a refresh; it must outlive the
    // returned commands, which hold the pointer.
    InterchangeCommands commandsFor(
        CQVRProApp& app, const std::filesystem::path& file, int* refreshed = nullptr)
    {
        InterchangeCommands commands(app, prompt, nullptr, [refreshed] {
            if (refreshed)
                ++*refreshed;
        });
        // Every file question gets the same path, whatever is being asked.
        commands.setFileAsker([file](const FileQuestion&) { return std::optional(file); });
        commands.setWorkbookOpener([](const std::filesystem::path&) {});
        return commands;
    }

private slots:
    void init()
    {
        // Each test function gets an empty folder named after it, so files from an earlier test
        // never reach a later one.
        folder = guitest::freshFolder(QTest::currentTestFunction());
        // Clears the answers and events queued by the previous test.
        prompt = {};
    }

    void messagesAndNetworkGoThereAndBack_data()
    {
        // The same round trip runs once with CSV and once with a workbook.
        QTest::addColumn<int>("format");
        QTest::newRow("csv") << int(TableFormat::Csv);
        QTest::newRow("workbook") << int(TableFormat::Workbook);
    }
    void messagesAndNetworkGoThereAndBack()
    {
        QFETCH(int, format);
        const auto f = static_cast<TableFormat>(format);
        CQVRProApp source;
        test::fillProject(source);
        const auto messagesFile = folder / (f == TableFormat::Csv ? "messages.csv" : "messages.xlsx");
        const auto networkFile = folder / (f == TableFormat::Csv ? "network.csv" : "network.xlsx");
        // Messages and network go to separate files, each exported by its own command object.
        QCOMPARE(commandsFor(source, messagesFile).exportTable(TableKind::Messages, f), TableOutcome::Done);
        QCOMPARE(commandsFor(source, networkFile).exportTable(TableKind::Network, f), TableOutcome::Done);

        CQVRProApp target;
        int refreshed = 0;
        // Remarks, not rejections: the slave message's group is not in the empty project yet, and
        // the network's group 0 is already there.
        ReportCloser closer;
        QCOMPARE(commandsFor(target, messagesFile, &refreshed).importTable(TableKind::Messages, f).outcome,
            TableOutcome::Done);
        // The answer is queued before the import asks, because the prompt answers from this list
        // in order.
        prompt.answers = {PromptAnswer::Yes}; // "This operation will overwrite the existing network ..."
        QCOMPARE(commandsFor(target, networkFile, &refreshed).importTable(TableKind::Network, f).outcome,
            TableOutcome::Done);
        // One refresh per import that finished.
        QCOMPARE(refreshed, 2);
        QVERIFY(!prompt.texts("warn").empty()); // the message with a blinking character
        const QString reports = closer.reports.join('\n');
        QVERIFY2(reports.startsWith("Warning # 1: ") && !reports.contains("Error #"), qPrintable(reports));
        // Blinking does not travel through a table (the export says so): compare what is shown.
        QVERIFY(messagesOf(target.GetImportBuffer()) == messagesOf(source.GetMessages()));
        // The network is compared only by its number of units.
        QCOMPARE(target.GetNetwork().CountUnits(), source.GetNetwork().CountUnits());
    }

    void cancelInTheMiddleOfAnImportChangesNothing()
    {
        const auto file = folder / "many.csv";
        {
            CQVRProApp big;
            // 60000 messages make the import long enough for the timer to catch it while rows are
            // still being read.
            for (uint16_t n = 1; n <= 60000; ++n)
                big.GetMessages().Add(test::plainMessage(n, "ROW " + std::to_string(n)));
            QCOMPARE(commandsFor(big, file).exportTable(TableKind::Messages, TableFormat::Csv),
                TableOutcome::Done);
        }
        CQVRProApp target;
        // One message already waiting in the import buffer shows whether a cancelled import leaves
        // the buffer as it was.
        target.GetImportBuffer().Add(test::plainMessage(7, "WAITING"));
        QString statusWhenCancelled;
        // Cancelled once rows are being read; a timer that lives in this scope cannot fire into a
        // later test.
        QTimer canceller;
        // A zero interval fires whenever the event loop runs, which it does while the progress
        // window is up.
        canceller.setInterval(0);
        QObject::connect(&canceller, &QTimer::timeout, [&] {
            // It waits for the progress window's status to show rows being read, so the cancel
            // lands in the middle of the import rather than before reading starts.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<ProgressWindow*>(w);
                    window && window->isVisible() && window->status().startsWith("Reading Message(s) # ")) {
                    statusWhenCancelled = window->status();
                    // Rejecting the window ends the import as Cancelled; stopping the timer keeps
                    // it from rejecting a later window.
                    window->reject();
                    canceller.stop();
                }
        });
        canceller.start();
        int refreshed = 0;
        const TableImportResult result
            = commandsFor(target, file, &refreshed).importTable(TableKind::Messages, TableFormat::Csv);
        QCOMPARE(result.outcome, TableOutcome::Cancelled);
        QVERIFY2(statusWhenCancelled.startsWith("Reading Message(s) # "), qPrintable(statusWhenCancelled));
        // A cancelled import asks for no refresh and leaves only the waiting message in the
        // buffer.
        QCOMPARE(refreshed, 0);
        QCOMPARE(target.GetImportBuffer().GetCount(), size_t(1));
    }

    void aBadImportEndsInTheReportWindow()
    {
        const auto file = folder / "bad.csv";
        {
            CQVRProApp one;
            one.GetMessages().Add(test::plainMessage(5, "GOOD"));
            QCOMPARE(commandsFor(one, file).exportTable(TableKind::Messages, TableFormat::Csv),
                TableOutcome::Done);
        }
        // The export of the single message 5 gives a header line and one row, each ending in CRLF.
        std::string csv = readFile(file);
        // good is everything after the header, which is message 5's row.
        std::string good = csv.substr(csv.find("\r\n") + 2);
        std::string bad = good;
        // The row's leading number 5 becomes abc, so this row must be rejected with Message No
        // #abc.
        bad.replace(0, 1, "abc");
        std::string warned = good;
        // Number 6 and a shortened YES give a row that imports with a warning rather than an
        // error.
        warned.replace(0, 1, "6");
        warned.replace(warned.find("YES"), 3, "Y");
        // The file now holds the header, the good row, the rejected row and the warned row.
        std::ofstream(file, std::ios::binary) << csv << bad << warned;

        CQVRProApp target;
        QString summary, report;
        bool savedReport = false, savedRows = false;
        // Everything is read and saved inside the handler while the report window is open; once it
        // closes, its texts are gone.
        guitest::WhenModal<ImportReportWindow> answer([&](ImportReportWindow& window) {
            guitest::screenshot(window, QStringLiteral("import-report"));
            summary = window.summary();
            report = window.reportText();
            savedReport = window.saveReport(QString::fromStdString((folder / "report.txt").string()));
            savedRows = window.saveRejectedRows(QString::fromStdString((folder / "rejected.csv").string()));
            window.copyToClipboard();
        });
        const TableImportResult result
            = commandsFor(target, file).importTable(TableKind::Messages, TableFormat::Csv);
        // The import still ends Done, because a rejected row does not stop the remaining rows.
        QCOMPARE(result.outcome, TableOutcome::Done);
        QVERIFY2(report.contains("Error # 1: Message No #abc is not valid"), qPrintable(report));
        QVERIFY2(report.contains("Warning # 1: "), qPrintable(report));
        QVERIFY2(summary.contains("1 row(s) were not imported"), qPrintable(summary));
        QVERIFY(savedReport && savedRows);
        QCOMPARE(QString::fromStdString(readFile(folder / "report.txt")),
            report + (report.endsWith('\n') ? "" : ""));
        // The rejected rows file holds the abc row itself.
        QVERIFY(readFile(folder / "rejected.csv").find("abc") != std::string::npos);
        QVERIFY(QApplication::clipboard()->text().contains("Message No #abc"));
        // The report went to its window, not into a message box as well.
        QVERIFY(prompt.texts("error").empty());
        // Two rows reach the buffer, message 5 and message 6; the abc row does not.
        QCOMPARE(target.GetImportBuffer().GetCount(), size_t(2));
    }

    void q7t31ExportWritesBothFiles()
    {
        CQVRProApp app;
        test::fillProject(app);
        // Given the .MES path, the export also writes PLANT.TOD beside it.
        QVERIFY(commandsFor(app, folder / "PLANT.MES").exportQ7t31());
        QVERIFY(std::filesystem::exists(folder / "PLANT.MES"));
        // The .TOD file is checked by its exact size.
        QCOMPARE(std::filesystem::file_size(folder / "PLANT.TOD"), std::uintmax_t(164));
        QCOMPARE(prompt.texts("info").back(), std::string("Project has been into Q7T31 format successfully"));
    }

    void q7t31ImportDialogConvertsAndStaysOpenOnAFault()
    {
        CQVRProApp source;
        test::fillProject(source);
        QVERIFY(commandsFor(source, folder / "PLANT.MES").exportQ7t31());
        std::filesystem::create_directory(folder / "projects");
        // An existing project file named in upper case shows how the dialog lists the folder's
        // projects.
        std::ofstream(folder / "projects" / "Older.QVR") << "x";

        CQVRProApp target;
        Q7t31ImportDialog dialog(
            target, prompt, folder / "PLANT.MES", QString::fromStdString((folder / "projects").string()));
        QCOMPARE(dialog.source(), QString::fromStdString((folder / "PLANT.MES").string()));
        // The listed names are in lower case.
        QCOMPARE(dialog.listedProjects(), QStringList {"older.qvr"});
        // The name list offers the folder's projects; the proposed name is the .MES file's.
        auto* name = guitest::child<QComboBox>(dialog, "projectName");
        QVERIFY(name->isEditable());
        // The proposed name is the .MES base name in lower case.
        QCOMPARE(name->currentText(), QStringLiteral("plant"));
        guitest::screenshot(dialog, QStringLiteral("q7t31-import"));
        // read() converts into target and writes plant.qvr in the projects folder.
        QVERIFY(dialog.read());
        QVERIFY(std::filesystem::exists(folder / "projects" / "plant.qvr"));
        QCOMPARE(target.GetMessages().GetCount(), source.GetMessages().GetCount());
        QCOMPARE(prompt.texts("info").back(), std::string("Q7T31 File has been read successfully"));

        // A first line that is not a start line makes the read fail.
        std::ofstream(folder / "BROKEN.MES") << "not a start line\r\n";
        CQVRProApp untouched;
        Q7t31ImportDialog broken(
            untouched, prompt, folder / "BROKEN.MES", QString::fromStdString(folder.string()));
        broken.show();
        QVERIFY(!broken.read());
        // On a fault the dialog stays open, reports an error whose text starts with its code, and
        // writes no project file.
        QVERIFY(broken.isVisible());
        QVERIFY2(QString::fromStdString(prompt.texts("error").front()).startsWith("ERR_Q7T31_02"),
            prompt.texts("error").front().c_str());
        QVERIFY(!std::filesystem::exists(folder / "broken.qvr"));
    }

    void progressWindowLooks()
    {
        ProgressWindow window;
        window.setTitle("Importing Message(s) from CSV");
        window.setCaption("Importing Message(s) From /home/plant/messages.csv");
        window.operation().setText("Reading Message(s) # 1200");
        // The status text, range and value are set independently, so 1200 in the text alongside a
        // range up to 1000 is only a picture.
        window.operation().setRange(0, 1000);
        window.operation().setValue(420);
        guitest::screenshot(window, QStringLiteral("table-progress"));
        // value() reports the operation bar's value.
        QCOMPARE(window.value(), 420);
    }
};

QTEST_MAIN(InterchangeWindowsTest)
#include "InterchangeWindowsTest.moc"
