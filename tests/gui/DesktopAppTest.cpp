// The main frame as the program runs it: title, the close question answered three ways, the
// toolbar layout kept between runs, and commands present but disabled until their windows come.
#include "app/DesktopApp.h"
#include "app/AboutDialog.h"
#include "app/CommunicationSetupDialog.h"
#include "app/FindDialog.h"
#include "app/MessageDetailsDialog.h"
#include "app/MessageListModel.h"
#include "app/ProgressWindow.h"
#include "app/ProjectInfoDialog.h"
#include "document/AppSettings.h"
#include "document/ProjectFlows.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"
#include "tests/gui/ProjectFixtures.h"

#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using qvr::PromptAnswer;

// Each test runs in a fresh folder with its own settings file and a scripted prompt; the prompt
// replies with queued answers and records what was asked, by kind such as info, error or yesno.
class DesktopAppTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path folder;
    std::unique_ptr<QtSettingsStore> store;
    qvr::test::ScriptedPrompt prompt;

    // Saves a project with this name into the test folder, with the description "kept notes" that
    // the tests check after reopening.
    std::filesystem::path makeProject(const std::string& name)
    {
        return guitest::savedProject(
            folder, name, [](CQVRProApp& app) { app.GetHeader().SetDescription("kept notes"); });
    }
    // messages.qvr with a message "TEXT<n>" for each number.
    std::filesystem::path makeMessagesProject(std::initializer_list<uint16_t> numbers)
    {
        return guitest::savedProject(folder, "messages.qvr", [&](CQVRProApp& app) {
            for (uint16_t n : numbers)
                app.GetMessages().Add(guitest::message(n, "TEXT" + std::to_string(n)));
        });
    }
    // QVERIFY returns without a value on failure, so it sits in a void lambda; a failed start is
    // recorded and the app is still returned.
    std::unique_ptr<DesktopApp> startWith(const std::filesystem::path& project)
    {
        // The project path goes in DesktopOptions with no link for the run, and every question
        // goes to the scripted prompt.
        auto desktop = std::make_unique<DesktopApp>(*store, DesktopOptions {project, std::nullopt}, &prompt);
        [&] { QVERIFY(desktop->start()); }();
        return desktop;
    }

    // File > Open, then a project chosen from Project Information's list and Continue.
    // `duringLoad` runs from an event handled while the project loads.
    void openFromProjectInformation(
        DesktopApp& desktop, const QString& name, std::function<void()> duringLoad = {})
    {
        // The handler picks the project by emitting the list's activated signal, then clicks
        // Continue.
        guitest::WhenModal<ProjectInfoDialog> choose([&](ProjectInfoDialog& dialog) {
            auto* list = guitest::child<QComboBox>(dialog, "projectName");
            const int index = list->findText(name);
            QVERIFY2(index >= 0, qPrintable(name));
            // Queued before Continue, so that event processing during the load runs it, not this
            // handler.
            if (duringLoad)
                QTimer::singleShot(0, duringLoad);
            emit list->activated(index);
            guitest::child<QPushButton>(dialog, "continueButton")->click();
        });
        desktop.frame().action(Command::Open)->trigger();
        // Exactly one answer shows that the dialog came up once and the handler ran.
        QVERIFY(choose.answered() == 1);
    }

    // Lists visible top-level progress windows of either kind as "title: label text", so a failure
    // shows which ones were left.
    static QStringList progressWindowsShown()
    {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()
                && (qobject_cast<ProgressWindow*>(window) || qobject_cast<QProgressDialog*>(window)))
                shown << window->windowTitle() + QStringLiteral(": ") + window->findChild<QLabel*>()->text();
        return shown;
    }

