// The "Message Details" dialog driven through its widgets: adding then editing, the number
// offered, the live capacity labels, each failing check on confirm, the chain list, the slave
// question, the unsaved-changes questions, leaving a page with a bad field, and sending the
// message NOW to a virtual panel on 127.0.0.1. Each page is also drawn to build/screenshots/.
#include "app/MessageDetailsDialog.h"
#include "app/CommunicationProgressDialog.h"
#include "app/MessageSender.h"
#include "document/MessageDetailsStore.h"
#include "linkcomm/LinkTiming.h"
#include "linkcomm/ProtocolCodes.h"
#include "message/EditorCommands.h"
#include "message/MessageDetailsTexts.h"
#include "panelops/PanelCommandTexts.h"
#include "project/MessageTexts.h"
#include "tests/gui/EditorTyping.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"
#include "tests/transfer/TransferFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace qvr;
using qvr::test::ScriptedPrompt;

namespace {

// Drives MessageDetailsDialog through its named child widgets against a fresh project holding
// messages 0, 1 and 3, with a ScriptedPrompt giving answers and recording every question. Before
// each test, init() rebuilds the project, prompt and dialog. It installs a store handler that
// records each message the dialog hands over and then stores it in the project, so a test can tell
// what was offered for storing from what the project kept. message builds a message from a number
// and stored text; richStoredText builds a text with every kind of token for the screenshots. Two
// tests send through MessageSender to a virtual panel over TCP, one letting the sends finish and
// one cancelling a send the panel answers too slowly.
CMessage message(uint16_t number, const std::string& text)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(text);
    return m;
}

// Every colour, every size, a blinking word, the six clock fields, dataset digits and a
// control character.
std::string richStoredText()
{
    // Tokens go into an editor state as the dialog's editor would put them, and the document is
    // turned into stored text at the end.
    EditorState s;
    const auto type = [&](const char* text) { guitest::typeText(s, text); };
    guitest::typeColoursSizesAndBlink(s);
    // Three passes insert time and date tokens with indexes 0 to 2, giving the six clock fields.
    for (int i = 0; i < 3; ++i) {
        insertTimeToken(s, i);
        insertDateToken(s, i);
    }
    type("\nT=");
    insertDatasetToken(s, 0);
    insertDatasetToken(s, 19);
    insertControlToken(s, 6);
    return editorToStoredText(s.document);
}

} // namespace

class MessageDetailsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CQVRProApp> app;
    ScriptedPrompt prompt;
    // Reset in cleanup() before init() replaces app, so the old dialog never outlives the project
    // it was built on.
    std::unique_ptr<MessageDetailsDialog> dialog;
    // Every message handed to the store handler, whether or not storing succeeded.
    std::vector<CMessage> stored;

    // A missing widget name ends the whole run through qFatal, so a renamed widget shows up at
    // once instead of as a null dereference.
    template<typename T> T& find(const char* name)
    {
        T* widget = guitest::child<T>(*dialog, name);
        if (widget == nullptr)
            qFatal("no widget %s", name);
        return *widget;
    }
    QString number() { return find<QLineEdit>("number").text(); }
    void clickConfirm() { find<QPushButton>("confirm").click(); }

