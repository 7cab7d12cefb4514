// The panel windows against a virtual panel on 127.0.0.1: the text progress bar, Send To Panel
// and Read Project from Panel through their buttons (a round trip with backup and verification,
// a Cancel in the middle of a transfer and the transfer after it).
#include "app/ProgressWindow.h"
#include "app/ReadProjectDialog.h"
#include "app/SendToPanelDialog.h"
#include "panelops/PanelProjectImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace qvr;
using qvr::test::TransferWorld;
using qvr::test::Wire;

namespace {

// n of "Sending Message ...n of m"; 0 for any other line.
int sendingMessageNumber(const QString& line)
{
    const QString prefix = QStringLiteral("Sending Message ...");
    return line.startsWith(prefix) ? line.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).toInt() : 0;
}

// Whether any line of what the user was told starts with `start` (a summary tells several).
bool anyTextStartsWith(const test::ScriptedPrompt& prompt, const std::string& start)
{
    for (const std::string& text : prompt.texts()) {
        const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
        if (std::any_of(lines.begin(), lines.end(),
                [&](const QString& line) { return line.startsWith(QString::fromStdString(start)); }))
            return true;
    }
    return false;
}

sim::PanelSimConfig slowPanel(uint32_t delayMs)
{
    sim::PanelSimConfig config;
    config.faults.delayMs = delayMs;
    return config;
}

void addMessages(CQVRProApp& app, int count)
{
    for (int i = 1; i <= count; ++i)
        app.GetMessages().Add(test::plainMessage(static_cast<uint16_t>(i), "LINE " + std::to_string(i)));
}

} // namespace

class PanelDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void textProgressCtrl_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("percentage") << 0 << 100 << 37 << 37 << QStringLiteral("37%");
        QTest::newRow("above the range wraps to empty") << 0 << 100 << 150 << 0 << QStringLiteral("0%");
        QTest::newRow("offset range") << 50 << 150 << 100 << 100 << QStringLiteral("50%");
        QTest::newRow("full") << 0 << 7 << 7 << 7 << QStringLiteral("100%");
    }

    void textProgressCtrl()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, position);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        CTextProgressCtrl bar;
        bar.SetShowText(true);
        bar.SetRange(lower, upper);
        bar.SetPos(position);
        QCOMPARE(bar.GetPos(), stored);
        QCOMPARE(bar.displayedText(), shown);
        bar.setText(QStringLiteral("Sending Messages to the QVR..."));
        QCOMPARE(bar.displayedText(), QStringLiteral("Sending Messages to the QVR..."));
    }

    void textProgressCtrlPaintsTheBarAndNothingForAnEmptyRange()
    {
        CTextProgressCtrl bar;
        bar.resize(200, 20);
        bar.SetForeColour(Qt::blue);
        bar.SetBkColour(QColor(192, 192, 192));
        bar.SetRange(0, 100);
        bar.SetPos(50);
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        bar.render(&image, {}, {}, QWidget::RenderFlags());
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(190, 10), QColor(192, 192, 192));

        bar.SetRange(20, 20);
        image.fill(Qt::red);
        bar.render(&image, {}, {}, QWidget::RenderFlags());
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(bar.SetStep(3), 1);
        bar.SetRange(0, 100);
        bar.SetPos(10);
        bar.StepIt();
        QCOMPARE(bar.GetPos(), 13);
    }

    // Transfer with backup and verification, then read back through the read window: the same
    // project comes back, and every step mark shows.
    void transferAndReadBackGiveTheSameProject()
    {
        const std::filesystem::path folder = guitest::freshFolder(QStringLiteral("roundtrip"));
        TransferWorld world;
        QVERIFY(world.connect(Wire::Tcp));
        world.app.SetFolder(folder.string() + "/");
        world.app.SetFileName("plant.qvr");
        test::fillProject(world.app);
        TransferModeMemory modes;
        modes.remember(TransferMode::ComputerInterface);

        SendToPanelDialog send(world.app, world.link, world.prompt, modes, {});
        QVERIFY(send.backupOption().isEnabled());
        send.backupOption().setChecked(true);
        send.verifyOption().setChecked(true);
        guitest::screenshot(send, QStringLiteral("send-to-panel"));
        send.startButton().click();
        QVERIFY2(send.result() == QDialog::Accepted, world.prompt.texts().back().c_str());
        for (int step = 0; step < 5; ++step)
            QVERIFY(send.stepMarked(step));
        QVERIFY(std::filesystem::exists(send.lastBackup().toStdString()));
        QVERIFY(anyTextStartsWith(world.prompt, "Verification: the panel holds the project"));
        // One operation, one box: nothing stopped it in the middle, and the summary at the end
        // names the backup file, which the step line under the options shows too.
        QCOMPARE(world.prompt.events.size(), size_t(1));
        QCOMPARE(world.prompt.events[0].kind, std::string("info"));
        QCOMPARE(QString::fromStdString(world.prompt.events[0].text),
            QStringLiteral("Project transferred to panel successfully\nBackup saved as %1\nVerification: the "
                           "panel holds the project as it was sent.")
                .arg(send.lastBackup()));
        QCOMPARE(send.backupLine().text(), QStringLiteral("Backup saved as ") + send.lastBackup());
        QVERIFY(!send.backupLine().isHidden() && !send.verifyLine().isHidden());
        send.show();
        guitest::screenshot(send, QStringLiteral("send-to-panel-done"));
        world.prompt.events.clear();

        CQVRProApp back;
        back.SetFolder(folder.string() + "/");
        ReadProjectDialog read(back, world.link, world.prompt, modes, [] {});
        QVERIFY(!read.startButton().isEnabled()); // no name yet
        read.nameField().setCurrentText(QStringLiteral("Back.QVR"));
        QVERIFY(read.startButton().isEnabled());
        guitest::screenshot(read, QStringLiteral("read-project-from-panel"));
        read.startButton().click();
        QVERIFY2(read.result() == QDialog::Accepted, world.prompt.texts().back().c_str());
        QVERIFY(read.stepMarked(0) && read.stepMarked(1) && read.stepMarked(2));
        QVERIFY(std::filesystem::exists(folder / "back.qvr"));
        // The project stored CRC, which the panel's numbering brings back as XOR while the link
        // talks CRC: the status line and the one summary say so, with the way back.
        const QString warning
            = QStringLiteral("The project read stores the checksum kind XOR, but this panel "
                             "answered with CRC. To send it back to this panel, choose "
                             "Checksum CRC in Communication Setup before the transfer.");
        // The window ends on its outcome, the summary, so the warning stands in its status line.
        QVERIFY2(read.statusLine().endsWith(warning), qPrintable(read.statusLine()));
        QCOMPARE(world.prompt.texts(),
            std::vector<std::string> {"Project read successfully from panel\n" + warning.toStdString()});
        read.show();
        guitest::screenshot(read, QStringLiteral("read-project-from-panel-done"));
        QCOMPARE(back.GetMessages().GetCount(), world.app.GetMessages().GetCount());
        for (const CMessage& original : world.app.GetMessages().Messages()) {
            const CMessage* copy = back.GetMessages().PeekByNumber(original.GetNumber());
            QVERIFY(copy != nullptr);
            QVERIFY(*copy == original);
        }
        QVERIFY(back.GetTodMessages() == world.app.GetTodMessages());
    }

    // Cancel while messages go out aborts the running request and closes the window; the next
    // transfer runs normally.
    void cancelMidTransferThenTransferAgain()
    {
        TransferWorld world(slowPanel(4));
        QVERIFY(world.connect(Wire::Tcp));
        addMessages(world.app, 60);
        TransferModeMemory modes;
        modes.remember(TransferMode::ComputerInterface);
        {
            SendToPanelDialog send(world.app, world.link, world.prompt, modes, {});
            send.show();
            QTimer watcher;
            QString seenWhenCancelled;
            connect(&watcher, &QTimer::timeout, &send, [&] {
                // The line shows the newest message when the window gets its turn, not every one.
                if (sendingMessageNumber(send.statusLine()) >= 5) {
                    seenWhenCancelled = send.statusLine();
                    watcher.stop();
                    send.cancelButton().click();
                }
            });
            watcher.start(1);
            send.startButton().click();
            QCOMPARE(send.result(), int(QDialog::Rejected));
            QVERIFY(!seenWhenCancelled.isEmpty());
            QVERIFY(!send.isVisible());
            QVERIFY(send.stepMarked(1) && !send.stepMarked(2));
            QVERIFY(anyTextStartsWith(world.prompt, "Error C04_21"));
        }
        world.prompt.events.clear();
        SendToPanelDialog again(world.app, world.link, world.prompt, modes, {});
        again.startButton().click();
        QVERIFY2(again.result() == QDialog::Accepted, world.prompt.texts().back().c_str());
        QVERIFY(again.stepMarked(4));
    }

    // A failing step keeps the window open with its message and the marks done so far; the
    // options that read the panel are off in Tape Mode.
    void failureKeepsTheWindowOpenAndTapeModeHasNoReadBackOptions()
    {
        TransferWorld world;
        // Nothing listens on the port the link is pointed at.
        QVERIFY(world.connect(Wire::Tcp));
        world.panel.stop();
        world.app.GetMessages().Add(test::plainMessage(1, "HELLO"));
        TransferModeMemory modes;
        modes.remember(TransferMode::ComputerInterface);
        SendToPanelDialog send(world.app, world.link, world.prompt, modes, {});
        send.show();
        send.startButton().click();
        QVERIFY(send.isVisible());
        QVERIFY(send.startButton().isEnabled());
        QVERIFY(!send.stepMarked(0));
        // The transfer's own status line for its failure stays; the bar is emptied.
        QCOMPARE(send.statusLine(), QStringLiteral("Error in Getting Panel Information."));
        QCOMPARE(send.bar().GetPos(), send.bar().lowerBound());
        QCOMPARE(world.prompt.texts("error").size(), size_t(1));
        guitest::screenshot(send, QStringLiteral("send-to-panel-failed"));

        send.setMode(TransferMode::Tape);
        QVERIFY(!send.backupOption().isEnabled());
        QVERIFY(!send.verifyOption().isEnabled());
    }

    // A screen reader hears what the progress windows show: the status and caption lines by
    // their text, the bars by their value (an accessible name never stands in for a value).
    void aScreenReaderHearsTheValuesShown()
    {
        TransferWorld world;
        TransferModeMemory modes;
        SendToPanelDialog send(world.app, world.link, world.prompt, modes, {});
        auto* status = send.findChild<QLabel*>(QStringLiteral("statusLine"));
        status->setText(QStringLiteral("Sending Message ...3 of 10"));
        send.bar().SetPos(37);
        QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), status->text());
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&send.bar());
        QCOMPARE(bar->role(), QAccessible::ProgressBar);
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Progress"));
        QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("37%"));
        QVERIFY(bar->valueInterface() != nullptr);
        QCOMPARE(bar->valueInterface()->currentValue().toInt(), 37);
        QCOMPARE(bar->valueInterface()->maximumValue().toInt(), 100);

        ProgressWindow table;
        table.setCaption("Importing messages from /tmp/plant.csv");
        table.operation().setRange(0, 200);
        table.operation().setValue(50);
        table.operation().setText("Reading Message(s) # 50");
        for (const char* name : {"caption", "status"}) {
            auto* line = table.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(!line->text().isEmpty());
            QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), line->text());
        }
        QAccessibleInterface* tableBar
            = QAccessible::queryAccessibleInterface(table.findChild<QProgressBar*>(QStringLiteral("bar")));
        QCOMPARE(tableBar->valueInterface()->currentValue().toInt(), 50);
        QCOMPARE(tableBar->valueInterface()->maximumValue().toInt(), 200);
    }
};

QTEST_MAIN(PanelDialogsTest)
#include "PanelDialogsTest.moc"
