// The tools around the message editor: the two editing toolbars sent to whichever text box had
// the focus last, the character picker, and "Message Properties - Default Values".
#include "app/CharacterPicker.h"
#include "app/MainFrame.h"
#include "app/MessagePropertiesDialog.h"
#include "app/TextCommandRouter.h"
#include "project/MessageTexts.h"
#include "tests/gui/GuiTestSupport.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace qvr;
using qvr::test::ScriptedPrompt;

// Qt Test fixture whose private slots each run as one test case, in declaration order, under the
// main function generated by QTEST_MAIN.
class MessageEditingToolsTest : public QObject {
    Q_OBJECT

private slots:
    void toolbarsGoToTheBoxThatHadTheFocus()
    {
        MainFrame frame;
        TextCommandRouter router(frame);
        // The chooser answers 6 without showing any window, so triggering InsertAscii below needs
        // no user input.
        router.setCharacterChooser([] { return std::optional<int>(6); });
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* first = new CMsgTextCtrl;
        auto* second = new CMsgTextCtrl;
        layout->addWidget(first);
        layout->addWidget(second);
        first->setStoredText("AB\xFF");
        // No box has had the focus yet, so the router has no target and the colour command stays
        // disabled.
        QVERIFY(!frame.action(Command::ColourGreen)->isEnabled());
        host.show();
        host.activateWindow();
        // Focus only moves once the window is active; QTRY_COMPARE then spins the event loop until
        // the router has seen the new focus.
        QVERIFY(QTest::qWaitForWindowActive(&host));

        first->setFocus();
        QTRY_COMPARE(router.target(), first);
        QVERIFY(frame.action(Command::ColourGreen)->isEnabled());
        first->selectAll();
        // With the whole text selected, the colour command puts its code in front of the selection
        // and keeps the letters after it.
        frame.action(Command::ColourGreen)->trigger();
        QCOMPARE(first->storedText(),
            std::string("\x1B"
                        "C2AB\xFF"));

        second->setFocus();
        QTRY_COMPARE(router.target(), second);
        // The focus leaving for another window keeps the box the user typed in.
        frame.show();
        // Activating the frame takes the focus away from both boxes, yet the router keeps second
        // as its target, so the frame's commands still reach it.
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(router.target(), second);
        // Picks the second entry of the InsertTime button's menu, not the button's own default.
        frame.action(Command::InsertTime)->menu()->actions().at(1)->trigger(); // <HH:MM>
        frame.findChild<QAction*>(QStringLiteral("dataset2digit3"))->trigger();
        frame.action(Command::InsertAscii)->trigger();
        frame.action(Command::InsertDate)->trigger(); // the button: the first date field
        // Four insertions land in second only; the unchanged text of first shows that no command
        // went to the earlier box.
        QCOMPARE(second->storedText(), std::string(5, '\x81') + "\x8C\x07" + std::string(9, '\x82') + "\xFF");
        QCOMPARE(first->storedText(),
            std::string("\x1B"
                        "C2AB\xFF"));

        // The box's own menu: the 4-inch size on the selection, and the toolbars.
        first->selectAll();
        // A fresh command menu is built on each call; the comma expression triggers the matching
        // subitem and returns true, and false means no menu and item pair matched.
        const auto entry = [&](const QString& menu, const QString& item) {
            std::unique_ptr<QMenu> commands = first->createCommandMenu();
            for (QAction* action : commands->actions())
                if (action->text() == menu)
                    for (QAction* sub : action->menu()->actions())
                        if (sub->text() == item)
                            return sub->trigger(), true;
            return false;
        };
        // The size code is added in front of the existing colour code, and the selected text stays
        // as it was.
        QVERIFY(entry(QStringLiteral("Font Size"), QStringLiteral("4\" High")));
        QCOMPARE(first->storedText(),
            std::string("\x1B"
                        "1\x1B"
                        "C2AB\xFF"));
        // Here the selected letters are replaced by the dataset code, while both leading codes
        // stay.
        QVERIFY(entry(QStringLiteral("Insert Dataset"), QStringLiteral("Dataset 4, Digit 5")));
        QCOMPARE(first->storedText(),
            std::string("\x1B"
                        "1\x1B"
                        "C2\x98\xFF"));
        // The toolbar is hidden first, so the check below proves that the Show Toolbar entry makes
        // it visible again.
        frame.toolBars()[6]->hide();
        QVERIFY(entry(QStringLiteral("Show Toolbar"), QStringLiteral("Data Set")));
        QVERIFY(!frame.toolBars()[6]->isHidden());

        host.hide();
        // Hiding the host takes the focus from the box, so the router drops its target and the
        // commands turn disabled again; this happens asynchronously, hence the polling.
        QTRY_VERIFY(!frame.action(Command::ColourGreen)->isEnabled());
        QVERIFY(router.target() == nullptr);
    }

