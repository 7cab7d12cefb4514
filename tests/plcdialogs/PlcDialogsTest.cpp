// Each driver plug-in loaded from the build's driver folder, its dialog opened through the
// exported entry on a known block, changed through its controls, confirmed or cancelled.
#include "drivers/common/PlcDriverApi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <dlfcn.h>

#include <array>
#include <functional>

using Block = std::array<unsigned char, 64>;

namespace {

// Result of load: the dlopen handle, which the test must dlclose, and the resolved dialog entry.
// Both stay null when the library does not open, and the entry stays null when the symbol is
// missing.
struct Plugin {
    void* handle = nullptr;
    PlcDisplaySystemAttribDialogFn dialog = nullptr;
};

// Opens QVR_DRIVER_DIR/<name>.so. RTLD_NOW resolves every symbol at load time, so an unresolved
// one fails here. RTLD_LOCAL keeps each plug-in's exports, which share the same names across
// drivers, out of the global symbol table.
Plugin load(const char* name)
{
    Plugin plugin;
    const QString path = QStringLiteral(QVR_DRIVER_DIR "/%1.so").arg(name);
    plugin.handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (plugin.handle)
        plugin.dialog = reinterpret_cast<PlcDisplaySystemAttribDialogFn>(
            dlsym(plugin.handle, "DisplaySystemAttribDialog"));
    return plugin;
}

// The program's bytes around the driver's: every byte a value of its own.
Block knownBlock()
{
    // Byte i holds 0x40 + i, so offsets 0 to 63 hold 0x40 to 0x7F. Byte 9, for example, starts as
    // 0x49, and any byte a driver writes or shifts shows up as a change.
    Block block;
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(0x40 + i);
    return block;
}

bool driverOwned(size_t offset)
{
    // These are the offsets a driver may write: 4, 9 to 13, 27, 28, 30 to 33 and 53 to 61. Every
    // other byte must come back from the dialog equal to knownBlock.
    return offset == 4 || (offset >= 9 && offset <= 13) || offset == 27 || offset == 28
        || (offset >= 30 && offset <= 33) || (offset >= 53 && offset <= 61);
}

// Runs `action` on the next modal window (a dialog or a message box) once it is shown.
void onNextModal(std::function<void(QWidget*)> action, QWidget* previous = nullptr)
{
    // The plug-in's dialog call blocks the test inside its own modal loop, so the action is
    // scheduled before that call and runs from a timer inside that loop. It polls every 10 ms
    // until a modal widget other than previous is active. Passing the open dialog as previous
    // makes a nested handler wait for the box that opens over it.
    QTimer::singleShot(10, [action, previous] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == previous) {
            onNextModal(action, previous);
            return;
        }
        action(modal);
    });
}

void screenshot(QWidget* window, const QString& name)
{
    // The window is resized to its size hint so the image shows the natural layout. A failing
    // QVERIFY here returns only from this helper.
    QDir().mkpath(QVR_SCREENSHOT_DIR);
    window->resize(window->sizeHint());
    QVERIFY(window->grab().save(QVR_SCREENSHOT_DIR "/" + name + ".png"));
}

template<class T> T* control(QWidget* dialog, const char* name)
{
    // Looks the control up by object name. If it is missing, qFatal ends the whole run with that
    // name instead of handing null to the caller.
    T* found = dialog->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void choose(QWidget* dialog, const char* name, int index)
{
    auto* combo = control<QComboBox>(dialog, name);
    // A disabled combo fails the test first. setCurrentIndex alone does not emit activated, which
    // Qt raises only for user choices, so the signal is emitted by hand to run the dialog's
    // handlers as a click would.
    QVERIFY2(combo->isEnabled(), name);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void type(QWidget* dialog, const char* name, const QString& text)
{
    auto* edit = control<QLineEdit>(dialog, name);
    // Clears the text, then types the new text key by key, so validators and edit handlers see it
    // as typed input.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void press(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    // Clicks a standard button of the box named buttonBox. The dialog must have that button, since
    // button() returns null otherwise.
    control<QDialogButtonBox>(dialog, "buttonBox")->button(which)->click();
}

} // namespace

class PlcDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // A field without its control in the Designer form could not be edited.
    void init() { QTest::failOnWarning(QRegularExpression("lacks the controls")); }
    void heronPacksTheChangedControls();
    // By QtTest convention this slot fills the rows that the following slot of the same name reads
    // with QFETCH.
    void cancelLeavesTheBlockUntouched_data();
    void cancelLeavesTheBlockUntouched();
    void ploverOpensLedControlOnQvr();
    void wrenRefusesTheFourthStartingDataSet();
    void kestrelModeChangeAnsweredNo();
    void kestrelDataHighwayPlus();
    void kestrelPagesShowTheirControls();
    void helpOpensTheManualAtTheDriversTopic();
};

