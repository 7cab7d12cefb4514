// The main window's commands that complete it: Help > How to do online programming?, the network
// dialog's To Excel, Edit > Cut in the list and in a text field, the Utilities toolbar's buttons
// that can be told apart, and where projects go on a first run.
#include "app/DesktopApp.h"
#include "app/MessageEdits.h"
#include "app/NetworkDialog.h"
#include "app/OnlineProgrammingDialog.h"
#include "app/ProjectInfoDialog.h"
#include "app/UtilitiesToolbar.h"
#include "help/HelpTopics.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"
#include "tests/gui/ProjectFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QUndoStack>

#include <set>

using qvr::PromptAnswer;

// Each slot runs one scenario on a freshly started DesktopApp, and init resets the folder,
// settings and prompt before every slot, so no state carries over between them.
class WindowCommandsTest : public QObject {
    Q_OBJECT

private:
    // Scratch folder named after the running test function; the saved project, the workbook and
    // the settings all live here.
    std::filesystem::path folder;
    // Settings the DesktopApp reads and writes; aFirstRunKeepsProjectsInTheDocumentsFolder writes
    // a project folder into it before starting a second app.
    std::unique_ptr<QtSettingsStore> store;
    // Answers message boxes: queued answers are consumed in order, and texts(kind) returns what
    // each kind of prompt showed, so tests can check both what was asked and how often.
    qvr::test::ScriptedPrompt prompt;

    // Saves plant.qvr with one message per given number, each with the text TEXT<n>, then starts
    // the app on it with the scripted prompt; an empty list gives a project with no messages.
    std::unique_ptr<DesktopApp> startWith(std::initializer_list<uint16_t> numbers)
    {
        const auto project = guitest::savedProject(folder, "plant.qvr", [&](CQVRProApp& app) {
            for (uint16_t n : numbers)
                app.GetMessages().Add(guitest::message(n, "TEXT" + std::to_string(n)));
        });
        auto desktop = std::make_unique<DesktopApp>(*store, DesktopOptions {project, std::nullopt}, &prompt);
        // QVERIFY returns from the function it is in, and startWith returns a value, so the check
        // sits in a lambda: a failed start is recorded and startWith still returns the app.
        [&] { QVERIFY(desktop->start()); }();
        return desktop;
    }

    // The links of a rich text, in order.
    static QStringList links(const QTextDocument& document)
    {
        QStringList found;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (const QString href = it.fragment().charFormat().anchorHref(); !href.isEmpty())
                    found << href;
        return found;
    }

private slots:
    // Runs before each test slot: a new folder and new settings per test, and a prompt with no
    // queued answers and no recorded texts.
    void init()
    {
        folder = guitest::freshFolder(QTest::currentTestFunction());
        store = guitest::scratchSettings(folder);
        prompt = {};
    }