private slots:
    void init()
    {
        // Named after the running test function, so each test writes to its own folder.
        folder = guitest::freshFolder(QTest::currentTestFunction());
        store = guitest::scratchSettings(folder);
        prompt = {};
    }

    // On a first run, with a fresh settings file, the frame opens maximised and its title names
    // the file, followed by Qt's [*] unsaved-changes marker.
    void opensTheNamedProjectWithItsTitle()
    {
        auto desktop = startWith(makeProject("plant.qvr"));
        QCOMPARE(desktop->frame().windowTitle(), QStringLiteral("QVRPro - [plant.qvr][*]"));
        QCOMPARE(desktop->project().GetHeader().GetDescription(), std::string("kept notes"));
        // A first run opens maximised.
        QVERIFY(desktop->frame().isMaximized());
        guitest::screenshot(desktop->frame(), QStringLiteral("main-frame"));
        // Toolbar 3 is the Easy Navigation bar; the layout test also relies on this order of the
        // toolbars.
        QCOMPARE(desktop->frame().toolBars()[3]->windowTitle(), QStringLiteral("Easy Navigation"));
        QVERIFY(desktop->frame().action(Command::Save)->isEnabled());
        QVERIFY(desktop->frame().action(Command::TransferToMaster)->isEnabled());
        // Save and transfer are enabled at once, while PLC attributes is present but disabled.
        QVERIFY(!desktop->frame().action(Command::PlcAttributes)->isEnabled());
    }

    void aFileThatCannotBeOpenedIsReportedNotFatal()
    {
        // Text that is not a project makes reading the header fail.
        std::ofstream(folder / "broken.qvr") << "not a project";
        auto desktop = std::make_unique<DesktopApp>(
            *store, DesktopOptions {folder / "broken.qvr", std::nullopt}, &prompt);
        // The project-information dialog follows; it is answered by Exit here.
        guitest::WhenModal<ProjectInfoDialog> exit([](ProjectInfoDialog& dialog) { dialog.close(); });
        // One Yes is queued for a question that the start may ask; the test requires that start
        // fails and that exactly one info message reports the header error.
        prompt.answers = {PromptAnswer::Yes};
        QVERIFY(!desktop->start());
        QCOMPARE(prompt.texts("info").size(), size_t(1));
        QVERIFY(prompt.texts("info")[0].starts_with("Error : Error in Reading project header info"));
    }

    void closeAsksToSaveAndCancelKeepsRunning()
    {
        const auto file = makeProject("plant.qvr");
        auto desktop = startWith(file);
        desktop->project().GetHeader().SetDescription("changed");

        // Cancel refuses the close, so close() returns false and the frame stays open; the
        // question names the project file.
        prompt.answers = {PromptAnswer::Cancel};
        QVERIFY(!desktop->frame().close());
        QCOMPARE(prompt.texts("yesnocancel"),
            std::vector<std::string> {"Do you want to save current project? (plant.qvr)"});

        prompt.answers = {PromptAnswer::No};
        // No closes without saving, so rereading the file still finds the original description.
        QVERIFY(desktop->closeFrame());
        CQVRProApp reread;
        reread.SetFolder(folder.string());
        reread.SetFileName("plant.qvr");
        QVERIFY(qvr::LoadProject(reread, false, prompt));
        QCOMPARE(reread.GetHeader().GetDescription(), std::string("kept notes"));

        // Yes saves before closing; loading the same file again now finds the changed text.
        prompt.answers = {PromptAnswer::Yes};
        QVERIFY(desktop->closeFrame());
        QVERIFY(qvr::LoadProject(reread, false, prompt));
        QCOMPARE(reread.GetHeader().GetDescription(), std::string("changed"));
        // Saving stored the settings: the project folder and the last-used time.
        QCOMPARE(store->readString("PathToProjectFolder", "Path"),
            std::optional<std::string>(folder.string() + "/"));
        QVERIFY(store->readString("LastUsedDateTime", "DateTime").has_value());
    }

    // Hides toolbar 1 and moves toolbar 6 to the left area, closes without saving, then starts
    // again from the same settings store and finds both changes kept.
    void toolBarLayoutIsRestoredOnTheNextRun()
    {
        const auto file = makeProject("plant.qvr");
        {
            auto desktop = startWith(file);
            desktop->frame().toolBars()[1]->hide();
            // The bar is moved by removing it and adding it again; removeToolBar hides it, so it
            // is shown again afterwards.
            desktop->frame().removeToolBar(desktop->frame().toolBars()[6]);
            desktop->frame().addToolBar(Qt::LeftToolBarArea, desktop->frame().toolBars()[6]);
            desktop->frame().toolBars()[6]->show();
            prompt.answers = {PromptAnswer::No};
            QVERIFY(desktop->frame().close());
        }
        auto desktop = startWith(file);
        QVERIFY(desktop->frame().toolBars()[1]->isHidden());
        // Toolbar 0 shows that only the bar hidden by the user stays hidden.
        QVERIFY(!desktop->frame().toolBars()[0]->isHidden());
        QCOMPARE(desktop->frame().toolBarArea(desktop->frame().toolBars()[6]), Qt::LeftToolBarArea);
    }

    // A project loaded from Project Information leaves no progress window behind, not even
    // seconds later (one used to come up after about four seconds, stale, and stay).
    void aLoadFromProjectInformationLeavesNoProgressWindow()
    {
        const auto first = makeProject("plant.qvr");
        makeMessagesProject({1, 2, 3, 4, 5});
        auto desktop = startWith(first);
        openFromProjectInformation(*desktop, QStringLiteral("messages.qvr"));
        QCOMPARE(desktop->project().GetFileName(), std::string("messages.qvr"));
        QCOMPARE(desktop->project().GetMessages().GetCount(), size_t(5));
        // Waits 4.5 seconds, so any window raised by a delayed timer would already be showing.
        QTest::qWait(4500);
        QVERIFY2(progressWindowsShown().isEmpty(), qPrintable(progressWindowsShown().join('\n')));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A command that arrives while a project loads (here File > Open again, from an event the
    // load handles) starts nothing: the load ends normally and no second window comes up.
    void aCommandDuringALoadDoesNotStartSecondWork()
    {
        const auto first = makeProject("plant.qvr");
        makeMessagesProject({1, 2, 3});
        auto desktop = startWith(first);
        bool handledDuringLoad = false;
        openFromProjectInformation(*desktop, QStringLiteral("messages.qvr"), [&] {
            // Records whether a modal operation is running when the queued callback fires, which
            // shows the Open below really arrives during the load.
            handledDuringLoad = ModalOperation::anyRunning();
            desktop->frame().action(Command::Open)->trigger();
        });
        QVERIFY(handledDuringLoad);
        QCOMPARE(desktop->project().GetFileName(), std::string("messages.qvr"));
        QCOMPARE(desktop->project().GetMessages().GetCount(), size_t(3));
        // The second Open must have been dropped, not queued: once the load ends, nothing is
        // running, nothing modal is open and no progress window shows.
        QVERIFY(!ModalOperation::anyRunning());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(progressWindowsShown().isEmpty());
    }

    void aLinkGivenForOneRunIsNeverSaved()
    {
        // Saved settings are seeded first, so the test can show they survive a run given a
        // different link.
        store->writeString("COM Settings", "COM1Device", "/dev/ttyUSB7");
        store->writeInt("COM Settings", "IPAddressPort", 10123);
        const auto project = makeProject("plant.qvr");
        // The second option is a link for this run only; the dialog's note names it as a --link
        // argument.
        DesktopApp desktop(
            *store, DesktopOptions {project, std::string("serial:/tmp/qvr-bench-pty")}, &prompt);
        QVERIFY(desktop.start());
        QString note;
        guitest::WhenModal<CommunicationSetupDialog> answer([&](CommunicationSetupDialog& dialog) {
            note = dialog.note();
            dialog.ciPortField().setCurrentIndex(4);
            dialog.ipAddressField().setText(QStringLiteral("127.0.0.1"));
            dialog.tcpPortField().setText(QStringLiteral("10500"));
            dialog.accept();
        });
        desktop.frame().action(Command::CommunicationSetup)->trigger();
        QVERIFY2(note.contains(QStringLiteral("--link serial:/tmp/qvr-bench-pty")), qPrintable(note));
        // This run talks over what the dialog said; the saved settings stay the user's.
        QCOMPARE(desktop.link().settings().ethernet.tcpPort, 10500);
        QCOMPARE(store->readString("COM Settings", "COM1Device"), std::optional<std::string>("/dev/ttyUSB7"));
        QCOMPARE(store->readInt("COM Settings", "IPAddressPort"), std::optional<int64_t>(10123));
    }

    // OK in Communication Setup writes what was confirmed to the file at once: another reader
    // (qvrctl reads it the same way) sees the new link while the window still runs. A file that
    // cannot be written is reported.
    void communicationSetupIsOnDiskRightAfterOk()
    {
        const auto project = makeProject("plant.qvr");
        const QString unwritable = QString::fromStdString((folder / "taken.conf").string());
        // A directory with the settings file's name makes writing that file fail.
        std::filesystem::create_directory(folder / "taken.conf"); // a folder cannot be written as a file
        // The loop runs once with the test's own settings file and once with the unwritable path.
        for (const QString& file : {store->fileName(), unwritable}) {
            QtSettingsStore settings(file);
            prompt = {};
            DesktopApp desktop(settings, DesktopOptions {project, std::nullopt}, &prompt);
            QVERIFY(desktop.start());
            {
                guitest::WhenModal<CommunicationSetupDialog> answer([](CommunicationSetupDialog& dialog) {
                    dialog.groupField().setCurrentText(QStringLiteral("3"));
                    dialog.ciPortField().setCurrentIndex(4);
                    dialog.ipAddressField().setText(QStringLiteral("127.0.0.1"));
                    dialog.tcpPortField().setText(QStringLiteral("10050"));
                    dialog.accept();
                });
                desktop.frame().action(Command::CommunicationSetup)->trigger();
            }

            // A second store opened on the same file reads what OK wrote, as another program
            // would.
            QtSettingsStore disk(file);
            qvr::ComSettings com;
            qvr::loadComSettings(disk, com);
            if (file == unwritable) {
                QCOMPARE(prompt.texts("error").size(), size_t(1));
                QVERIFY(prompt.texts("error")[0].starts_with("The settings could not be written to "));
                continue;
            }
            QVERIFY(prompt.texts("error").empty());
            // Writing the settings also ends the first-run state.
            QVERIFY(!qvr::isFirstRun(disk));
            QCOMPARE(com.groupNumber, uint8_t(3));
            QCOMPARE(com.ciPort, qvr::kPortEthernet);
            QVERIFY(com.ethernet);
            QCOMPARE(com.ipAddressText(), std::string("127.0.0.1"));
            QCOMPARE(com.ipPort, uint16_t(10050));
        }
    }

    // Double-clicking row 2 opens the editor on message 2; the typed X is appended, and confirm()
    // stores it with the trailing 0xFF the project keeps.
    void theListOpensTheMessageEditorAndItStoresThere()
    {
        auto desktop = startWith(makeMessagesProject({1, 2}));
        MessageListForm& list = desktop->messageList();
        list.selectNumbers({2});
        QTableView& view = list.view();
        emit view.doubleClicked(view.currentIndex());
        auto* editor = desktop->frame().findChild<MessageDetailsDialog*>();
        QVERIFY(editor != nullptr && editor->isVisible());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Message Details #2"));
        QTest::keyClicks(&editor->textBox(), QStringLiteral("X"));
        QVERIFY(editor->confirm());
        QCOMPARE(desktop->project().GetMessages().PeekByNumber(2)->GetText(), std::string("TEXT2X\xFF"));
        QCOMPARE(list.selectedNumbers(), std::vector<uint16_t> {2});
        // The open editor follows the list.
        list.selectNumbers({1});
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Message Details #1"));
        // The toolbar's Add/Edit with nothing selected adds: the lowest free number is 0.
        list.selectNumbers({});
        editor->close();
        desktop->frame().action(Command::AddEditMessage)->trigger();
        QVERIFY(editor->isVisible() && editor->isAdding());
        QCOMPARE(editor->workingCopy().GetNumber(), uint16_t {0});
        QVERIFY(prompt.texts("yesno").empty());
        // File > Open while a message has unsaved changes: No keeps the editor and the project.
        QTest::keyClicks(&editor->textBox(), QStringLiteral("NEW"));
        prompt.answers = {PromptAnswer::No};
        desktop->frame().action(Command::Open)->trigger();
        QVERIFY(editor->isVisible());
        // Exactly one yes/no question was asked, and it came from Open; adding asked none.
        QCOMPARE(prompt.texts("yesno").size(), size_t(1));
        QCOMPARE(desktop->project().GetFileName(), std::string("messages.qvr"));
    }

    // The editor and Find and Replace both move the list's selection: the editor is not opened
    // while the find window is up, and while the editor is open the list never selects all
    // messages nor is left with none.
    void theEditorAndFindKeepTheListsSelectionApart()
    {
        auto desktop = startWith(makeMessagesProject({1, 2, 3}));
        MainFrame& frame = desktop->frame();
        MessageListForm& list = desktop->messageList();
        QTableView& view = list.view();
        list.selectNumbers({2});
        // With Find and Replace open, Add/Edit opens nothing and asks on the status bar for the
        // find window to be closed.
        frame.action(Command::FindMessageString)->trigger();
        auto* find = frame.findChild<FindDialog*>();
        QVERIFY(find != nullptr && find->isVisible());
        frame.action(Command::AddEditMessage)->trigger();
        auto* editor = frame.findChild<MessageDetailsDialog*>();
        QVERIFY(editor == nullptr || !editor->isVisible());
        QVERIFY(frame.statusBar()->currentMessage().contains(QStringLiteral("Close Find and Replace")));

        find->close();
        frame.action(Command::AddEditMessage)->trigger();
        editor = frame.findChild<MessageDetailsDialog*>();
        QVERIFY(editor != nullptr && editor->isVisible());
        const auto rowCentre = [&](uint16_t number) {
            return view.visualRect(list.model().index(list.model().rowOfNumber(number), 0)).center();
        };
        // A point near the viewport's bottom edge, which the next line confirms hits no row.
        const QPoint emptySpace(10, view.viewport()->height() - 4);
        QVERIFY(!view.indexAt(emptySpace).isValid());
        // With the editor open, Ctrl+A and a click on empty space must not select all or none, and
        // a Ctrl-click on the selected row 2 must not clear it either.
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, emptySpace);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
        QCOMPARE(list.selectedNumbers(), std::vector<uint16_t> {2});
        // A plain click moves the selection to 3, and the editor's title follows.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowCentre(3));
        QCOMPARE(list.selectedNumbers(), std::vector<uint16_t> {3});
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Message Details #3"));

        editor->close();
        // Once the editor is closed, select-all and clearing by clicking empty space work again.
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list.selectedNumbers(), (std::vector<uint16_t> {1, 2, 3}));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, emptySpace);
        QVERIFY(list.selectedNumbers().empty());
    }

    void aboutBox()
    {
        AboutDialog about;
        guitest::screenshot(about, QStringLiteral("about"));
        QVERIFY(about.findChild<QLabel*>(QStringLiteral("versionText"))->text()
            == QStringLiteral("QVRPro Version 1.0"));
    }
};

QTEST_MAIN(DesktopAppTest)
#include "DesktopAppTest.moc"
