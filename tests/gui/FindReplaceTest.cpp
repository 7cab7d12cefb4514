// The find and replace window over the real message list: find and replace in the three match
// modes, with and without case, down and up, with the wrap questions; Replace All as one step
// of the edit history; replacements that would make a message invalid refused with the reason
// and nothing stored; "not found" when nothing matches.
#include "app/FindDialog.h"
#include "app/MessageEdits.h"
#include "app/MessageListForm.h"
#include "app/MessageListModel.h"
#include "message/MessageChecker.h"
#include "message/MessageText.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ProjectFixtures.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QUndoStack>

#include <memory>

using qvr::PromptAnswer;

namespace {

// The exact wrap questions; prompt.texts("yesno") is compared against them, so the dialog's
// wording and these strings must change together.
const char* const kToTop = "String not found! Do you want to start from top to bottom?";
const char* const kToBottom = "String not found! Do you want to start from bottom to top?";

// Messages 1 to 4 and 6 hold text; in 6 the byte between PU and MP keeps an exact "pump" from
// matching it, though its plain form reads "PUMP ROOM".
void fillProject(CQVRProApp& app)
{
    const std::pair<uint16_t, const char*> texts[] = {{1, "PUMP 1 FAILED"}, {2, "ALARM PUMP 2"},
        {3, "alarm horn"}, {4, "Line stopped"}, {6, "PU\xFFMP ROOM"}};
    for (const auto& [number, text] : texts)
        QVERIFY(app.GetMessages().Add(guitest::message(number, text)) != nullptr);
    // Message 5 is chained to message 1 and has no text, so its plain form is "". Added last, it
    // still comes fifth in plainTexts, so Messages() is in number order.
    CMessage chained;
    chained.SetNumber(5);
    chained.GetAttributes().SetChained(true);
    chained.SetChainList({1});
    QVERIFY(app.GetMessages().Add(chained) != nullptr);
}

// One entry per message, in list order, each stored text turned into its plain form and read as
// Latin-1.
QStringList plainTexts(const CQVRProApp& app)
{
    QStringList texts;
    for (const CMessage& m : app.GetMessages().Messages())
        texts << QString::fromLatin1(qvr::storedTextToPlainForm(m.GetText()));
    return texts;
}

} // namespace

// app, edits, form, prompt, openList and closeList come from MessageListFixture.
class FindReplaceTest : public guitest::MessageListFixture {
    Q_OBJECT

private:
    std::unique_ptr<FindDialog> find;

    // mode is the object name of one of the three match radio buttons (matchExact, anyWord,
    // allWords); replaceWith defaults to empty, so the find tests leave it blank.
    void setOptions(
        const QString& mode, bool matchCase, bool down, const QString& what, const QString& with = {})
    {
        guitest::child<QRadioButton>(*find, qPrintable(mode))->setChecked(true);
        guitest::child<QCheckBox>(*find, "matchCase")->setChecked(matchCase);
        guitest::child<QRadioButton>(*find, down ? "searchDown" : "searchUp")->setChecked(true);
        guitest::child<QLineEdit>(*find, "findWhat")->setText(what);
        guitest::child<QLineEdit>(*find, "replaceWith")->setText(with);
    }

private slots:
    // Runs before each test: a fresh project from fillProject and a new dialog over it, so no
    // replacement carries over into the next test.
    void init()
    {
        openList(fillProject);
        find = std::make_unique<FindDialog>(*app, *edits, *form, prompt);
    }
    void cleanup()
    {
        // The dialog goes first, while the app, edits and form it was built over still exist.
        find.reset();
        closeList();
    }

