// The edit history of the message database, driven through the real windows: undo and redo of
// add, edit, delete and paste give back the very list (every message encoded as the panel
// stores it, in list order); a step taken back after a sort finds its messages; a change made
// around the history ends it; the list model stays consistent (QAbstractItemModelTester) through
// every kind of change. In the program: Undo/Redo in the Edit menu with the step's name and the
// usual keys, the modified mark and its clean state after a save, the history ending at Save As
// and at a new project.
#include "app/MessageEdits.h"
#include "app/DesktopApp.h"
#include "app/MessageDetailsDialog.h"
#include "app/MessageListForm.h"
#include "app/MessageListModel.h"
#include "app/MessagePasteDialog.h"
#include "message/MessageImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"
#include "tests/gui/ProjectFixtures.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <memory>

using guitest::message;
using qvr::PromptAnswer;

namespace {

void fillProject(CQVRProApp& app)
{
    CMessage pump = message(1, "PUMP 1 FAILED");
    pump.GetAttributes().SetBlink(true);
    CMessage line = message(2, "LINE STOPPED");
    line.GetAttributes().SetScrollingEnabled(true);
    CMessage chained = message(3, "");
    chained.GetAttributes().SetChained(true);
    chained.SetChainList({1, 2});
    CMessage air = message(10,
        "\x1B"
        "C2AIR\xFFPRESSURE LOW");
    air.GetAttributes().SetCenter(true);
    for (const CMessage& m : {pump, line, chained, air, message(12, "BOILER OK"), message(20, "SHIFT START")})
        QVERIFY(app.GetMessages().Add(m) != nullptr);
}

// Each message as the panel stores it, with its number, in list order.
std::vector<std::pair<int, std::vector<uint8_t>>> encoded(const CQVRProApp& app)
{
    std::vector<std::pair<int, std::vector<uint8_t>>> list;
    for (const CMessage& m : app.GetMessages().Messages()) {
        std::vector<uint8_t> image;
        qvr::encodeMessageImage(m, qvr::modelOptions(m.GetAttributes(), app.GetMasterMainType()), 4, image);
        list.emplace_back(m.GetNumber(), std::move(image));
    }
    return list;
}

std::vector<int> numbers(const CQVRProApp& app)
{
    std::vector<int> out;
    for (const CMessage& m : app.GetMessages().Messages())
        out.push_back(m.GetNumber());
    return out;
}

} // namespace

class MessageEditsTest : public guitest::MessageListFixture {
    Q_OBJECT

private:
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::filesystem::path folder;

    std::filesystem::path savedProject() { return guitest::savedProject(folder, "plant.qvr", fillProject); }

    void pasteThroughTheDialog(const char* start, const char* choice)
    {
        MessageListHooks hooks;
        hooks.paste = [&] {
            MessagePasteDialog dialog(*app, *edits, prompt);
            guitest::child<QLineEdit>(dialog, "startNumber")->setText(QString::fromLatin1(start));
            guitest::child<QRadioButton>(dialog, choice)->setChecked(true);
            dialog.accept();
            return dialog.result().done;
        };
        form->setHooks(hooks);
        QTest::keyClick(&form->view(), Qt::Key_V, Qt::ControlModifier);
    }

    enum Change { Add, Edit, Delete, PasteOverwriting, PasteNew };

