// The message list: the model under QAbstractItemModelTester, header sorting on every key both
// ways with the selection kept, deleting with both answers, copying into the import buffer,
// the context menu's enabling rules and the list's keys, driven through the real widgets.
#include "app/MessageListForm.h"
#include "app/FindDialog.h"
#include "app/MessageEdits.h"
#include "app/MessageListModel.h"
#include "app/MessagePasteDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ProjectFixtures.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

using qvr::PromptAnswer;

namespace {

// Builds a test message through guitest::message and aims it at a group and unit. Group 0, unit 0
// (message 3) names no group, and it sorts last by group name in the sort data below.
CMessage message(uint16_t number, const char* text, uint16_t group, uint16_t unit)
{
    CMessage m = guitest::message(number, text);
    m.GetAttributes().SetTargetGroup(group);
    m.GetAttributes().SetTargetUnit(unit);
    return m;
}

// Messages in the order they were added (under sort key 0 that is number order).
void fillRichProject(CQVRProApp& app)
{
    // Two groups, each with unit 1. Messages 2 and 12 go to "Assembly" and 1 and 10 to "Boiler
    // House", so the ascending group sort gives 2, 12, 1, 10, 3.
    CNetwork& network = app.GetNetwork();
    for (uint16_t g = 1; g <= 2; ++g) {
        CGroup group;
        group.SetGroupNumber(g);
        group.SetGroupName(g == 1 ? "Boiler House" : "Assembly");
        network.AddGroup(group);
        CUnit unit;
        unit.SetGroupNumber(g);
        unit.SetUnitNumber(1);
        unit.SetUnitName(g == 1 ? "Boiler panel" : "Line 3 panel");
        network.AddUnit(unit);
    }
    // Each message sets different flags so that every flag column tells the rows apart. Clear
    // Display and Display on master read YES unless a message turns them off, as 12 and 10 do.
    CMessage m1 = message(1, "PUMP 1 FAILED", 1, 1);
    m1.GetAttributes().SetBlink(true);
    CMessage m2 = message(2, "Line stopped", 2, 1);
    m2.GetAttributes().SetScrollingEnabled(true);
    m2.GetAttributes().SetLogMessage(true);
    // Message 3 has no text of its own. Being chained, its text cell shows its chain list instead,
    // and it sorts first by text.
    CMessage m3 = message(3, "", 0, 0);
    m3.GetAttributes().SetChained(true);
    m3.SetChainList({1, 10, 12});
    CMessage m4 = message(10, "Air pressure low", 1, 1);
    m4.GetAttributes().SetCenter(true);
    m4.GetAttributes().SetSuppressOnMaster(true);
    CMessage m5 = message(12, "Boiler OK", 2, 1);
    m5.GetAttributes().SetClearDisplay(false);
    // QVERIFY here returns only from this helper on failure, not from the calling test.
    for (const CMessage* m : {&m1, &m2, &m3, &m4, &m5})
        QVERIFY(app.GetMessages().Add(*m) != nullptr);
}

// The message numbers in the model's row order, which is the order the list shows after a sort.
std::vector<int> columnNumbers(MessageListModel& model)
{
    std::vector<int> numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        numbers.push_back(model.numberAt(row));
    return numbers;
}

// Searches every QAction under the menu by its exact text and returns nullptr when none matches.
// Callers treat nullptr as fatal.
QAction* menuItem(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Each test gets a fresh list filled by fillRichProject in init and closed in cleanup. The form,
// edits, app and prompt come from the fixture.
class MessageListFormTest : public guitest::MessageListFixture {
    Q_OBJECT

private slots:
    void init()
    {
        openList(fillRichProject);
        form->resize(1250, 300);
    }
    void cleanup() { closeList(); }

    void modelPassesTheTester()
    {
        // The tester is attached before the sorts and the delete, so it checks every change signal
        // they emit. Failures are reported as QtTest failures.
        QAbstractItemModelTester tester(
            &form->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int column = 0; column < MessageListModel::ColumnCount; ++column)
            form->sortByColumn(column);
        form->selectNumbers({2, 10});
        const uint16_t gone[] = {2, 10};
        // deleteMessages returns how many it removed. Five messages less these two leaves 3 rows.
        QCOMPARE(edits->deleteMessages(gone), size_t(2));
        form->reload();
        QCOMPARE(form->model().rowCount(), 3);
    }

    void cellsFollowTheColumnTable()
    {
        MessageListModel& model = form->model();
        // Collects all ColumnCount cells of the row that holds the message with this number,
        // wherever sorting put it.
        const auto row = [&](int number) {
            QStringList cells;
            const int r = model.rowOfNumber(static_cast<uint16_t>(number));
            for (int column = 0; column < MessageListModel::ColumnCount; ++column)
                cells << model.index(r, column).data().toString();
            return cells;
        };
        QCOMPARE(row(1),
            QStringList({"1", "PUMP 1 FAILED", "Boiler House", "Boiler panel", "NO", "NO", "YES", "NO", "YES",
                "YES", "NO"}));
        // Chained: the text is what it chains, and every flag after Chain reads NO.
        QCOMPARE(row(3)[1], QString("Chain: 1, 10, 12"));
        // mid(4) skips number, text, group and unit, leaving the flags from Chain on. Message 3
        // reads NO even for Clear Display and Display on master, which are YES elsewhere by
        // default.
        QCOMPARE(row(3).mid(4), QStringList({"YES", "NO", "NO", "NO", "NO", "NO", "NO"}));
        // Message 10: Center YES, and Display on master NO because it is suppressed on master.
        QCOMPARE(row(10).mid(4), QStringList({"NO", "NO", "YES", "YES", "NO", "NO", "NO"}));
        QCOMPARE(model.headerData(9, Qt::Horizontal).toString(), QString("Display on master"));
        QCOMPARE(guitest::child<QLabel>(*form, "totalMessages")->text(), QString("Total Messages: 5"));
        // Only the prefix is checked; the master name after it is not fixed by this project.
        QVERIFY(guitest::child<QLabel>(*form, "masterName")->text().startsWith("QVR Master:  "));
    }

    // Each row gives the ascending order. Among equal keys, messages come in number order (Scroll:
    // only 2 scrolls, so 1, 3, 10, 12, 2). The descending check expects that tie order reversed
    // too. Column 3 is left out.
    void sortsOnEachKeyBothWaysKeepingTheSelection_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<std::vector<int>>("ascending");
        QTest::newRow("Msg #") << 0 << std::vector<int> {1, 2, 3, 10, 12};
        QTest::newRow("Message") << 1 << std::vector<int> {3, 10, 12, 2, 1}; // 3: chained, no text
        QTest::newRow("Group Name") << 2 << std::vector<int> {2, 12, 1, 10, 3}; // 3: "DEFAULT GROUP"
        QTest::newRow("Chain") << 4 << std::vector<int> {1, 2, 10, 12, 3};
        QTest::newRow("Scroll") << 5 << std::vector<int> {1, 3, 10, 12, 2};
        QTest::newRow("Clear Display") << 6 << std::vector<int> {3, 12, 1, 2, 10};
        QTest::newRow("Center") << 7 << std::vector<int> {1, 2, 3, 12, 10};
        QTest::newRow("Blink") << 8 << std::vector<int> {2, 3, 10, 12, 1};
        QTest::newRow("Display on master") << 9 << std::vector<int> {3, 10, 1, 2, 12};
        QTest::newRow("Log") << 10 << std::vector<int> {1, 3, 10, 12, 2};
    }
    void sortsOnEachKeyBothWaysKeepingTheSelection()
    {
        QFETCH(int, column);
        QFETCH(std::vector<int>, ascending);
        form->selectNumbers({10});
        QHeaderView* header = form->view().horizontalHeader();
        // sectionClicked is emitted directly as the signal, the way a header click would. Sort key
        // 0 starts ascending, so its first click gives descending and the second returns to
        // ascending.
        if (column != 0) // column 0 is the current key: its first click flips it
            header->sectionClicked(column);
        else {
            header->sectionClicked(0);
            header->sectionClicked(0);
        }
        QCOMPARE(columnNumbers(form->model()), ascending);
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // The selection is kept by message number, not by row, so 10 stays selected after its row
        // moves.
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {10});
        header->sectionClicked(column);
        const std::vector<int> descending(ascending.rbegin(), ascending.rend());
        QCOMPARE(columnNumbers(form->model()), descending);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {10});
        // The current index moves with the kept message as well.
        QCOMPARE(form->view().currentIndex().row(), form->model().rowOfNumber(10));
    }

    void unitNameAndShortListsDoNotSort()
    {
        // Sorting by text first puts the indicator on section 1. The click on the unit column must
        // then leave both the order and the indicator as they were.
        form->view().horizontalHeader()->sectionClicked(1);
        const std::vector<int> before = columnNumbers(form->model());
        form->view().horizontalHeader()->sectionClicked(MessageListModel::UnitColumn);
        QCOMPARE(columnNumbers(form->model()), before);
        QCOMPARE(form->view().horizontalHeader()->sortIndicatorSection(), 1);

        // With a single message, a header click must leave the store's sort key at 0 and
        // ascending.
        CQVRProApp single;
        QVERIFY(single.GetMessages().Add(message(7, "ONE", 0, 0)) != nullptr);
        MessageEdits singleEdits(single);
        MessageListForm one(single, singleEdits, prompt);
        one.view().horizontalHeader()->sectionClicked(1);
        QCOMPARE(single.GetMessages().GetSortKey(), 0);
        QVERIFY(single.GetMessages().IsAscending());
    }

    void deleteAsksAndNoChangesNothing()
    {
        // The first Delete is answered No: the question is recorded, but all five messages stay.
        form->selectNumbers({1, 3, 12});
        prompt.answers = {PromptAnswer::No};
        QTest::keyClick(&form->view(), Qt::Key_Delete);
        QCOMPARE(
            prompt.texts("yesno"), std::vector<std::string> {"Do you want to delete selected message(s)?"});
        QCOMPARE(columnNumbers(form->model()), (std::vector<int> {1, 2, 3, 10, 12}));

        prompt.answers = {PromptAnswer::Yes};
        QTest::keyClick(&form->view(), Qt::Key_Delete);
        QCOMPARE(columnNumbers(form->model()), (std::vector<int> {2, 10}));
        QVERIFY(!app->GetMessages().Contains(1) && !app->GetMessages().Contains(3));
        QCOMPARE(guitest::child<QLabel>(*form, "totalMessages")->text(), QString("Total Messages: 2"));
        QVERIFY(form->selectedNumbers().empty());
        // With nothing selected Delete asks nothing.
        QTest::keyClick(&form->view(), Qt::Key_Delete);
        // Still only the two questions asked earlier.
        QCOMPARE(prompt.texts("yesno").size(), size_t(2));
    }

    void copyFillsTheImportBufferInListOrder()
    {
        app->GetImportBuffer().Add(message(400, "OLD", 0, 0));
        // By text, 10 ("Air pressure low") comes before 1 ("PUMP 1 FAILED"). The copy follows that
        // list order, not number order.
        form->view().horizontalHeader()->sectionClicked(1); // by text: 10, 12, 3, 2, 1
        form->selectNumbers({1, 10});
        QTest::keyClick(&form->view(), Qt::Key_C, Qt::ControlModifier);
        std::vector<int> copied;
        for (const CMessage& m : app->GetImportBuffer().Messages())
            copied.push_back(m.GetNumber());
        // Message 400 is gone from the buffer: the copy replaced what it held.
        QCOMPARE(copied, (std::vector<int> {10, 1}));
    }

    // Messages 1 and 2 pasted from 2 on land on 2 and 3, both in use.
    void pasteWithEachOverwriteChoice_data()
    {
        // Do not overwrite keeps the old texts of 2 and 3. Overwrite puts message 1's text on 2
        // and message 2's text on 3. Confirm asks once per message in use: No keeps 2, Yes writes
        // message 2's text over 3.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<std::vector<PromptAnswer>>("answers");
        QTest::addColumn<QStringList>("texts"); // of 2 and 3 afterwards
        QTest::newRow("do not overwrite") << "doNotOverwrite" << std::vector<PromptAnswer> {}
                                          << QStringList({"Line stopped", "Chain: 1, 10, 12"});
        QTest::newRow("overwrite") << "overwrite" << std::vector<PromptAnswer> {}
                                   << QStringList({"PUMP 1 FAILED", "Line stopped"});
        QTest::newRow("confirm: no, yes")
            << "confirmOverwrite" << std::vector<PromptAnswer> {PromptAnswer::No, PromptAnswer::Yes}
            << QStringList({"Line stopped", "Line stopped"});
    }
    void pasteWithEachOverwriteChoice()
    {
        QFETCH(QString, choice);
        QFETCH(std::vector<PromptAnswer>, answers);
        QFETCH(QStringList, texts);
        // Messages 1 and 2 go into the import buffer first. Selecting 12 before the paste checks
        // that the paste leaves the selection alone.
        form->selectNumbers({1, 2});
        form->copySelected();
        MessageListHooks hooks;
        // The hook stands in for the form's paste step. Checks inside it use qFatal because
        // QVERIFY's plain return does not fit a lambda that returns a bool.
        hooks.paste = [&] {
            MessagePasteDialog dialog(*app, *edits, prompt);
            auto* start = guitest::child<QLineEdit>(dialog, "startNumber");
            start->setText("abc");
            dialog.accept(); // refused: stays open, nothing pasted
            if (prompt.texts("error") != std::vector<std::string> {"ERR_MSG_08: Incorrect Message Number"})
                qFatal("no ERR_MSG_08");
            start->setText("2");
            auto* plan = guitest::child<QTableWidget>(dialog, "pastePlan");
            // Row 1 is the second copied message, planned onto number 3, which message 3 already
            // uses.
            if (plan->rowCount() != 2 || plan->item(1, 1)->text() != "3 (in use)")
                qFatal("wrong plan");
            guitest::child<QRadioButton>(dialog, qPrintable(choice))->setChecked(true);
            guitest::screenshot(dialog, "message-paste");
            prompt.answers.assign(answers.begin(), answers.end());
            dialog.accept();
            // The dialog's done flag becomes the hook's result.
            return dialog.result().done;
        };
        form->setHooks(hooks);
        form->selectNumbers({12});
        QTest::keyClick(&form->view(), Qt::Key_V, Qt::ControlModifier);
        // One yes/no question per scripted answer: none for the two plain choices, two for
        // confirm.
        QCOMPARE(prompt.texts("yesno").size(), answers.size());
        QCOMPARE(form->model().rowCount(), 5);
        QCOMPARE(form->model().index(form->model().rowOfNumber(2), 1).data().toString(), texts[0]);
        QCOMPARE(form->model().index(form->model().rowOfNumber(3), 1).data().toString(), texts[1]);
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {12});
    }

    // Any Word for ALARM PUMP finds a message with PUMP alone; the found message is selected
    // alone; past the end the wrap question comes.
    void findNextSelectsTheFoundMessage()
    {
        FindDialog find(*app, *edits, *form, prompt);
        guitest::child<QLineEdit>(find, "findWhat")->setText("ALARM PUMP");
        guitest::child<QRadioButton>(find, "anyWord")->setChecked(true);
        form->selectNumbers({10, 12});
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
        QVERIFY(find.findNext()); // past 12, from the top: 1
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {1});
        guitest::child<QRadioButton>(find, "allWords")->setChecked(true);
        // All Words also needs ALARM, which no message has. The wrap question comes again, is
        // answered No, and the selection stays on 1.
        QVERIFY(!find.findNext());
        QCOMPARE(prompt.texts("yesno"),
            std::vector<std::string>(2, "String not found! Do you want to start from top to bottom?"));
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {1});
        guitest::screenshot(find, "find");
    }

    void contextMenuEnablingRules()
    {
        // The hooks are set so the menu has its edit, send and paste items; paste here does
        // nothing and returns false.
        int editRequests = 0;
        MessageListHooks hooks;
        hooks.editMessage = [&](std::optional<uint16_t>) { ++editRequests; };
        hooks.sendMessage = [](uint16_t, bool) {};
        hooks.paste = [] { return false; };
        form->setHooks(hooks);
        // Builds a fresh menu on each call, so the result reflects the current selection and
        // buffer. A missing item aborts the test.
        const auto enabled = [&](const char* text) {
            std::unique_ptr<QMenu> menu = form->contextMenu();
            QAction* action = menuItem(*menu, QString::fromLatin1(text));
            if (action == nullptr)
                qFatal("no menu item %s", text);
            return action->isEnabled();
        };
        // With nothing selected, every item that acts on a selection is disabled. Paste is
        // disabled too until copySelected below fills the buffer.
        form->selectNumbers({});
        for (const char* item : {"Properties", "Delete Messages", "Copy Messages",
                 "Send this Message to Slave", "Send this Message to Master", "Paste Messages"})
            QVERIFY2(!enabled(item), item);
        QVERIFY(enabled("Add Message"));
        QVERIFY(enabled("By Msg #"));
        form->selectNumbers({1, 2});
        // Two selected: Properties and sending to master are off, while Delete and Copy work on
        // any number of messages.
        QVERIFY(!enabled("Properties") && !enabled("Send this Message to Master"));
        QVERIFY(enabled("Delete Messages") && enabled("Copy Messages"));
        form->selectNumbers({2});
        QVERIFY(enabled("Properties") && enabled("Send this Message to Slave"));
        form->copySelected();
        QVERIFY(enabled("Paste Messages"));

        // With no messages left, sorting by number or by name is disabled, but sorting by group
        // name stays enabled.
        app->GetMessages().RemoveAll();
        form->reload();
        QVERIFY(!enabled("By Msg #") && !enabled("By Msg Name") && enabled("By Group Name"));
    }

    void screenshotOfARichProject()
    {
        form->selectNumbers({2, 10});
        form->view().horizontalHeader()->sectionClicked(2);
        guitest::screenshot(*form, "message-list");
    }
};

QTEST_MAIN(MessageListFormTest)
#include "MessageListFormTest.moc"