void PlcDialogsTest::heronPacksTheChangedControls()
{
    Plugin heron = load("drvheron");
    QVERIFY(heron.dialog);
    Block block = knownBlock();
    // Byte 4 is cleared so the dialog opens with both global-data boxes clear. Send Global Data
    // must then be ticked before inputTableOffset is enabled for choose.
    block[4] = 0; // no global data boxes ticked
    const Block before = block;
    onNextModal([](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("drvheron Attributes"));
        QVERIFY(control<QComboBox>(dialog, "functionKeys")->isEnabled());
        // click toggles the box and emits its signals, so the dependent controls update. The
        // setChecked calls below change boxes that nothing later in this handler depends on.
        control<QCheckBox>(dialog, "sendGlobal")->click();
        choose(dialog, "inputTableOffset", 5);
        control<QCheckBox>(dialog, "receiveGlobal")->setChecked(false);
        control<QCheckBox>(dialog, "setPlcInputs")->setChecked(true);
        control<QCheckBox>(dialog, "readPlcOutputs")->setChecked(true);
        type(dialog, "startInputRegister", "4660");
        type(dialog, "startOutputRegister", "1");
        type(dialog, "address1", "7");
        screenshot(dialog, "drvheron");
        press(dialog, QDialogButtonBox::Ok);
    });
    // The second argument is 1, and it comes back in byte 9, as checked at the end. OK makes the
    // call return 1.
    QCOMPARE(heron.dialog(block.data(), 1), 1);
    for (size_t i = 0; i < block.size(); ++i) {
        if (!driverOwned(i))
            QCOMPARE(block[i], before[i]);
    }
    QCOMPARE(block[4] & 0xC0, 0x40); // only Send Global Data
    QCOMPARE(block[28] & 0xC0, 0x00); // both inverted boxes ticked
    QCOMPARE(block[13], 7);
    // 4660 is 0x1234, stored high byte first in bytes 55 and 56. The output register 1 gives 0x00
    // and 0x01 in bytes 58 and 59.
    QCOMPARE(block[55], 0x12);
    QCOMPARE(block[56], 0x34);
    QCOMPARE(block[58], 0x00);
    QCOMPARE(block[59], 0x01);
    // Index 5 of inputTableOffset lands in byte 61.
    QCOMPARE(block[61], 5);
    // Bytes 53 and 60 are in driverOwned, but this driver leaves them as knownBlock set them.
    QCOMPARE(block[53], before[53]); // not this driver's
    QCOMPARE(block[60], before[60]);
    QCOMPARE(block[9], 1); // the flag, low byte first
    dlclose(heron.handle);
}

void PlcDialogsTest::cancelLeavesTheBlockUntouched_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("list");
    // The three drivers with a qvrDataSets list get a choice made before Cancel. The drvkestrel
    // row has an empty list name and cancels at once.
    for (const char* driver : {"drvheron", "drvplover", "drvwren"})
        QTest::newRow(driver) << driver << "qvrDataSets";
    QTest::newRow("drvkestrel") << "drvkestrel"
                                << "";
}