    void change(Change kind)
    {
        switch (kind) {
        case Add:
            QVERIFY(edits->addMessage(message(5, "NEW ONE")));
            QVERIFY(!edits->addMessage(message(5, "TAKEN"))); // refused: no step
            break;
        case Edit: {
            CMessage edited = *app->GetMessages().PeekByNumber(10);
            edited.SetText("EDITED\xFF");
            edited.GetAttributes().SetBlink(true);
            QVERIFY(edits->storeMessage(edited));
            break;
        }
        case Delete:
            form->selectNumbers({1, 3, 12, 20});
            prompt.answers = {PromptAnswer::Yes};
            QTest::keyClick(&form->view(), Qt::Key_Delete);
            break;
        case PasteOverwriting:
            form->selectNumbers({1, 2, 3});
            form->copySelected();
            pasteThroughTheDialog("10", "overwrite"); // 10, 11 (new), 12
            break;
        case PasteNew:
            form->selectNumbers({1, 10});
            form->copySelected();
            pasteThroughTheDialog("", "doNotOverwrite"); // own numbers: nothing pasted
            pasteThroughTheDialog("30", "confirmOverwrite");
            break;
        }
    }

private slots:
    void init()
    {
        openList(fillProject);
        tester = std::make_unique<QAbstractItemModelTester>(
            &form->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        folder = guitest::freshFolder(QTest::currentTestFunction());
    }
    void cleanup()
    {
        tester.reset();
        closeList();
    }

    void undoAndRedoGiveBackTheVeryList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("add") << int(Add) << "Add Message #5";
        QTest::newRow("edit") << int(Edit) << "Edit Message #10";
        QTest::newRow("delete") << int(Delete) << "Delete 4 Messages";
        QTest::newRow("paste overwriting") << int(PasteOverwriting) << "Paste 3 Messages";
        QTest::newRow("paste on new numbers") << int(PasteNew) << "Paste 2 Messages";
    }
    void undoAndRedoGiveBackTheVeryList()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        // A list in another order than the numbers: the places matter.
        form->view().horizontalHeader()->sectionClicked(MessageListModel::TextColumn);
        const auto before = encoded(*app);
        change(Change(kind));
        const auto after = encoded(*app);
        QVERIFY(after != before);
        QUndoStack& stack = edits->undoStack();
        QCOMPARE(stack.count(), 1);
        QCOMPARE(stack.undoText(), name);
        QVERIFY(edits->modified());
        for (int round = 0; round < 2; ++round) {
            stack.undo();
            QCOMPARE(encoded(*app), before);
            QVERIFY(!edits->modified());
            stack.redo();
            QCOMPARE(encoded(*app), after);
        }
        QCOMPARE(form->model().rowCount(), int(after.size()));
    }

    // Deleted, then sorted: undo puts the messages back into the sorted list.
    void aStepTakenBackAfterASortFindsItsMessages()
    {
        change(Delete);
        form->view().horizontalHeader()->sectionClicked(MessageListModel::TextColumn);
        form->selectNumbers({10});
        edits->undoStack().undo();
        QCOMPARE(numbers(*app), (std::vector<int> {3, 10, 12, 2, 1, 20})); // by plain text
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {10});
        edits->undoStack().redo();
        QCOMPARE(numbers(*app), (std::vector<int> {10, 2}));
    }

    void aChangeAroundTheHistoryEndsIt()
    {
        QVERIFY(edits->addMessage(message(5, "NEW")));
        QSignalSpy modified(edits.get(), &MessageEdits::modifiedChanged);
        edits->startProject();
        QCOMPARE(modified.takeFirst().at(0).toBool(), false);
        QVERIFY(edits->addMessage(message(6, "NEW")));
        app->GetMessages().RemoveByNumber(1); // not through the history
        QCOMPARE(edits->undoStack().count(), 0);
        QVERIFY(edits->modified());
        QCOMPARE(form->model().rowCount(), 7);
    }

    // An import is one step, and the list hears it as one reset, both ways.
    void aBulkImportIsOneStepAndOneReset()
    {
        QSignalSpy resets(&form->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&form->model(), &QAbstractItemModel::rowsInserted);
        form->selectNumbers({12});
        const auto before = encoded(*app);
        QVERIFY(edits->importMessages(QStringLiteral("Import Messages"), [&] {
            for (uint16_t n = 100; n < 300; ++n)
                app->GetMessages().Add(message(n, "IMPORTED"));
            return true;
        }));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(form->model().rowCount(), 206);
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {12});
        QCOMPARE(edits->undoStack().undoText(), QStringLiteral("Import Messages"));
        edits->undoStack().undo();
        QCOMPARE(encoded(*app), before);
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {12});
    }

    void theProgramsEditMenuAndModifiedMark()
    {
        const auto store = guitest::scratchSettings(folder);
        DesktopApp desktop(*store, DesktopOptions {savedProject(), std::nullopt}, &prompt);
        QVERIFY(desktop.start());
        MainFrame& frame = desktop.frame();
        QAction* undo = frame.action(Command::Undo);
        QAction* redo = frame.action(Command::Redo);
        QVERIFY(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
        QVERIFY(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
        QVERIFY(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QVERIFY(!frame.isWindowModified());

        MessageListForm& list = desktop.messageList();
        list.selectNumbers({2, 3});
        prompt.answers = {PromptAnswer::Yes};
        QTest::keyClick(&list.view(), Qt::Key_Delete);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete 2 Messages"));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        QVERIFY(frame.isWindowModified());
        QMenu* edit = nullptr;
        for (QAction* menu : frame.menuBar()->actions())
            if (menu->text() == QStringLiteral("&Edit"))
                edit = menu->menu();
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->actions().mid(0, 2), (QList<QAction*> {undo, redo}));
        guitest::screenshot(*edit, QStringLiteral("edit-menu"));
        edit->hide();

        undo->trigger();
        QCOMPARE(desktop.project().GetMessages().GetCount(), size_t(6));
        QVERIFY(!frame.isWindowModified()); // back where the file is
        QCOMPARE(redo->text(), QStringLiteral("&Redo Delete 2 Messages"));
        redo->trigger();
        QVERIFY(frame.isWindowModified());
        frame.action(Command::Save)->trigger();
        QVERIFY(!frame.isWindowModified());
        undo->trigger();
        QVERIFY(frame.isWindowModified()); // away from what was saved
        redo->trigger();
        QVERIFY(!frame.isWindowModified());

        // The message editor stores through the history too; confirming it unchanged is no step.
        auto* details = frame.findChild<MessageDetailsDialog*>();
        list.selectNumbers({12});
        QTest::mouseClick(guitest::child<QPushButton>(list, "editMessage"), Qt::LeftButton);
        details = frame.findChild<MessageDetailsDialog*>();
        QVERIFY(details != nullptr && details->isVisible());
        QVERIFY(details->confirm());
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete 2 Messages"));
        guitest::child<QCheckBox>(*details, "centerMessage")->click();
        QVERIFY(details->confirm());
        QCOMPARE(undo->text(), QStringLiteral("&Undo Edit Message #12"));
        QVERIFY(desktop.project().GetMessages().PeekByNumber(12)->GetAttributes().GetCenter());
        undo->trigger();
        QVERIFY(!desktop.project().GetMessages().PeekByNumber(12)->GetAttributes().GetCenter());
        details->close();

        // A new project (what Open does before its dialog) ends the history too.
        QVERIFY(desktop.edits().addMessage(message(44, "NEW")));
        QVERIFY(undo->isEnabled());
        desktop.project().NewProject();
        QVERIFY(!undo->isEnabled());
        // Save As: the project under its new name starts without history.
        list.selectNumbers({10});
        prompt.answers = {PromptAnswer::Yes};
        QTest::keyClick(&list.view(), Qt::Key_Delete);
        const QString copy = QString::fromStdString((folder / "copy.qvr").string());
        // Answered among all windows: the save's progress window may come up above it.
        guitest::WhenModal<QFileDialog> answer(
            [&](QFileDialog& dialog) { guitest::chooseFile(dialog, copy); });
        frame.action(Command::SaveAs)->trigger();
        QCOMPARE(desktop.project().GetFileName(), std::string("copy.qvr"));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QVERIFY(!frame.isWindowModified());
    }

    // Simulate Messages is checked while the preview window runs the simulation.
    void simulateMessagesShowsWhetherTheSimulationRuns()
    {
        const auto store = guitest::scratchSettings(folder);
        DesktopApp desktop(*store, DesktopOptions {savedProject(), std::nullopt}, &prompt);
        QVERIFY(desktop.start());
        auto* simulate = guitest::child<QPushButton>(desktop.messageList(), "simulateMessages");
        QVERIFY(simulate->isEnabled() && !simulate->isChecked());
        desktop.messageList().selectNumbers({2});
        QTest::mouseClick(simulate, Qt::LeftButton);
        auto* window = desktop.frame().findChild<QDialog*>(QStringLiteral("previewWindow"));
        QVERIFY(window != nullptr && window->isVisible());
        QVERIFY(simulate->isChecked());
        QTest::mouseClick(simulate, Qt::LeftButton); // toggled off: the window goes
        QVERIFY(!window->isVisible() && !simulate->isChecked());
        desktop.frame().action(Command::MessagePreview)->trigger();
        QVERIFY(window->isVisible() && simulate->isChecked());
        window->reject(); // closed by the user
        QVERIFY(!simulate->isChecked());
    }
};

QTEST_MAIN(MessageEditsTest)
#include "MessageEditsTest.moc"