    // From the selected message on; each Find Next's result in turn (0: nothing found).
    void findInTheThreeModesWithWrap_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<std::vector<PromptAnswer>>("answers");
        QTest::addColumn<std::vector<int>>("found");
        QTest::addColumn<std::vector<std::string>>("questions");
        // From 2, "alarm" finds 3 ("alarm horn"); nothing below matches, so the to-top question
        // comes, Yes wraps, and the search finds 2 ("ALARM PUMP 2"). The selected message itself
        // is only reached again after the wrap.
        QTest::newRow("exact, any case, down, wraps")
            << "matchExact" << false << true << "alarm" << 2 << std::vector {PromptAnswer::Yes}
            << std::vector<int> {3, 2} << std::vector<std::string> {kToTop};
        // With case, only 3 matches "alarm"; from 3 nothing lies below, and No ends the search
        // with findNext returning false.
        QTest::newRow("exact, case, down: No stops")
            << "matchExact" << true << true << "alarm" << 3 << std::vector {PromptAnswer::No}
            << std::vector<int> {0} << std::vector<std::string> {kToTop};
        // Up from 3, neither 2 nor 1 holds HORN or STOPPED, so the to-bottom question comes; after
        // Yes, 4 ("Line stopped") matches first, then 3 ("alarm horn") with no further question.
        QTest::newRow("any word, up, wraps")
            << "anyWord" << false << false << "HORN STOPPED" << 3 << std::vector {PromptAnswer::Yes}
            << std::vector<int> {4, 3} << std::vector<std::string> {kToBottom};
        // With no selection the search starts at the top; 1 lacks ALARM, 2 holds both upper-case
        // words.
        QTest::newRow("all words, case")
            << "allWords" << true << true << "PUMP ALARM" << 0 << std::vector<PromptAnswer> {}
            << std::vector<int> {2} << std::vector<std::string> {};
        QTest::newRow("all words: the plain form joins the lines")
            << "allWords" << false << true << "pump room" << 0 << std::vector<PromptAnswer> {}
            << std::vector<int> {6} << std::vector<std::string> {};
    }
    void findInTheThreeModesWithWrap()
    {
        QFETCH(QString, mode);
        QFETCH(bool, matchCase);
        QFETCH(bool, down);
        QFETCH(QString, what);
        QFETCH(int, from);
        QFETCH(std::vector<PromptAnswer>, answers);
        QFETCH(std::vector<int>, found);
        QFETCH(std::vector<std::string>, questions);
        setOptions(mode, matchCase, down, what);
        // A from of 0 means no selection at all.
        form->selectNumbers(from > 0 ? std::vector<uint16_t> {uint16_t(from)} : std::vector<uint16_t> {});
        // Queued answers are used one per yes/no question, in order.
        prompt.answers.assign(answers.begin(), answers.end());
        for (int expected : found) {
            // findNext returns true on a match; the selection is then checked to have moved to
            // that message.
            QCOMPARE(find->findNext(), expected > 0);
            if (expected > 0)
                QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {uint16_t(expected)});
        }
        // Every question asked, in order, must equal the expected list, so an extra or missing
        // question fails the row.
        QCOMPARE(prompt.texts("yesno"), questions);
    }

    // Replace changes the selected message when it matches and moves on to the next match.
    void replaceInTheThreeModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("next");
        // Message 1 becomes "FAN 1 FAILED" and the selection moves on to 2, the next message
        // holding "pump".
        QTest::newRow("exact, any case")
            << "matchExact" << false << "pump"
            << "FAN" << 1
            << QStringList {"FAN 1 FAILED", "ALARM PUMP 2", "alarm horn", "Line stopped", "", "PUMP ROOM"}
            << 2;
        // "ALARM" in 2 does not match "alarm" with case, so nothing changes and Replace only finds
        // 3.
        QTest::newRow("exact, case: the selection does not match, only found")
            << "matchExact" << true << "alarm"
            << "SIREN" << 2
            << QStringList {"PUMP 1 FAILED", "ALARM PUMP 2", "alarm horn", "Line stopped", "", "PUMP ROOM"}
            << 3;
        // Each of ALARM and PUMP is replaced on its own, giving "X X 2", and the next any-case
        // match is 3.
        QTest::newRow("any word") << "anyWord" << false << "ALARM PUMP"
                                  << "X" << 2
                                  << QStringList {"PUMP 1 FAILED", "X X 2", "alarm horn", "Line stopped", "",
                                         "PUMP ROOM"}
                                  << 3;
        // Both words of 3 are replaced, giving "bell bell", and the selection stays on 3.
        QTest::newRow("all words") << "allWords" << true << "alarm horn"
                                   << "bell" << 3
                                   << QStringList {"PUMP 1 FAILED", "ALARM PUMP 2", "bell bell",
                                          "Line stopped", "", "PUMP ROOM"}
                                   << 3;
    }
    void replaceInTheThreeModes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, matchCase);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(int, selected);
        QFETCH(QStringList, texts);
        QFETCH(int, next);
        // Switches to the replace page, where the Replace button is shown.
        find->showPage(true);
        setOptions(mode, matchCase, true, what, with);
        form->selectNumbers({uint16_t(selected)});
        const QStringList before = plainTexts(*app);
        // A Yes is queued in case Replace asks a wrap question.
        prompt.answers = {PromptAnswer::Yes};
        QTest::mouseClick(guitest::child<QPushButton>(*find, "replace"), Qt::LeftButton);
        QCOMPARE(plainTexts(*app), texts);
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {uint16_t(next)});
        // Only a row that changed a message leaves one undo step; its label names the message, and
        // undoing it must restore every text.
        if (edits->undoStack().count() == 1) {
            QVERIFY(edits->undoStack().undoText().startsWith("Replace in Message #"));
            edits->undoStack().undo();
            QCOMPARE(plainTexts(*app), before);
        }
    }

    void replaceAllIsOneStepOfTheHistory()
    {
        find->showPage(true);
        setOptions("matchExact", false, true, "pump", "FAN");
        const QStringList before = plainTexts(*app);
        // "pump" matches 1 and 2 without case, so replaceAll reports two messages.
        QCOMPARE(find->replaceAll(), 2); // 6 holds PUMP only across a line end
        QCOMPARE(plainTexts(*app),
            (QStringList {"FAN 1 FAILED", "ALARM FAN 2", "alarm horn", "Line stopped", "", "PUMP ROOM"}));
        QCOMPARE(prompt.texts("info"), std::vector<std::string> {"Replaced in 2 message(s)."});
        // All changes form one undo step labelled Replace All, and one undo restores every text.
        QCOMPARE(edits->undoStack().count(), 1);
        QCOMPARE(edits->undoStack().undoText(), QString("Replace All"));
        edits->undoStack().undo();
        QCOMPARE(plainTexts(*app), before);

        // "valve" matches nothing: replaceAll returns 0 and says "not found", and the Replace
        // button says it once more.
        setOptions("matchExact", false, true, "valve", "FAN");
        QCOMPARE(find->replaceAll(), 0);
        QTest::mouseClick(guitest::child<QPushButton>(*find, "replace"), Qt::LeftButton);
        QCOMPARE(prompt.texts("info"),
            (std::vector<std::string> {"Replaced in 2 message(s).", "not found", "not found"}));
        // QUndoStack::count still includes the undone Replace All, which is why the count stays 1.
        QCOMPARE(edits->undoStack().count(), 1);
    }

    void replacementsThatMakeAMessageInvalidAreRefused()
    {
        find->showPage(true);
        const QStringList before = plainTexts(*app);
        // The replacement is checked before any message is touched: '<' at position 5 is refused,
        // no message changes, and replaceAll returns 0.
        setOptions("matchExact", false, true, "pump", "FAN <1>");
        QCOMPARE(find->replaceAll(), 0);
        QCOMPARE(prompt.texts("error"),
            std::vector<std::string> {
                "The replacement cannot be used: position 5: '<' is not part of a known token."});
        QCOMPARE(plainTexts(*app), before);

        // Message 1 scrolls (only its bytes and lines count) and is as long as a message can
        // be: six characters for four no longer fit it, while message 2 takes them.
        CMessage longest = *app->GetMessages().GetAt(0);
        longest.GetAttributes().SetScrollingEnabled(true);
        qvr::MessageChecker checker(app->GetHeader(), app->GetNetwork());
        // Grows the text one X at a time (PUMP, PUMPX, PUMPXX, ...) with the trailing byte, until
        // the checker refuses one; longest keeps the last accepted text, so two more bytes, as six
        // W for four letters add, cannot fit.
        for (std::string text = "PUMP";; text += 'X') {
            CMessage longer = longest;
            longer.SetText(text + "\xFF");
            if (!checker.check(longer))
                break;
            longest = longer;
        }
        // The longest text is stored straight into the list, not through the edit history.
        app->GetMessages().ReplaceAt(0, longest);
        edits->startProject();
        setOptions("matchExact", false, true, "pump", "WWWWWW");
        // Replace All goes on past the refused message: 2 is changed and 1 is kept, so the count
        // is 1.
        QCOMPARE(find->replaceAll(), 1);
        const std::vector<std::string> warnings = prompt.texts("warn");
        QCOMPARE(warnings.size(), size_t(1));
        // The summary, the number left unchanged and message 1's checker code all come in one
        // warning.
        QVERIFY2(
            warnings[0].starts_with("Replaced in 1 message(s).\n1 message(s) were left unchanged:\nMessage "
                                    "#1 was not changed:\nERR_MSG_03"),
            warnings[0].c_str());
        QCOMPARE(app->GetMessages().GetAt(0)->GetText(), longest.GetText());
        QCOMPARE(plainTexts(*app)[1], QString("ALARM WWWWWW 2"));

        form->selectNumbers({1});
        // A single Replace on the refused message shows the checker's error instead of the summary
        // warning.
        QTest::mouseClick(guitest::child<QPushButton>(*find, "replace"), Qt::LeftButton);
        QVERIFY(prompt.texts("error").back().starts_with("Message #1 was not changed:\nERR_MSG_03"));
        QCOMPARE(form->selectedNumbers(), std::vector<uint16_t> {1}); // stays on the refused one
        QCOMPARE(app->GetMessages().GetAt(0)->GetText(), longest.GetText());
    }

    void screenshotsOfBothPages()
    {
        // The dialog opens on the find page, where the Replace button is hidden; isVisibleTo tells
        // this even while the dialog itself is not shown.
        QVERIFY(!guitest::child<QPushButton>(*find, "replace")->isVisibleTo(find.get()));
        guitest::screenshot(*find, "find-page");
        find->showPage(true);
        setOptions("anyWord", false, true, "ALARM PUMP", "FAN");
        QVERIFY(guitest::child<QPushButton>(*find, "replaceAll")->isVisibleTo(find.get()));
        // On the replace page the window title reads Replace.
        QCOMPARE(find->windowTitle(), QString("Replace"));
        guitest::screenshot(*find, "find-replace");
        guitest::child<QTabBar>(*find, "findPages")->setCurrentIndex(0);
        // Selecting the first tab leaves the replace page.
        QVERIFY(!find->replacePage());
    }
};

// Creates the application object and runs every private slot, with init and cleanup around each.
QTEST_MAIN(FindReplaceTest)
#include "FindReplaceTest.moc"
