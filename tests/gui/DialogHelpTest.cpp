// The Help button of each dialog that has one, and F1 inside it, open the user manual at that
// dialog's own topic, in a help window that belongs to the modal dialog.
#include "app/CommunicationSetupDialog.h"
#include "app/GroupDialog.h"
#include "app/MessageDetailsDialog.h"
#include "app/MessagePropertiesDialog.h"
#include "app/NetworkDialog.h"
#include "app/PreviewWindow.h"
#include "app/SystemAttributesSheet.h"
#include "app/TodDetailsDialog.h"
#include "app/TodDialog.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>
#include <memory>

using qvr::help::HelpWindow;

// Registers the factory type so the QTest data columns can hold a function that builds a fresh
// dialog and so QFETCH can read it back.
Q_DECLARE_METATYPE(std::function<QDialog*()>)

namespace {

// The dialog's Help button, whatever made it (a Designer form or a button box).
QAbstractButton* helpButton(QDialog& dialog)
{
    // Compares the text with mnemonic ampersands stripped, so "&Help" and "Help" both match; the
    // first match in findChildren order is returned.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Help"))
            return button;
    }
    // No button reads Help; the caller's QVERIFY then fails the row instead of dereferencing null.
    return nullptr;
}

HelpWindow* shownHelp(QDialog& dialog)
{
    const auto windows = dialog.findChildren<HelpWindow*>();
    // Non-null only when exactly one HelpWindow is a child of the dialog and it is visible; none,
    // a hidden one, or two of them all give null, so a second help window opened beside a closed
    // one fails the test.
    return windows.size() == 1 && windows.front()->isVisible() ? windows.front() : nullptr;
}

} // namespace

// The models below are handed to each dialog by reference and live as long as the test object, so
// every dialog built and destroyed inside a test function can use them.
class DialogHelpTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qvr::test::TransferWorld> world;
    CNetwork network;
    CTodMessageList todList;
    CQVRProApp app;
    CSystemAttributes attributes;
    qvr::MemorySettingsStore store;
    qvr::test::ScriptedPrompt prompt;

private slots:
    // Stops the whole run up front when findManual returns an empty path, since no topic could
    // then be shown.
    void initTestCase() { QVERIFY2(!qvr::help::findManual().isEmpty(), "the manual is not built"); }

    void helpButtonAndF1OpenTheDialogsTopic_data()
    {
        // Created here because the communication setup row's factory dereferences world->link when
        // the test function calls it; cleanupTestCase releases it.
        world = std::make_unique<qvr::test::TransferWorld>();
        QTest::addColumn<std::function<QDialog*()>>("open");
        QTest::addColumn<QString>("topic");
        // Converts the topic through Latin-1 so QCOMPARE can compare it with the QString from
        // currentTopic.
        const auto row = [](const char* name, std::function<QDialog*()> open, const char* topic) {
            QTest::newRow(name) << std::move(open) << QString::fromLatin1(topic);
        };
        row(
            "network design", [this] { return new NetworkDialog(network, prompt); },
            qvr::help::kNetworkDesign);
        row(
            "time of day", [this] { return new TodDialog(todList, prompt); }, qvr::help::kTimeOfDay);
        row(
            "system attributes", [this] { return new SystemAttributesSheet(attributes, prompt); },
            qvr::help::kSystemAttributes);
        row(
            "communication setup",
            [this] { return new CommunicationSetupDialog(world->link, attributes, store, prompt); },
            qvr::help::kCommunicationSetup);
    }

    void helpButtonAndF1OpenTheDialogsTopic()
    {
        QFETCH(std::function<QDialog*()>, open);
        QFETCH(QString, topic);
        // The factory runs only now, once per row; the unique_ptr deletes the dialog, and its
        // child help window with it, however the function returns, also after a failed QVERIFY.
        const std::unique_ptr<QDialog> dialog(open());
        dialog->setModal(true);
        dialog->show();
        dialog->activateWindow();
        // The click and the F1 key must reach an active dialog, so the test waits for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

        QAbstractButton* help = helpButton(*dialog);
        QVERIFY(help != nullptr);
        QVERIFY(help->isEnabled());
        help->click();
        // QTRY_VERIFY polls until the help window is up or the timeout passes, as it may appear
        // only after the event loop runs.
        QTRY_VERIFY(shownHelp(*dialog) != nullptr);
        QCOMPARE(shownHelp(*dialog)->currentTopic(), topic);
        if (topic == QString::fromLatin1(qvr::help::kCommunicationSetup))
            guitest::screenshot(*shownHelp(*dialog), QStringLiteral("help-communication-setup"));

        // F1 inside the dialog, once the help window is closed: the help again, at the topic.
        shownHelp(*dialog)->close();
        // The help window took activation; the dialog is made active again so F1 goes to it.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        // The closed window is still a child, so with shownHelp's one-window rule this passes only
        // if it is shown again or replaced, not joined by a second.
        QTRY_VERIFY(shownHelp(*dialog) != nullptr);
        QCOMPARE(shownHelp(*dialog)->currentTopic(), topic);
    }

    // Windows without a Help button: F1 alone opens their topic.
    void f1OpensTheWindowsTopic_data()
    {
        // These factories never touch world, so, unlike the first data function, this one creates
        // nothing.
        QTest::addColumn<std::function<QDialog*()>>("open");
        QTest::addColumn<QString>("topic");
        const auto row = [](const char* name, std::function<QDialog*()> open, const char* topic) {
            QTest::newRow(name) << std::move(open) << QString::fromLatin1(topic);
        };
        // Both message dialogs open the same message editor topic.
        row(
            "message details", [this] { return new MessageDetailsDialog(app, prompt); },
            qvr::help::kMessageEditor);
        row(
            "message defaults", [this] { return new MessagePropertiesDialog(app, prompt); },
            qvr::help::kMessageEditor);
        row(
            "group", [this] { return new GroupDialog(network, prompt, 1); }, qvr::help::kNetworkDesign);
        row(
            "time of day entry", [this] { return new TodDetailsDialog(todList, prompt, {}); },
            qvr::help::kTimeOfDay);
        // PreviewWindow is handled as a QDialog, so the same modal setup and F1 check apply.
        row(
            "preview", [this] { return new PreviewWindow(app); }, qvr::help::kPreview);
    }

    void f1OpensTheWindowsTopic()
    {
        QFETCH(std::function<QDialog*()>, open);
        QFETCH(QString, topic);
        const std::unique_ptr<QDialog> dialog(open());
        // Shown modal, the help window is the dialog's own (see the test above).
        dialog->setModal(true);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        QTRY_VERIFY(shownHelp(*dialog) != nullptr);
        QCOMPARE(shownHelp(*dialog)->currentTopic(), topic);
        // Closing is not needed for the checks; the dialog and its help window go away with the
        // unique_ptr right after.
        shownHelp(*dialog)->close();
    }

    // Releases the world before the test object and its models are destroyed.
    void cleanupTestCase() { world.reset(); }
};

// Creates the application object and runs every private slot in declaration order, with the data
// functions feeding their rows.
QTEST_MAIN(DialogHelpTest)
#include "DialogHelpTest.moc"
