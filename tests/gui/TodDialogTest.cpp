// "Time of Day Messages" and its details dialog: the limit of 16 entries, the default message
// field, deleting.
#include "app/TodDialog.h"
#include "app/TodDetailsDialog.h"
#include "tests/gui/GuiTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using qvr::PromptAnswer;

using guitest::child;

class TodDialogTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests and reset in init(), so each test starts from an empty list and a prompt
    // without answers.
    CTodMessageList list;
    qvr::test::ScriptedPrompt prompt;

    // Adds `count` entries with the same time stamp and message numbers 300, 301 and so on. Each
    // Add must succeed.
    void fill(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            CTodMessage entry(qvr::TodStamp {1, 6, 8, 0});
            entry.SetMessageNumber(static_cast<uint16_t>(300 + i));
            QVERIFY(list.Add(entry));
        }
    }

private slots:
    void init()
    {
        list = CTodMessageList();
        prompt = {};
    }

    void theSixteenthEntryIsAddedThenTheLimitClosesTheDetails()
    {
        fill(15);
        // The third argument gives a message's text by its number; the details dialog shows it for
        // the chosen number.
        TodDialog dialog(list, prompt, [](uint16_t n) { return QStringLiteral("Text of %1").arg(n); });
        guitest::screenshot(dialog, QStringLiteral("time-of-day-messages"));
        QCOMPARE(child<QLabel>(dialog, "total")->text(), QStringLiteral("Total Messages: 15"));
        // With no row selected, Add/Edit opens the details in Add mode.
        QTest::mouseClick(child<QPushButton>(dialog, "addEdit"), Qt::LeftButton);
        TodDetailsDialog* details = dialog.details();
        QVERIFY(details != nullptr && details->isVisible());
        // The title follows the number field.
        QCOMPARE(details->windowTitle(),
            QStringLiteral("Add New Message #") + child<QSpinBox>(*details, "number")->cleanText());
        child<QSpinBox>(*details, "number")->setValue(412);
        QCOMPARE(details->windowTitle(), QStringLiteral("Add New Message #412"));
        QCOMPARE(child<QLineEdit>(*details, "messageText")->text(), QStringLiteral("Text of 412"));
        guitest::screenshot(*details, QStringLiteral("time-of-day-details"));
        // Apply brings the list to 16. The limit then shows the warning checked below and closes
        // the details.
        QTest::mouseClick(child<QPushButton>(*details, "apply"), Qt::LeftButton);
        QCOMPARE(list.GetCount(), size_t(16));
        QCOMPARE(list.GetEntries().back().GetMessageNumber(), uint16_t(412));
        QCOMPARE(child<QLabel>(dialog, "total")->text(), QStringLiteral("Total Messages: 16"));
        QVERIFY(!details->isVisible());
        QCOMPARE(prompt.texts("warn"),
            std::vector<std::string> {"Maximum number of Time of Day Messages are 16.  "
                                      "\n16 messages have already been added to the TOD "
                                      "Database."});
    }

    void editingReplacesTheSelectedEntry()
    {
        fill(2);
        TodDialog dialog(list, prompt);
        dialog.show();
        // Row 1 holds message 301, so Add/Edit opens it for editing.
        child<QTreeWidget>(dialog, "entries")->topLevelItem(1)->setSelected(true);
        QTest::mouseClick(child<QPushButton>(dialog, "addEdit"), Qt::LeftButton);
        TodDetailsDialog* details = dialog.details();
        QCOMPARE(details->windowTitle(), QStringLiteral("Edit Message Details #301"));
        QCOMPARE(child<QSpinBox>(*details, "number")->value(), 301);
        // 65535, the largest uint16, is accepted. It replaces the entry in place, so the count
        // stays 2.
        child<QSpinBox>(*details, "number")->setValue(65535);
        QTest::mouseClick(child<QPushButton>(*details, "apply"), Qt::LeftButton);
        QCOMPARE(list.GetCount(), size_t(2));
        QCOMPARE(list.GetEntries()[1].GetMessageNumber(), uint16_t(65535));
    }

    void deleteAsksAndRemovesTheSelection()
    {
        fill(3);
        TodDialog dialog(list, prompt);
        dialog.show();
        auto* entries = child<QTreeWidget>(dialog, "entries");
        // Rows 0 and 2 are selected. Yes removes both, leaving the entry for 301.
        entries->topLevelItem(0)->setSelected(true);
        entries->topLevelItem(2)->setSelected(true);
        prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(child<QPushButton>(dialog, "remove"), Qt::LeftButton);
        QCOMPARE(prompt.texts("yesno"),
            std::vector<std::string> {"Do you want to delete selected Time of day message(s)?"});
        QCOMPARE(list.GetCount(), size_t(1));
        QCOMPARE(entries->topLevelItemCount(), 1);
    }

    void theDefaultMessageFieldShowsItsStateAndOkKeepsWhatItShows()
    {
        // No default message: an empty field ("none"), and OK leaves the list as it was.
        fill(2);
        // A copy to compare with after OK.
        const CTodMessageList before = list;
        {
            TodDialog dialog(list, prompt);
            dialog.show();
            auto* field = child<QLineEdit>(dialog, "defaultMessage");
            QCOMPARE(field->text(), QString());
            QCOMPARE(field->placeholderText(), QStringLiteral("none"));
            QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(list == before);
        }

        // Setting one: a number out of range is refused and the dialog stays; a valid one is set.
        TodDialog dialog(list, prompt);
        dialog.show();
        auto* field = child<QLineEdit>(dialog, "defaultMessage");
        // 70000 is too large for a uint16 message number, so OK shows one error and keeps the
        // dialog open.
        field->setText(QStringLiteral("70000"));
        QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompt.texts("error").size(), size_t(1));
        field->setText(QStringLiteral("44"));
        QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(list.IsDefaultMessageEnabled());
        QCOMPARE(list.GetDefaultMessageNumber(), uint16_t(44));

        // Clearing it: the field shows the number; emptied, OK turns the default message off.
        TodDialog again(list, prompt);
        again.show();
        guitest::screenshot(again, QStringLiteral("time-of-day-default-set"));
        QCOMPARE(child<QLineEdit>(again, "defaultMessage")->text(), QStringLiteral("44"));
        // Emptying the field turns the default off, but the entries stay.
        child<QLineEdit>(again, "defaultMessage")->clear();
        QTest::mouseClick(child<QPushButton>(again, "ok"), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QVERIFY(!list.IsDefaultMessageEnabled());
        QCOMPARE(list.GetCount(), size_t(2));
    }
};

// Each private slot runs as a test, with init() before each one.
QTEST_MAIN(TodDialogTest)
#include "TodDialogTest.moc"