    void characterPickerNamesEveryControlCharacter()
    {
        CharacterPicker picker;
        auto* list = picker.findChild<QListWidget*>(QStringLiteral("characters"));
        // One entry per code from 0x01 to 0x1F, which is 31 items; 0x00 has no entry.
        QCOMPARE(list->count(), 31);
        QCOMPARE(list->item(0)->text(), QStringLiteral("<0x01>   SOH - Start of heading"));
        QCOMPARE(list->item(30)->text(), QStringLiteral("<0x1F>   US - Unit separator"));
        picker.setSelectedIndex(6);
        QCOMPARE(picker.selectedIndex(), 6);
        guitest::screenshot(picker, QStringLiteral("character-picker"));
    }

    void messagePropertiesCheckThenStoreTheDefaults()
    {
        CQVRProApp app;
        ScriptedPrompt prompt;
        MessagePropertiesDialog dialog(app, prompt);
        dialog.show();
        // The chain list is hidden when the dialog edits the defaults.
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("chainList"))->isHidden());
        const auto box
            = [&](const char* name) { return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name)); };
        const auto spin
            = [&](const char* name) { return dialog.findChild<QSpinBox*>(QString::fromLatin1(name)); };
        box("centerMessage")->click();
        box("enableScrolling")->click();
        box("scrollsUpwards")->click();
        spin("topLine")->setValue(3);
        spin("bottomLine")->setValue(2);
        box("displayOnSlaves")->click();
        // Two clicks leave the option off, so no prompt has been raised before OK.
        box("displayOnSlaves")->click(); // off again: no question in the defaults
        QVERIFY(prompt.events.empty());
        guitest::screenshot(dialog, QStringLiteral("message-properties"));
        box("ok")->click();
        QCOMPARE(prompt.texts("warn"), std::vector<std::string> {msgtext::kDefaultsBottomBelowTop});
        QVERIFY(dialog.isVisible());
        QVERIFY(!app.GetDefaultAttributes().GetCenter());
        spin("bottomLine")->setValue(4);
        // A rate of 0 is outside 1 to 100, and the error text is formatted with those two bounds.
        spin("scrollRate")->setValue(0);
        box("ok")->click();
        QCOMPARE(prompt.texts("error"),
            std::vector<std::string> {msgtext::formatMessageText(msgtext::kInvalidScrollRate, 1, 100)});
        spin("scrollRate")->setValue(50);
        box("ok")->click();
        // Only when every check passes does the dialog close and write the defaults to the app.
        QVERIFY(!dialog.isVisible());
        const CMessageAttributes& stored = app.GetDefaultAttributes();
        QVERIFY(stored.GetCenter() && stored.GetScrollingEnabled() && !stored.GetScrollLeft());
        QCOMPARE(stored.GetTopLine(), uint16_t {3});
        QCOMPARE(stored.GetBottomLine(), uint16_t {4});
        QCOMPARE(stored.GetScrollRate(), uint16_t {50});

        // Cancel keeps the defaults as they were.
        MessagePropertiesDialog again(app, prompt);
        again.findChild<QAbstractButton*>(QStringLiteral("centerMessage"))->click();
        // Rejecting drops the centre toggle, so the stored value set by the first dialog remains.
        again.reject();
        QVERIFY(app.GetDefaultAttributes().GetCenter());
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MessageEditingToolsTest)
#include "MessageEditingToolsTest.moc"
