// The windows beyond one panel against virtual panels on 127.0.0.1: Compare with Panel listing
// what differs (and offering the transfer).
#include "app/ComparePanelDialog.h"
#include "app/DiffListModel.h"
#include "panelops/TransferToPanel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace qvr;
using qvr::test::TransferWorld;
using qvr::test::Wire;

// Checks ComparePanelDialog against a virtual panel reached over TCP. Each test first transfers a
// filled project to the panel, so panel and project start out equal. The first test then changes
// the project in three places. It expects one model row per difference, with the panel's value and
// the project's value side by side, and a Transfer button that accepts the dialog. The second
// expects an empty list when nothing has changed, and a failed compare with an error prompt once
// the panel has stopped.
class FleetWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void compareListsEachDifferenceWithThePanelsAndTheProjectsValue()
    {
        TransferWorld world;
        // Every later step talks to the panel, so the test ends here if the connection cannot be
        // made.
        QVERIFY(world.connect(Wire::Tcp));
        test::fillProject(world.app);
        // Sending the whole project first makes the panel hold it exactly, so only the three edits
        // below can show up as differences.
        QVERIFY(TransferToPanel(world.app, world.link, world.prompt, world.progress).start({}));
        // Message 1 now differs in text; its row shows the panel's HELLO against the project's
        // GOODBYE, without the trailing \xFF byte.
        world.app.GetMessages().FindByNumber(1)->SetText("GOODBYE\xFF");
        // Message 41 exists only in the project, which row 2 reports as missing on the panel.
        world.app.GetMessages().Add(test::plainMessage(41, "NEW MESSAGE"));
        // A system attribute is the third difference, so the compare covers more than the message
        // list.
        world.app.GetSystemAttributes().blinkOnInterval = 4;

        ComparePanelDialog dialog(world.app, world.link, world.prompt);
        // The tester watches the model while compare() fills it and fails the test if the model
        // breaks Qt's index or signal rules; it is declared after the dialog, so it is destroyed
        // first.
        QAbstractItemModelTester tester(&dialog.model());
        QVERIFY(dialog.compare());
        QCOMPARE(dialog.summary(), QStringLiteral("The panel does not hold this project: 3 differences."));
        const QAbstractItemModel& m = dialog.model();
        QCOMPARE(m.rowCount(), 3);
        // Column 2 holds the panel's value and column 3 the project's, as the row checks below
        // show.
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Panel"));
        QCOMPARE(m.data(m.index(1, 0)).toString(), QStringLiteral("1"));
        QCOMPARE(m.data(m.index(1, 1)).toString(), QStringLiteral("Text"));
        QCOMPARE(m.data(m.index(1, 2)).toString(), QStringLiteral("HELLO"));
        QCOMPARE(m.data(m.index(1, 3)).toString(), QStringLiteral("GOODBYE"));
        QCOMPARE(m.data(m.index(2, 1)).toString(), QStringLiteral("missing on the panel"));
        guitest::screenshot(dialog, QStringLiteral("compare-with-panel"));

        // The choice to transfer is only recorded, as a flag, until the button is clicked;
        // clicking sets it and accepts the dialog.
        QVERIFY(!dialog.transferChosen());
        dialog.transferButton().click();
        QVERIFY(dialog.transferChosen());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void compareSaysWhenThePanelHoldsTheProjectAndWhenItCannotBeRead()
    {
        TransferWorld world;
        QVERIFY(world.connect(Wire::Tcp));
        test::fillProject(world.app);
        QVERIFY(TransferToPanel(world.app, world.link, world.prompt, world.progress).start({}));
        ComparePanelDialog dialog(world.app, world.link, world.prompt);
        // Nothing has changed since the transfer, so the compare succeeds with no rows.
        QVERIFY(dialog.compare());
        QCOMPARE(dialog.summary(), QStringLiteral("The panel holds this project."));
        QCOMPARE(dialog.model().rowCount(), 0);

        // The same dialog is reused, so a failed compare must also replace the earlier summary.
        world.panel.stop();
        QVERIFY(!dialog.compare());
        QCOMPARE(dialog.summary(), QStringLiteral("The panel could not be read, so nothing was compared."));
        // The read failure reaches the user through the prompt as well as the summary line.
        QVERIFY(!world.prompt.texts("error").empty());
    }
};

QTEST_MAIN(FleetWindowsTest)
#include "FleetWindowsTest.moc"