void PlcDialogsTest::cancelLeavesTheBlockUntouched()
{
    QFETCH(QString, driver);
    QFETCH(QString, list);
    Plugin plugin = load(driver.toLatin1().constData());
    QVERIFY(plugin.dialog);
    Block block = knownBlock();
    const Block before = block;
    // Choosing index 3 makes a change for Cancel to discard. The call must return 0, and the block
    // must equal the known block byte for byte.
    onNextModal([list](QWidget* dialog) {
        if (!list.isEmpty())
            choose(dialog, list.toLatin1().constData(), 3);
        press(dialog, QDialogButtonBox::Cancel);
    });
    QCOMPARE(plugin.dialog(block.data(), 0), 0);
    QVERIFY(block == before);
    dlclose(plugin.handle);
}

void PlcDialogsTest::ploverOpensLedControlOnQvr()
{
    Plugin plover = load("drvplover");
    QVERIFY(plover.dialog);
    // An all-zero block opens with LED control on QVR and the dependent boxes disabled.
    Block block {};
    onNextModal([](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Modicon D908"));
        QCOMPARE(control<QComboBox>(dialog, "ledControl")->currentText(), QString("QVR"));
        QVERIFY(!control<QComboBox>(dialog, "plcStartingDataSet")->isEnabled());
        QVERIFY(!control<QComboBox>(dialog, "leds")->isEnabled());
        choose(dialog, "dropNumber", 15);
        screenshot(dialog, "drvplover");
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(plover.dialog(block.data(), 1), 1);
    // Drop number index 15 is written to byte 30. Only the 0x60 bits of byte 54 and the 0x1C bits
    // of byte 57 are compared; the rest of those two bytes is not checked.
    QCOMPARE(block[54] & 0x60, 0x20);
    QCOMPARE(block[57] & 0x1C, 0x04); // no data sets: the first starting data set, stored + 1
    QCOMPARE(block[30], 15);
    dlclose(plover.handle);
}

void PlcDialogsTest::wrenRefusesTheFourthStartingDataSet()
{
    Plugin wren = load("drvwren");
    QVERIFY(wren.dialog);
    Block block {};
    QString message;
    onNextModal([&message](QWidget* dialog) {
        // Four data sets with starting index 3, the fourth, which this driver cannot store, so OK
        // brings up a refusal box.
        choose(dialog, "qvrDataSets", 4);
        choose(dialog, "qvrStartingDataSet", 3);
        type(dialog, "inputRegisterOffset", "4660");
        screenshot(dialog, "drvwren");
        // This handler waits for a modal other than the dialog, which is the refusal box, records
        // its text and closes it. The dialog stays open, and the retry is deferred with a zero
        // timer so it runs after the box's own loop has returned.
        onNextModal(
            [&message, dialog](QWidget* box) {
                message = static_cast<QMessageBox*>(box)->text();
                static_cast<QMessageBox*>(box)->accept();
                // Still open: choose a storable data set and confirm.
                QTimer::singleShot(0, [dialog] {
                    choose(dialog, "qvrStartingDataSet", 2);
                    press(dialog, QDialogButtonBox::Ok);
                });
            },
            dialog);
        press(dialog, QDialogButtonBox::Ok);
    });
    // The dialog is opened with 0 yet still returns 1, because the second OK, with index 2,
    // succeeds.
    QCOMPARE(wren.dialog(block.data(), 0), 1);
    QCOMPARE(message,
        QString("\"Starting Data Set Number\" 4 cannot be stored by the GE Genius Remote I/O interface: "
                "choose 1, 2 or 3."));
    QCOMPARE(block[4] & 0x18, 0x18); // index 2 + 1
    // 4660 is 0x1234, split with the low byte 0x34 in byte 13 and the high byte 0x12 in byte 27.
    // This is the reverse of the register byte order the Heron test checks.
    QCOMPARE(block[13], 0x34);
    QCOMPARE(block[27], 0x12);
    dlclose(wren.handle);
}

void PlcDialogsTest::kestrelModeChangeAnsweredNo()
{
    Plugin kestrel = load("drvkestrel");
    QVERIFY(kestrel.dialog);
    Block block = knownBlock();
    // Clearing bytes 9 to 12, 28 and 30 makes the dialog open with mode_0 checked, as asserted
    // below.
    block[28] = 0;
    block[30] = 0; // Remote I/O
    block[9] = block[10] = block[11] = 0;
    block[12] = 0;
    const Block before = block;
    QString question;
    onNextModal([&question](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Allen Bradley PLC"));
        QVERIFY(control<QRadioButton>(dialog, "mode_0")->isChecked());
        screenshot(dialog, "drvkestrel");
        // Answering No to the question must keep mode_0 checked. OK is deferred until the box has
        // closed.
        onNextModal(
            [&question, dialog](QWidget* box) {
                question = static_cast<QMessageBox*>(box)->text();
                static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
                QTimer::singleShot(0, [dialog] {
                    QVERIFY(control<QRadioButton>(dialog, "mode_0")->isChecked());
                    press(dialog, QDialogButtonBox::Ok);
                });
            },
            dialog);
        control<QRadioButton>(dialog, "mode_2")->click();
    });
    // Even after OK the block must equal before: a declined mode change writes nothing, program
    // bytes included.
    QCOMPARE(kestrel.dialog(block.data(), 0), 1);
    QCOMPARE(question,
        QString("You have chosen different AB PLC. This will modify the system attributes to newly chosen AB "
                "PLC.  "
                "\n\nDo you want to continue?"));
    QVERIFY(block == before);
    dlclose(kestrel.handle);
}

void PlcDialogsTest::kestrelDataHighwayPlus()
{
    Plugin kestrel = load("drvkestrel");
    QVERIFY(kestrel.dialog);
    Block block {};
    QString octalMessage;
    onNextModal([&octalMessage](QWidget* dialog) {
        // The handlers are chained. mode_2 raises the question, Yes leads to Edit Attributes, and
        // the page gets a protocol, a baud rate and station "18". OK on the page raises the octal
        // refusal, and the retry with "17" closes the page and then the modes dialog. Each handler
        // is registered before the click that opens its window.
        onNextModal(
            [&octalMessage, dialog](QWidget* box) {
                static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                onNextModal(
                    [&octalMessage, dialog](QWidget* page) {
                        QCOMPARE(page->windowTitle(), QString("AB PLC Type"));
                        control<QRadioButton>(page, "protocol_1")->click();
                        choose(page, "dhBaud", 1);
                        type(page, "plcStation", "18");
                        onNextModal(
                            [&octalMessage, page](QWidget* refusal) {
                                octalMessage = static_cast<QMessageBox*>(refusal)->text();
                                static_cast<QMessageBox*>(refusal)->accept();
                                QTimer::singleShot(0, [page] {
                                    type(page, "plcStation", "17");
                                    screenshot(page, "drvkestrel-data-highway");
                                    press(page, QDialogButtonBox::Ok);
                                    // Once the page has closed, the active modal widget is the
                                    // modes dialog again, so it is fetched at that point.
                                    QTimer::singleShot(0, [] {
                                        auto* modes = QApplication::activeModalWidget();
                                        press(modes, QDialogButtonBox::Ok);
                                    });
                                });
                            },
                            page);
                        press(page, QDialogButtonBox::Ok);
                    },
                    dialog);
                control<QPushButton>(dialog, "editAttributes")->click();
            },
            dialog);
        control<QRadioButton>(dialog, "mode_2")->click();
    });
    QCOMPARE(kestrel.dialog(block.data(), 1), 1);
    QCOMPARE(octalMessage, QString("Enter a valid Octal Destination Station Address"));
    QCOMPARE(block[28] & 0xC0, 0x80); // Data Highway +
    QCOMPARE(block[30] & 0xC0, 0xC0); // baud index 1
    QCOMPARE(block[27], 15); // 17 octal
    dlclose(kestrel.handle);
}

void PlcDialogsTest::kestrelPagesShowTheirControls()
{
    // The two Remote I/O pages, opened through Edit Attributes, saved for a person to look at.
    Plugin kestrel = load("drvkestrel");
    QVERIFY(kestrel.dialog);
    // Each pair names a radio button to select and the file name for its screenshot, and each run
    // starts from a zero block.
    for (const auto& [mode, name] :
        {std::pair {"mode_0", "drvkestrel-remote-io"}, std::pair {"mode_1", "drvkestrel-block-transfer"}}) {
        Block block {};
        onNextModal([mode = QString(mode), name = QString(name)](QWidget* dialog) {
            auto openPage = [dialog, name] {
                onNextModal(
                    [dialog, name](QWidget* page) {
                        // On the Remote I/O page, ticking mapQvr sets qvrCount to 1. Rack size 3
                        // then leaves a single partial-rack start.
                        if (name.endsWith("remote-io")) {
                            control<QCheckBox>(page, "mapQvr")->click();
                            QCOMPARE(control<QComboBox>(page, "qvrCount")->currentIndex(), 1);
                            choose(page, "rackSize", 3);
                            QCOMPARE(control<QComboBox>(page, "partialStart")->count(), 1);
                        }
                        screenshot(page, name);
                        press(page, QDialogButtonBox::Cancel);
                        // The page is cancelled first, then the dialog. The dialog's Cancel is
                        // deferred until the page's loop has returned.
                        QTimer::singleShot(0, [dialog] { press(dialog, QDialogButtonBox::Cancel); });
                    },
                    dialog);
                control<QPushButton>(dialog, "editAttributes")->click();
            };
            // mode_0 is already checked on a zero block, so no question comes. Any other mode asks
            // first, and Yes is clicked before the page is opened.
            if (mode == "mode_0") {
                openPage();
                return;
            }
            onNextModal(
                [openPage](QWidget* box) {
                    static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                    QTimer::singleShot(0, openPage);
                },
                dialog);
            control<QRadioButton>(dialog, mode.toLatin1().constData())->click();
        });
        // Both Cancels make the call return 0.
        QCOMPARE(kestrel.dialog(block.data(), 1), 0);
    }
    dlclose(kestrel.handle);
}

// Help (and F1) opens the help window inside the modal dialog, at the driver's topic; it closes with the
// dialog, so nothing of the plug-in is left on screen when the plug-in is unloaded.
void PlcDialogsTest::helpOpensTheManualAtTheDriversTopic()
{
    Plugin plover = load("drvplover");
    QVERIFY(plover.dialog);
    Block block {};
    onNextModal([](QWidget* dialog) {
        // The guard presses Cancel whenever the lambda exits, even when a QVERIFY returns early,
        // so the blocking dialog call below always ends.
        const auto cancel = qScopeGuard([dialog] { press(dialog, QDialogButtonBox::Cancel); });
        press(dialog, QDialogButtonBox::Help);
        auto* help = dialog->findChild<QWidget*>("qvrHelpWindow");
        QVERIFY(help && help->isVisible());
        auto* page = help->findChild<QTextBrowser*>();
        // A scroll value above 0 means the viewer moved to the driver's topic instead of staying
        // at the top. The text at the top-left corner, or the block after it, must name that
        // topic.
        QVERIFY(page && page->verticalScrollBar()->value() > 0);
        const QTextBlock top = page->cursorForPosition(QPoint(5, 5)).block();
        QVERIFY2(top.text().contains("S908") || top.next().text().contains("S908"), qPrintable(top.text()));
        // F1 opens it again once closed.
        help->close();
        // Retries until the help window is gone instead of checking once, since it is removed
        // through the event loop.
        QTRY_VERIFY(!dialog->findChild<QWidget*>("qvrHelpWindow"));
        // F1 goes to the active window, so the dialog is activated, and the test waits for that,
        // before the key is sent.
        dialog->activateWindow();
        QTRY_VERIFY(dialog->isActiveWindow());
        QTest::keyClick(dialog, Qt::Key_F1);
        QVERIFY(dialog->findChild<QWidget*>("qvrHelpWindow"));
    });
    // The return value is not checked. The test only needs the dialog to close and take the help
    // window with it.
    plover.dialog(block.data(), 0);
    dlclose(plover.handle);
    // Pending events run before the top-level windows are listed, so a help window left behind
    // would be found.
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(widget->objectName() != "qvrHelpWindow");
}

// Creates the application object and runs each private slot as a test function.
QTEST_MAIN(PlcDialogsTest)
#include "PlcDialogsTest.moc"