private slots:
    void init()
    {
        app = std::make_unique<CQVRProApp>();
        // Number 2 is left free, so adding offers 2 first and 4 after it.
        for (uint16_t n : {0, 1, 3})
            app->GetMessages().Add(message(n, "M" + std::to_string(n) + "\xFF"));
        prompt = ScriptedPrompt();
        stored.clear();
        dialog = std::make_unique<MessageDetailsDialog>(*app, prompt);
        // Returning storeMessageDetails's result lets the dialog learn when storing was refused.
        dialog->setStoreHandler([this](const CMessage& m) {
            stored.push_back(m);
            std::string error;
            return storeMessageDetails(*app, m, error);
        });
    }
    void cleanup() { dialog.reset(); }

    void addThenEdit()
    {
        // A new message takes the project's default attributes, here centred.
        app->GetDefaultAttributes().SetCenter(true);
        QVERIFY(dialog->startAdd());
        dialog->show();
        // 2 is the lowest number not used by 0, 1 and 3.
        QCOMPARE(number(), QStringLiteral("2"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add New Message #2"));
        // The title follows the number as it is typed, and back.
        find<QLineEdit>("number").setText(QStringLiteral("5"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add New Message #5"));
        find<QLineEdit>("number").setText(QStringLiteral("2"));
        QCOMPARE(find<QPushButton>("confirm").text(), QStringLiteral("&Add New Message"));
        QCOMPARE(find<QLabel>("range").text(), QStringLiteral("( 0 - 65534 )"));
        QVERIFY(find<QCheckBox>("centerMessage").isChecked());

        QTest::keyClicks(&dialog->textBox(), QStringLiteral("HELLO"));
        QTest::keyClick(&dialog->textBox(), Qt::Key_Return); // Enter confirms
        QCOMPARE(stored.size(), size_t(1));
        const CMessage* added = app->GetMessages().PeekByNumber(2);
        QVERIFY(added != nullptr);
        // The typed HELLO is stored followed by the \xFF byte that an empty box also holds.
        QCOMPARE(added->GetText(), std::string("HELLO\xFF"));
        QVERIFY(added->GetAttributes().GetCenter());
        // Adding goes on with the next free number and an empty box.
        QCOMPARE(number(), QStringLiteral("4"));
        QCOMPARE(dialog->textBox().storedText(), std::string("\xFF"));
        QVERIFY(!dialog->hasUnsavedChanges());

        QVERIFY(dialog->startEdit(2));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Message Details #2"));
        QCOMPARE(find<QPushButton>("confirm").text(), QStringLiteral("&Apply Changes"));
        // The keys go in after the existing text, giving HELLO ON.
        QTest::keyClicks(&dialog->textBox(), QStringLiteral(" ON"));
        find<QCheckBox>("blinkMessage").click();
        QVERIFY(dialog->hasUnsavedChanges());
        clickConfirm();
        // Applying changes message 2 in place, so the count stays at four: 0, 1, 2 and 3.
        QCOMPARE(app->GetMessages().GetCount(), size_t(4));
        QCOMPARE(app->GetMessages().PeekByNumber(2)->GetText(), std::string("HELLO ON\xFF"));
        QVERIFY(app->GetMessages().PeekByNumber(2)->GetAttributes().GetBlink());
        QVERIFY(!dialog->hasUnsavedChanges());
        // After applying, the dialog stays in edit mode on the same number.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Message Details #2"));
    }

    void noNumberLeftIsRefused()
    {
        CMessageList& list = app->GetMessages();
        // Every number from 0 to kMaxNumber gets a message; the 32-bit counter can pass kMaxNumber
        // to end the loop, where a 16-bit one could wrap.
        for (uint32_t n = 0; n <= CMessage::kMaxNumber; ++n)
            list.Add(message(static_cast<uint16_t>(n), "\xFF"));
        // With no number free, startAdd refuses and gives exactly one error.
        QVERIFY(!dialog->startAdd());
        QCOMPARE(prompt.texts("error"), std::vector<std::string> {msgtext::kTotalMessagesLimit});
    }

    void confirmRefusesEachFailingCheck_data()
    {
        QTest::addColumn<QString>("numberText");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // 70000 lies outside the 0 to 65534 range the dialog shows.
        QTest::newRow("number") << "70000"
                                << ""
                                << "error" << QString::fromLatin1(CMessage::InvalidNumberText(false))
                                << "number";
        QTest::newRow("scroll line") << "2"
                                     << "left 7"
                                     << "error"
                                     << QString::fromLatin1(
                                            msgtext::formatMessageText(msgtext::kInvalidScrollLine, 1, 4))
                                     << "scrollLine";
        QTest::newRow("bottom above top")
            << "2"
            << "up 3 2 1"
            << "warn" << QString::fromLatin1(msgtext::kBottomBelowTop) << "bottomLine";
        // A rate of 0, below the allowed 1 to 100.
        QTest::newRow("scroll rate") << "2"
                                     << "up 1 4 0"
                                     << "error"
                                     << QString::fromLatin1(
                                            msgtext::formatMessageText(msgtext::kInvalidScrollRate, 1, 100))
                                     << "scrollRate";
        // Upper row 6 and lower row 2 give a warning.
        QTest::newRow("frame rows") << "2"
                                    << "frame 6 2"
                                    << "warn" << QString::fromLatin1(msgtext::kUpperBelowLower) << "upperRow";
        // Five lines where four fit.
        QTest::newRow("too many lines")
            << "2"
            << "lines"
            << "error" << QString::fromLatin1(msgtext::formatMessageText(msgtext::kLinesExceeded, 5, 4))
            << "messageText";
    }

    void confirmRefusesEachFailingCheck()
    {
        QFETCH(QString, numberText);
        QFETCH(QString, setUp);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        // The master model and one unit give the target list an entry; the frame row selects that
        // unit by its data value 1.
        app->GetHeader().SetMasterModel(UNITTYPE_QVRF, 0);
        CUnit unit(0, 1);
        unit.SetType(UNITTYPE_QVRG, 4); // 8 lines of 30: frame rows 2..6 would fit
        app->GetNetwork().AddUnit(unit);
        QVERIFY(dialog->startAdd());
        dialog->show();
        // Waiting until the window is shown lets the focus check at the end mean something.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        find<QLineEdit>("number").setText(numberText);
        QTest::keyClicks(&dialog->textBox(), QStringLiteral("OK"));
        // The first word picks the set-up, and the numbers after it fill the fields in order.
        const QStringList words = setUp.split(' ');
        if (words[0] == "left" || words[0] == "up") {
            find<QCheckBox>("enableScrolling").click();
            if (words[0] == "left") {
                find<QSpinBox>("scrollLine").setValue(words[1].toInt());
            } else {
                find<QRadioButton>("scrollsUpwards").click();
                find<QSpinBox>("topLine").setValue(words[1].toInt());
                find<QSpinBox>("bottomLine").setValue(words[2].toInt());
                find<QSpinBox>("scrollRate").setValue(words[3].toInt());
            }
        } else if (words[0] == "frame") {
            find<QCheckBox>("displayOnSlaves").click();
            find<QComboBox>("targetUnit").setCurrentIndex(find<QComboBox>("targetUnit").findData(1));
            find<QCheckBox>("frameInfo").click();
            // Row combo index 0 is row 1.
            find<QComboBox>("upperRow").setCurrentIndex(words[1].toInt() - 1);
            find<QComboBox>("lowerRow").setCurrentIndex(words[2].toInt() - 1);
        } else if (words[0] == "lines") {
            // Four Ctrl+Return presses add four line breaks, making five lines; a plain Return
            // would confirm instead.
            for (int line = 0; line < 4; ++line)
                QTest::keyClick(&dialog->textBox(), Qt::Key_Return, Qt::ControlModifier);
        }
        // Only the prompt raised by confirming is to be counted.
        prompt.events.clear();
        clickConfirm();
        QCOMPARE(prompt.events.size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompt.events[0].kind), kind);
        QCOMPARE(QString::fromLatin1(prompt.events[0].text), text);
        // A refused confirm stores nothing and leaves the dialog open.
        QVERIFY(stored.empty());
        QVERIFY(app->GetMessages().PeekByNumber(2) == nullptr);
        QVERIFY(dialog->isVisible());
        // The window's own focus widget: independent of which window the platform made active.
        QCOMPARE(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(), focus);
    }

    void capacityLabelsFollowTheTyping()
    {
        QVERIFY(dialog->startAdd());
        // An empty message already counts 8 bytes of the 235 allowed.
        QCOMPARE(dialog->infoLabel(0).text(), QStringLiteral("Total Bytes: 8 (Max: 235)"));
        QTest::keyClicks(&dialog->textBox(), QString(20, 'A'));
        // Twenty characters fit in one line; the twenty-first below turns label 3 into an error.
        QCOMPARE(dialog->infoLabel(2).text(), QStringLiteral("Total Chars: 20 "));
        QVERIFY(dialog->infoLabel(3).text().isEmpty());
        QVERIFY(!dialog->infoIsError(3));
        QTest::keyClicks(&dialog->textBox(), QStringLiteral("B"));
        QCOMPARE(dialog->infoLabel(3).text(), QStringLiteral("(Line 1 exceeds 20 chars of 2 inch size)"));
        QVERIFY(dialog->infoIsError(3));
        for (int line = 0; line < 4; ++line)
            QTest::keyClick(&dialog->textBox(), Qt::Key_Return, Qt::ControlModifier);
        // The marker of a failed check is not shown; the style says it.
        QCOMPARE(dialog->infoLabel(1).text(), QStringLiteral("Total Lines: 5 (Max: 4 lines of 2 inch char)"));
        QVERIFY(dialog->infoIsError(1));
        QVERIFY(!dialog->infoIsError(0));
        // A label in error carries a style sheet, and the others have none.
        QVERIFY(!dialog->infoLabel(1).styleSheet().isEmpty());
        QVERIFY(dialog->infoLabel(0).styleSheet().isEmpty());
    }

    void chainList()
    {
        // Message 7 is chained, so it is neither offered in a chain list nor accepted into one.
        CMessage chained = message(7, {});
        chained.GetAttributes().SetChained(true);
        app->GetMessages().Add(chained);
        // Editing message 3, which is left out of its own chain choices.
        QVERIFY(dialog->startEdit(3));
        QCheckBox& chain = find<QCheckBox>("chainMessage");
        QVERIFY(!find<QPushButton>("addChain").isEnabled());
        chain.click();
        QVERIFY(find<QPushButton>("addChain").isEnabled());
        // Turning chaining on disables scrolling and the text box and shows an empty text.
        QVERIFY(!find<QCheckBox>("enableScrolling").isEnabled());
        QVERIFY(!dialog->textBox().isEnabled());
        QCOMPARE(dialog->textBox().storedText(), std::string("\xFF"));
        QComboBox& numbers = find<QComboBox>("chainNumber");
        QCOMPARE(numbers.count(), 2); // 0 and 1: not 3 itself, not the chained 7
        numbers.setEditText(QStringLiteral("7"));
        find<QPushButton>("addChain").click();
        // Typing the chained 7 and adding it is refused with one error, and nothing joins the
        // list.
        QCOMPARE(prompt.texts("error"), std::vector<std::string> {msgtext::kChainedIntoChained});
        numbers.setEditText(QStringLiteral("1"));
        // 1 and then 0 are added, so deleting row 0 leaves only 0.
        find<QPushButton>("addChain").click();
        numbers.setEditText(QStringLiteral("0"));
        find<QPushButton>("addChain").click();
        QListWidget& list = find<QListWidget>("chainList");
        QCOMPARE(list.count(), 2);
        list.setCurrentRow(0);
        find<QPushButton>("deleteChain").click();
        QCOMPARE(dialog->workingCopy().GetChainList(), std::vector<uint16_t> {0});
        QVERIFY(dialog->infoLabel(0).text().isEmpty()); // a chained message has no text to measure
        clickConfirm();
        const CMessage* saved = app->GetMessages().PeekByNumber(3);
        QVERIFY(saved->GetAttributes().GetChained());
        QCOMPARE(saved->GetChainList(), std::vector<uint16_t> {0});
        // A chained message is stored with no text.
        QCOMPARE(saved->GetText(), std::string());
        // Off again: the text that was put aside comes back.
        QVERIFY(dialog->startEdit(3));
        // chain still refers to the same checkbox, because the dialog keeps its widgets across
        // startEdit.
        chain.click();
        QVERIFY(dialog->textBox().isEnabled());
    }

    void slaveQuestionBothWays()
    {
        // A text with control sequences before GO; answering Yes below leaves only GO.
        CMessage slave = message(5,
            "\x1B"
            "C2\x1B"
            "1GO\xFF");
        slave.GetAttributes().SetDisplayOnSlaves(true);
        app->GetMessages().Add(slave);
        QVERIFY(dialog->startEdit(5));
        QCheckBox& onSlaves = find<QCheckBox>("displayOnSlaves");
        QVERIFY(find<QPushButton>("sendToSlave").isEnabled());
        // The question comes when the box is about to be unchecked; No keeps it checked and the
        // slave attribute on.
        prompt.answers = {PromptAnswer::No};
        onSlaves.click();
        QVERIFY(onSlaves.isChecked());
        QVERIFY(CMessageAttributes(dialog->workingCopy().GetAttributes()).GetDisplayOnSlaves(UNITTYPE_QVRC));
        QCOMPARE(prompt.texts("yesno"), std::vector<std::string> {detailstext::kSlaveQuestion});
        // Yes unchecks it, disables sending to a slave and rewrites the text.
        prompt.answers = {PromptAnswer::Yes};
        onSlaves.click();
        QVERIFY(!onSlaves.isChecked());
        QVERIFY(!find<QPushButton>("sendToSlave").isEnabled());
        // Every character 2-inch red.
        QCOMPARE(dialog->textBox().storedText(), std::string("GO\xFF"));
        clickConfirm();
        QCOMPARE(app->GetMessages().PeekByNumber(5)->GetText(), std::string("GO\xFF"));
    }

    void unsavedChangesQuestionBothWays()
    {
        QVERIFY(dialog->startEdit(1));
        dialog->show();
        QTest::keyClicks(&dialog->textBox(), QStringLiteral("X"));
        // One No for the close question and one for the question asked before following another
        // message.
        prompt.answers = {PromptAnswer::No, PromptAnswer::No};
        find<QPushButton>("close").click();
        QVERIFY(dialog->isVisible());
        // follow(3) is refused, so the working copy stays message 1.
        QVERIFY(!dialog->follow(uint16_t {3}));
        QCOMPARE(dialog->workingCopy().GetNumber(), uint16_t {1});
        QCOMPARE(prompt.texts("yesno"),
            (std::vector<std::string> {detailstext::kCloseQuestion, detailstext::kUpdateQuestion}));
        prompt.answers = {PromptAnswer::Yes};
        // Yes moves on to message 3 without storing the typed X, so message 1 keeps its text.
        QVERIFY(dialog->follow(uint16_t {3}));
        QCOMPARE(number(), QStringLiteral("3"));
        QCOMPARE(app->GetMessages().PeekByNumber(1)->GetText(), std::string("M1\xFF"));
        // Nothing changed: no question.
        prompt.events.clear();
        dialog->close();
        QVERIFY(!dialog->isVisible());
        QVERIFY(prompt.events.empty());
        dialog->show();
        // Changing only the number counts as an unsaved change, and closing with Yes drops it, so
        // no message 9 is made.
        find<QLineEdit>("number").setText(QStringLiteral("9"));
        prompt.answers = {PromptAnswer::Yes};
        dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(prompt.texts("yesno"), std::vector<std::string> {detailstext::kCloseQuestion});
        QVERIFY(app->GetMessages().PeekByNumber(9) == nullptr);
    }

    void leavingAPageWithABadFieldStaysOnIt()
    {
        QVERIFY(dialog->startEdit(0));
        dialog->show();
        MessageOptionPages& pages = dialog->optionPages();
        pages.setCurrentIndex(0);
        find<QCheckBox>("enableScrolling").click();
        find<QSpinBox>("scrollLine").setValue(0);
        pages.setCurrentIndex(2);
        // Switching pages is refused until the field is fixed.
        QCOMPARE(pages.currentIndex(), 0);
        QCOMPARE(prompt.texts("error"),
            std::vector<std::string> {msgtext::formatMessageText(msgtext::kInvalidScrollLine, 1, 4)});
        find<QSpinBox>("scrollLine").setValue(4);
        pages.setCurrentIndex(2);
        QCOMPARE(pages.currentIndex(), 2);
    }

    void sendNowToAVirtualPanel()
    {
        test::TransferWorld world;
        QVERIFY(world.connect(test::Wire::Tcp));
        CMessage slave = message(6, "NOW\xFF");
        slave.GetAttributes().SetDisplayOnSlaves(true);
        slave.GetAttributes().SetTargetGroup(2);
        slave.GetAttributes().SetTargetUnit(9);
        app->GetMessages().Add(slave);
        MessageSender sender(*app, world.link, world.prompt, nullptr);
        // With no start delay, the send runs at once inside the click.
        sender.setStartDelay(std::chrono::milliseconds(0));
        QString statusLine;
        // The hook receives the progress window after each send; only the send to the master is
        // photographed.
        sender.setFinishedHook([&](CommunicationProgressDialog& window) {
            statusLine = window.statusLine();
            if (statusLine.startsWith(QString::fromLatin1(texts::kSendingToMaster)))
                guitest::screenshot(window, QStringLiteral("message-send-now"));
        });
        // The dialog passes its edited working copy and whether the target is the master.
        dialog->setSendHandler([&](const CMessage& m, bool toMaster) { sender.send(m, toMaster); });
        QVERIFY(dialog->startEdit(6));
        QTest::keyClicks(&dialog->textBox(), QStringLiteral("!"));
        find<QPushButton>("sendToMaster").click();
        QCOMPARE(statusLine,
            QStringLiteral("%1\nMessage No: 6").arg(QString::fromLatin1(texts::kSendingToMaster)));
        const sim::PanelMemory memory = world.panel.memory();
        QCOMPARE(memory.messages.count(6), size_t(1));
        // The panel both stored message 6 and is showing it.
        QCOMPARE(memory.displayedMessage, std::optional<uint16_t>(6));
        // What was sent is the text as edited, not yet stored.
        const std::vector<uint8_t>& image = memory.messages.at(6);
        // std::end - 1 leaves out the literal's terminating NUL, so only the four characters NOW!
        // are searched for.
        QVERIFY(
            std::search(image.begin(), image.end(), std::begin("NOW!"), std::end("NOW!") - 1) != image.end());
        // Sending does not store, so the project keeps the old text.
        QCOMPARE(app->GetMessages().PeekByNumber(6)->GetText(), std::string("NOW\xFF"));

        find<QPushButton>("sendToSlave").click();
        // Written without a reply: the panel takes it in its own time.
        QTRY_COMPARE(world.panel.memory().slaveMessages.size(), size_t(1));
        const auto slaves = world.panel.memory().slaveMessages;
        // The slave address is group * 4096 + unit, so target group 2 and unit 9 give 8201.
        QCOMPARE(slaves[0].address, uint16_t {2 * 4096 + 9});
        QVERIFY(world.prompt.texts("error").empty());

        // A message that does not fit is not sent.
        QTest::keyClicks(&dialog->textBox(), QString(230, 'Z'));
        find<QPushButton>("sendToMaster").click();
        QCOMPARE(prompt.texts("error").size(), size_t(1));
        QCOMPARE(world.panel.memory().messages.at(6), image);
    }

    void cancelStopsASendThatWaitsForThePanel()
    {
        test::TransferWorld world;
        QVERIFY(world.connect(test::Wire::Tcp));
        // The program's own time-outs, and a panel slower than them: only Cancel ends it early.
        world.link.setLinkTiming(LinkTiming {});
        sim::FaultPlan slow;
        // The panel's replies now come later than those time-outs allow.
        slow.delayMs = 5000;
        world.panel.setFaults(slow);
        MessageSender sender(*app, world.link, world.prompt, nullptr);
        sender.setStartDelay(std::chrono::milliseconds(0));
        // The first callback waits until the progress window is running, and the second then
        // cancels it.
        guitest::WhenModal<CommunicationProgressDialog> cancel(
            [](CommunicationProgressDialog& window) { return window.running(); },
            [](CommunicationProgressDialog& window) { window.reject(); });
        const CommandResult<> result = sender.send(*app->GetMessages().PeekByNumber(1), true);
        QCOMPARE(result.outcome, CommandOutcome::Failed);
        // Cancelling fails the send with the aborted status and leaves no modal window open.
        QCOMPARE(result.status, status::kAborted);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void pictures()
    {
        // The master model and a named unit numbered 3 give the target page a unit to show.
        app->GetHeader().SetMasterModel(UNITTYPE_QVRF, 0);
        CMessage rich = message(12, richStoredText());
        rich.GetAttributes().SetDisplayOnSlaves(true);
        rich.GetAttributes().SetFrameRowsEnabled(true);
        rich.GetAttributes().SetScrollingEnabled(true);
        rich.GetAttributes().SetScrollLeft(false);
        CUnit unit(0, 3);
        unit.SetUnitName("PRESS HALL");
        unit.SetType(UNITTYPE_QVRG, 4);
        app->GetNetwork().AddUnit(unit);
        rich.GetAttributes().SetTargetUnit(3);
        app->GetMessages().Add(rich);
        QVERIFY(dialog->startEdit(12));
        // Names in the page order 0 to 2.
        const char* names[] = {"message-details-display", "message-details-output", "message-details-target"};
        for (int page = 0; page < 3; ++page) {
            dialog->optionPages().setCurrentIndex(page);
            guitest::screenshot(*dialog, QString::fromLatin1(names[page]));
        }
        // Drawing the pages raises no question or error.
        QVERIFY(prompt.events.empty());
    }
};

QTEST_MAIN(MessageDetailsDialogTest)
#include "MessageDetailsDialogTest.moc"