    void onlineProgrammingExplainsAndLinksIntoTheManual()
    {
        auto desktop = startWith({1});
        QAction* command = desktop->frame().action(Command::OnlineProgrammingHelp);
        QVERIFY(command->isEnabled());
        // Triggering shows the dialog without blocking, so it can be looked up as a child of the
        // frame right after.
        command->trigger();
        auto* dialog = desktop->frame().findChild<OnlineProgrammingDialog*>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("How to do online programming?"));
        const QString text = dialog->text().toPlainText();
        for (const char* subject :
            {"Communication Setup", "Transfer to QVR Master", "Panel", "Read from QVR", "does not answer"})
            QVERIFY2(text.contains(QLatin1String(subject)), subject);
        // Every link opens a topic the manual has.
        const QStringList hrefs = links(*dialog->text().document());
        // At least five links, so the loops below cannot pass on an empty list.
        QVERIFY(hrefs.size() >= 5);
        QStringList opened;
        // The handler receives the topic of each clicked link instead of the manual opening, so
        // the clicks can be counted.
        dialog->setTopicHandler([&](const QString& topic) { opened << topic; });
        for (const QString& href : hrefs)
            emit dialog->text().anchorClicked(QUrl(href));
        QCOMPARE(opened.size(), hrefs.size());
        // Each opened topic must be one of kAllTopics, the list the help window's own tests check
        // against the manual.
        for (const QString& topic : opened)
            QVERIFY2(
                std::find(qvr::help::kAllTopics.begin(), qvr::help::kAllTopics.end(), topic.toStdString())
                    != qvr::help::kAllTopics.end(),
                qPrintable(topic));
        guitest::screenshot(*dialog, QStringLiteral("online-programming"));
        // A second command raises the same window.
        command->trigger();
        QCOMPARE(desktop->frame().findChildren<OnlineProgrammingDialog*>().size(), qsizetype(1));
    }

    void theNetworkDialogsToExcelExportsTheNetwork()
    {
        auto desktop = startWith({});
        const auto workbook = folder / "network.xlsx";
        std::vector<std::filesystem::path> opened;
        // The file question is answered with the workbook path, and the opener only records the
        // path, so the export runs without file dialogs or a spreadsheet program.
        desktop->interchange().setFileAsker([&](const FileQuestion&) { return std::optional(workbook); });
        desktop->interchange().setWorkbookOpener(
            [&](const std::filesystem::path& p) { opened.push_back(p); });
        bool enabled = false;
        // Runs once the network dialog is up modally; the button state is read before the click so
        // a disabled button cannot pass by accident, and accept ends the modal loop.
        guitest::WhenModal<NetworkDialog> design([&](NetworkDialog& dialog) {
            auto* toExcel = guitest::child<QPushButton>(dialog, "toExcel");
            enabled = toExcel->isEnabled();
            guitest::screenshot(dialog, QStringLiteral("network-design-program"));
            toExcel->click();
            dialog.accept();
        });
        // Returns only after the dialog closes, by which time the lambda has run and the export
        // has finished.
        desktop->frame().action(Command::NetworkDesign)->trigger();
        QVERIFY(enabled);
        QVERIFY(std::filesystem::exists(workbook));
        QCOMPARE(opened, std::vector<std::filesystem::path> {workbook});
        // The project starts with no messages and still exports one network.
        QCOMPARE(
            prompt.texts("info").back(), std::string("Successfully exported 1 Network(s) to Excel file."));
    }

    void cutInTheListAsksCopiesAndDeletesAsOneStep()
    {
        auto desktop = startWith({1, 2, 3});
        QAction* cut = desktop->frame().action(Command::Cut);
        QVERIFY(cut->isEnabled());
        MessageListForm& list = desktop->messageList();
        // With the list view focused, Cut acts on the selected messages rather than on text.
        list.view().setFocus();
        list.selectNumbers({1, 3});
        // With the answer No the question is shown, but nothing is deleted and nothing reaches the
        // import buffer.
        prompt.answers = {PromptAnswer::No};
        cut->trigger();
        QCOMPARE(
            prompt.texts("yesno"), std::vector<std::string> {"Do you want to delete selected message(s)?"});
        QCOMPARE(desktop->project().GetMessages().GetCount(), size_t(3));
        QVERIFY(desktop->project().GetImportBuffer().IsEmpty());

        // Answering Yes removes messages 1 and 3 and puts both in the import buffer, leaving
        // message 2.
        prompt.answers = {PromptAnswer::Yes};
        cut->trigger();
        QCOMPARE(desktop->project().GetMessages().GetCount(), size_t(1));
        QCOMPARE(desktop->project().GetImportBuffer().GetCount(), size_t(2));
        QVERIFY(desktop->project().GetImportBuffer().PeekByNumber(3) != nullptr);
        QUndoStack& history = desktop->edits().undoStack();
        // Both deletions are one undo step, so a single undo brings all three messages back.
        QCOMPARE(history.undoText(), QStringLiteral("Cut 2 Messages"));
        history.undo();
        QCOMPARE(desktop->project().GetMessages().GetCount(), size_t(3));
    }

    void cutInATextFieldCutsItsText()
    {
        auto desktop = startWith({1});
        // A text field of the main window (as the editing toolbars could hold one).
        auto* field = new QLineEdit(QStringLiteral("PUMP 1"));
        // addWidget makes the toolbar the field's parent, so the field is deleted with the window.
        desktop->frame().toolBars()[0]->addWidget(field);
        // Focus only moves into an active window, so the test waits for activation before focusing
        // the field; QTRY_COMPARE keeps polling until the focus arrives.
        desktop->frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&desktop->frame()));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        field->selectAll();
        // With a text field focused, Cut acts on the text: the clipboard gets it, no deletion
        // question appears and the messages stay.
        desktop->frame().action(Command::Cut)->trigger();
        QCOMPARE(field->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("PUMP 1"));
        QVERIFY(prompt.texts("yesno").empty());
        QCOMPARE(desktop->project().GetMessages().GetCount(), size_t(1));
    }

    void theUtilitiesButtonsCanBeToldApart()
    {
        auto desktop = startWith({});
        // The toolbar at index 4 is taken as the Utilities bar.
        QToolBar* bar = desktop->frame().toolBars()[4];
        std::set<QString> names;
        std::set<QString> tips;
        std::set<QByteArray> icons;
        // Sets drop duplicates, so any two buttons sharing a name, a tooltip or the same icon
        // pixels make a set smaller than 8.
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            QVERIFY(button != nullptr);
            names.insert(button->accessibleName());
            tips.insert(action->toolTip());
            // Icons are compared as the raw pixels of a 22 by 22 rendering.
            QImage image = action->icon().pixmap(22, 22).toImage();
            icons.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        QCOMPARE(names.size(), size_t(8));
        // As sets, each tooltip equals its button's accessible name.
        QCOMPARE(tips, names);
        QCOMPARE(icons.size(), size_t(8));
        QVERIFY(names.count(QStringLiteral("Export Messages to Excel")) == 1);
        QVERIFY(names.count(QStringLiteral("Import Network from CSV")) == 1);
        // The menus keep their short texts under Export Messages and the like.
        QCOMPARE(
            desktop->frame().action(Command::ExportMessagesExcel)->text(), QStringLiteral("&Excel Format"));
        // The larger icons are only for the screenshot, taken after all checks.
        bar->setIconSize(QSize(32, 32));
        guitest::screenshot(*bar, QStringLiteral("utilities-toolbar"));
    }

    // File > Open asks to save only a project that changed since it was loaded or saved.
    void openAsksToSaveOnlyAChangedProject()
    {
        auto desktop = startWith({1});
        // A change to the description makes the project count as changed, so Open asks first; the
        // answer Cancel stops the open.
        desktop->project().GetHeader().SetDescription("changed");
        prompt.answers = {PromptAnswer::Cancel};
        desktop->frame().action(Command::Open)->trigger();
        QCOMPARE(prompt.texts("yesnocancel"),
            std::vector<std::string> {"Do you want to save current project? (plant.qvr)"});
        // Restoring the loaded value makes the project unchanged again, so the second Open must
        // not ask.
        desktop->project().GetHeader().SetDescription("");
        // Back as loaded: straight to Project Information (left here by Exit, confirmed).
        QString shown;
        // Closes the Project Information dialog as soon as it is up modally and records its title.
        guitest::WhenModal<ProjectInfoDialog> exit([&](ProjectInfoDialog& dialog) {
            shown = dialog.windowTitle();
            dialog.close();
        });
        // This Yes is queued, but the single recorded question afterwards shows that the prompt
        // was not asked again.
        prompt.answers = {PromptAnswer::Yes};
        desktop->frame().action(Command::Open)->trigger();
        QCOMPARE(shown, QStringLiteral("Project Information"));
        QCOMPARE(prompt.texts("yesnocancel").size(), size_t(1));
    }

    void aFirstRunKeepsProjectsInTheDocumentsFolder()
    {
        // On a first run the project folder is a QVRPro Projects folder in Documents, with a
        // trailing slash.
        const QString expected
            = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/QVRPro Projects/";
        // The folder is removed first, so the check below shows that the app creates it.
        QDir(expected).removeRecursively();
        {
            // The inner scope ends this app before the second one starts.
            auto desktop = startWith({});
            QCOMPARE(QString::fromStdString(desktop->settings().projectFolder), expected);
            QVERIFY(QFileInfo(expected).isDir());
        }
        // A folder saved before holds.
        store->writeString("PathToProjectFolder", "Path", folder.string() + "/");
        auto desktop = startWith({});
        QCOMPARE(desktop->settings().projectFolder, folder.string() + "/");
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(WindowCommandsTest)
#include "WindowCommandsTest.moc"
