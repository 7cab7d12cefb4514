// The help window on the built user manual: every topic that the program and the drivers open
// is an anchor there, the contents and the search lead to their sections, and showHelp keeps
// to one window (one per modal dialog while a dialog is up).
#include "help/HelpWindow.h"
#include "drivers/common/PlcDrivers.h"
#include "help/HelpTopics.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using qvr::help::HelpWindow;

namespace {

// Every topic a caller can ask for: the program's list followed by each PLC driver's topic,
// duplicates kept.
QStringList namedTopics()
{
    QStringList topics;
    for (const char* topic : qvr::help::kAllTopics)
        topics << QString::fromLatin1(topic);
    for (const auto& driver : qvr::plc::plcDrivers())
        topics << QString::fromLatin1(driver.helpTopic);
    return topics;
}

// Visible help windows among all widgets; windows that were closed but not yet deleted do not
// count.
QList<HelpWindow*> openHelpWindows()
{
    QList<HelpWindow*> windows;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<HelpWindow*>(widget); window && window->isVisible())
            windows << window;
    }
    return windows;
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void everyNamedTopicIsAnAnchorOfTheManual()
    {
        // QVR_MANUAL is the path of the built manual, fixed at build time.
        HelpWindow window(QStringLiteral(QVR_MANUAL));
        window.show();
        for (const QString& topic : namedTopics()) {
            QVERIFY2(window.hasAnchor(topic), qPrintable(topic));
            // showTopic returns true for a known topic and scrolls the browser to it.
            QVERIFY2(window.showTopic(topic), qPrintable(topic));
            // Every topic lies below the manual's start: showing it scrolls there.
            QVERIFY2(window.browser()->verticalScrollBar()->value() > 0, qPrintable(topic));
        }
        // The screenshot folder may not exist yet; mkpath creates it along with its parents.
        QDir().mkpath(QStringLiteral(QVR_SCREENSHOT_DIR));
        window.showTopic(QString::fromLatin1(qvr::help::kNetworkDesign));
        window.grab().save(QStringLiteral(QVR_SCREENSHOT_DIR "/help-window.png"));
    }

    void anUnknownTopicShowsTheStartAndSaysSo()
    {
        HelpWindow window(QStringLiteral(QVR_MANUAL));
        window.show();
        // A known topic first moves the page away from its start, so the zero below comes from the
        // unknown topic.
        QVERIFY(window.showTopic(QString::fromLatin1(qvr::help::kTransfer)));
        // An unknown topic returns false and brings the page back to its top.
        QVERIFY(!window.showTopic(QStringLiteral("no-such-topic")));
        QCOMPARE(window.browser()->verticalScrollBar()->value(), 0);
    }

    void contentsListTheChaptersAndLeadToThem()
    {
        HelpWindow window(QStringLiteral(QVR_MANUAL));
        window.show();
        QTreeWidget* contents = window.contents();
        // One entry per chapter ("## " in the Markdown), its sections below it.
        QFile source(QStringLiteral(QVR_MANUAL));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Chapters are counted as h2 tags in the built HTML.
        const int chapters = QString::fromUtf8(source.readAll()).count(QStringLiteral("<h2 "));
        QCOMPARE(contents->topLevelItemCount(), chapters);
        QCOMPARE(contents->topLevelItem(0)->text(0), QStringLiteral("1. What QVRPro is"));
        // Index 2 is the third chapter, and its child 9 is the tenth section, 3.10.
        QTreeWidgetItem* concepts = contents->topLevelItem(2);
        QVERIFY(concepts->childCount() > 10);
        QTreeWidgetItem* network = concepts->child(9);
        QCOMPARE(network->text(0), QStringLiteral("3.10 The network: groups and units"));

        const QRect rect = contents->visualItemRect(concepts);
        // Clicking the chapter in the contents scrolls the page and puts the text cursor on that
        // chapter's heading.
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(window.browser()->verticalScrollBar()->value() > 0);
        QCOMPARE(window.browser()->textCursor().block().text(), QStringLiteral("3. Concepts"));
    }

    void searchFindsTheSectionsHoldingEveryWord()
    {
        HelpWindow window(QStringLiteral(QVR_MANUAL));
        window.show();
        // search returns the titles of the sections that hold every word; an unknown word and
        // blank input both give empty lists.
        QVERIFY(window.search(QStringLiteral("Modbus drop"))
                    .contains(QStringLiteral("3.14 PLC attributes and the driver plug-ins")));
        QVERIFY(window.search(QStringLiteral("xyzzy")).isEmpty());
        QVERIFY(window.search(QStringLiteral("  ")).isEmpty());

        // Typing into the search field fills the results list without pressing Enter.
        QTest::keyClicks(window.searchField(), QStringLiteral("ttyUSB0 dialout"));
        QListWidget* results = window.results();
        QVERIFY(results->count() > 0);
        QVERIFY(results->item(0)->flags() & Qt::ItemIsEnabled);
        // Clicking a result opens its section and selects the first search word found there.
        QTest::mouseClick(
            results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        // The first word found and selected in the page.
        QCOMPARE(window.browser()->textCursor().selectedText(), QStringLiteral("ttyUSB0"));

        // Unlike search(), the results list is not left empty: it shows one line saying that
        // nothing matched.
        window.searchField()->setText(QStringLiteral("xyzzy"));
        QCOMPARE(results->count(), 1);
        QCOMPARE(results->item(0)->text(), QStringLiteral("No section holds every word."));
    }

    void oneWindowServesTheProgramAndEachModalDialogHasItsOwn()
    {
        // The test program lies in build/bin: the manual is found as ../docs/user-manual.html.
        QVERIFY(!qvr::help::findManual().isEmpty());
        // Two calls without a parent reuse one top-level window.
        qvr::help::showHelp(QString::fromLatin1(qvr::help::kTransfer), nullptr);
        qvr::help::showHelp(QString::fromLatin1(qvr::help::kTimeOfDay), nullptr);
        QCOMPARE(openHelpWindows().size(), 1);
        HelpWindow* main = openHelpWindows().value(0);
        QVERIFY(main->parentWidget() == nullptr);

        {
            QDialog dialog;
            dialog.setModal(true);
            dialog.show();
            // Waits until the dialog is the active modal widget before asking for help from it.
            QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
            qvr::help::showHelp(QString::fromLatin1(qvr::plc::plcDrivers().front().helpTopic), &dialog);
            qvr::help::showHelp(QString::fromLatin1(qvr::help::kNetworkDesign), &dialog);
            // With a dialog given, a second window appears as the dialog's child, and the second
            // call reuses it.
            QCOMPARE(openHelpWindows().size(), 2);
            QCOMPARE(dialog.findChildren<HelpWindow*>().size(), 1);
        }
        // The dialog's help closed with it; the program's stays.
        QCOMPARE(openHelpWindows(), QList<HelpWindow*> {main});
        // Closed so that the later slots find no visible help window.
        main->close();
    }

    void closesFromTheKeyboardAndIsAWindowToScreenReaders()
    {
        // Escape and Ctrl+W must each close the window; each round opens it again through
        // showHelp.
        for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            qvr::help::showHelp(QString::fromLatin1(qvr::help::kTimeOfDay), nullptr);
            // value(0) gives nullptr when no window is open, and the next check catches that.
            HelpWindow* window = openHelpWindows().value(0);
            QVERIFY(window != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            // The accessibility interface must report a window role and the title QVRPro Help.
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(window);
            QCOMPARE(reader->role(), QAccessible::Window);
            QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("QVRPro Help"));
            // From inside the page, where the reader's focus is.
            window->browser()->setFocus();
            QTest::keySequence(window, key);
            // QTRY_VERIFY polls, since the window may close on a later event.
            QTRY_VERIFY2(openHelpWindows().isEmpty(), qPrintable(key.toString()));
        }
    }

    void doesNotKeepTheProgramRunningAfterItsWindowsClose()
    {
        // A plain widget serves as the program's main window.
        QWidget programWindow;
        programWindow.show();
        qvr::help::showHelp(QString::fromLatin1(qvr::help::kTimeOfDay), nullptr);
        QCOMPARE(openHelpWindows().size(), 1);
        // The program's event loop ends when its window closes, the help window still open;
        // otherwise the guard ends it with 1.
        QTimer guard;
        // Single shot after five seconds: it ends the loop with 1 if closing the program window
        // did not end it.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        bool helpOpen = false;
        // Runs once exec has started the loop; it records that the help window is still open, then
        // closes the program window.
        QTimer::singleShot(0, [&] {
            helpOpen = openHelpWindows().size() == 1;
            programWindow.close();
        });
        // 0 means the loop ended by itself after the program window closed; 1 means the guard
        // ended it.
        QCOMPARE(QApplication::exec(), 0);
        guard.stop();
        QVERIFY(helpOpen);
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
