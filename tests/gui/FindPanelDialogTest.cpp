// "Find Panel": the search in its window against a virtual panel on a pseudo-terminal with a
// line, a checksum kind and an address of its own; Cancel while it runs; nothing found.
#include "app/FindPanelDialog.h"
#include "app/CommunicationSetupDialog.h"
#include "sim/PanelSimulator.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace qvr;

namespace {

// Short probe waits keep a search over a pseudo-terminal quick; line time is left uncounted, and
// every simulator here is built with lineTiming off.
qvr::PanelSearchTiming fastTiming()
{
    qvr::PanelSearchTiming t;
    t.probe.firstByte = std::chrono::milliseconds(100);
    t.probe.quiet = std::chrono::milliseconds(20);
    t.probe.slice = std::chrono::milliseconds(10);
    t.countLineTime = false;
    return t;
}

// The user's settings: 9600 8N1, XOR, address 0:1, on `device`.
qvr::PanelSearchPlan planFor(const std::string& device)
{
    // Only device, checksum and address are set; every other line field keeps the default of
    // PanelSearchPlan.
    qvr::PanelSearchPlan plan;
    plan.device = device;
    plan.line.checksum = CHECKSUM_XOR;
    plan.configuredAddress = 0x0001;
    return plan;
}

} // namespace

class FindPanelDialogTest : public QObject {
    Q_OBJECT

private slots:
    void findsThePanelAndHandsBackTheChosenSettings()
    {
        // Every setting differs from the plan (CRC, not XOR; 3:17, not 0:1; 2400 baud, even
        // parity, two stop bits), so only the search over combinations can find this panel.
        sim::PanelSimConfig config;
        config.checksum = CHECKSUM_CRC;
        config.address = panelAddress(3, 17);
        config.line = sim::PanelLine {2400, sim::LineParity::Even, 2};
        config.lineTiming = false;
        sim::PanelSimulator panel(config);
        const auto path = panel.servePty();
        // servePty gives no path when the pseudo-terminal could not be set up, and the test stops
        // here.
        QVERIFY(path);

        FindPanelDialog dialog(planFor(*path));
        dialog.setTiming(fastTiming());
        dialog.show();
        // The checks that follow run straight after the call, so the test relies on search
        // returning only once the search is over.
        dialog.search();
        QCOMPARE(dialog.found().size(), std::size_t(1));
        QCOMPARE(dialog.foundList().count(), 1);
        QVERIFY(
            dialog.foundList().item(0)->text().contains("2400 baud, parity even, 2 stop bits, checksum crc, "
                                                        "address 3:17"));
        QVERIFY(dialog.useButton().isEnabled());
        QCOMPARE(dialog.statusText(), QString("Found 1 working combination: press Use These Settings."));
        const auto chosen = dialog.chosen();
        QVERIFY(chosen);
        // The chosen line holds the enum constants, not the raw 2400 baud rate, hence the
        // comparisons against BAUD_2400 and PARITY_ENUM_EVEN.
        QCOMPARE(chosen->line.baud, int32_t(BAUD_2400));
        QCOMPARE(chosen->line.parity, int32_t(PARITY_ENUM_EVEN));
        QCOMPARE(chosen->line.checksum, int32_t(CHECKSUM_CRC));
        QCOMPARE(chosen->address, panelAddress(3, 17));
        guitest::screenshot(dialog, "FindPanelDialog");
        dialog.useButton().click();
        // Use These Settings accepts the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancelStopsTheSearchAndTheWindowStays()
    {
        // A pseudo-terminal nobody answers on.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        // Only the master side is opened and nothing reads or writes it, so every probe on the
        // slave path from ptsname goes unanswered.
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        FindPanelDialog dialog(planFor(ptsname(master)));
        qvr::PanelSearchTiming slow = fastTiming();
        // Twenty seconds for a first byte keeps the probe waiting well past the 200 ms timer.
        slow.probe.firstByte = std::chrono::seconds(20);
        dialog.setTiming(slow);
        dialog.show();
        // Armed before search() so the click lands while the search runs; the test relies on
        // search processing events meanwhile.
        QTimer::singleShot(200, &dialog, [&dialog] { dialog.cancelButton().click(); });
        dialog.search();
        ::close(master);
        QVERIFY(!dialog.searching());
        QCOMPARE(dialog.searchResult().end, qvr::PanelSearchResult::End::Cancelled);
        QCOMPARE(dialog.statusText(), QString("The search was cancelled."));
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.useButton().isEnabled());
        // After a cancel the window stays open and its Cancel button reads Close; clicking it then
        // hides the window.
        QCOMPARE(dialog.cancelButton().text(), QString("Close"));
        guitest::screenshot(dialog, "FindPanelDialog-cancelled");
        dialog.cancelButton().click();
        QVERIFY(!dialog.isVisible());
    }

    void nothingFoundSaysWhatTheLineShowed()
    {
        sim::PanelSimConfig config;
        // Checksum and address stay at the simulator defaults; only the rate keeps the panel from
        // being found.
        config.line = sim::PanelLine {38400, sim::LineParity::None, 1}; // a rate not offered
        config.lineTiming = false;
        sim::PanelSimulator panel(config);
        const auto path = panel.servePty();
        QVERIFY(path);
        FindPanelDialog dialog(planFor(*path));
        dialog.setTiming(fastTiming());
        dialog.show();
        dialog.search();
        QVERIFY(dialog.found().empty());
        // The status tells what came back on the line: bytes that form no frame, not silence.
        QVERIFY(dialog.statusText().startsWith("No panel answered. Only bytes that make no frame came back"));
        QVERIFY(!dialog.useButton().isEnabled());
    }
    void theCommunicationSetupTakesWhatWasFound()
    {
        sim::PanelSimConfig config;
        config.checksum = CHECKSUM_NONE;
        config.address = panelAddress(2, 9);
        config.line = sim::PanelLine {4800, sim::LineParity::Odd, 1};
        config.lineTiming = false;
        sim::PanelSimulator panel(config);
        const auto path = panel.servePty();
        QVERIFY(path);
        PanelLink link;
        // The setup dialog works on port 1 of this link, which is the simulator's pseudo-terminal.
        link.setComPortDevice(1, *path);
        CSystemAttributes attributes;
        MemorySettingsStore store;
        qvr::test::ScriptedPrompt prompt;
        CommunicationSetupDialog setup(link, attributes, store, prompt);
        // The setup dialog hands this timing on to the Find Panel window it opens.
        setup.setFindTiming(fastTiming());
        setup.show();
        // The first lambda decides when the window is ready to answer, once its search has
        // stopped; the second answers it with Use These Settings. Set up before the click that
        // opens the window.
        guitest::WhenModal<FindPanelDialog> use([](FindPanelDialog& f) { return !f.searching(); },
            [](FindPanelDialog& f) {
                QVERIFY(f.useButton().isEnabled());
                f.useButton().click();
            });
        setup.findPanelButton().click();
        // Fails when no Find Panel window was answered.
        QVERIFY(use.waitAnswered());
        const CommSetupForm form = setup.form();
        QCOMPARE(form.ciPort, 0);
        QCOMPARE(form.ciBaud, int(BAUD_4800));
        QCOMPARE(form.ciParity, int(PARITY_ENUM_ODD));
        // One stop bit shows in the form as 0, two as the next value.
        QCOMPARE(form.ciStop, 0);
        QCOMPARE(form.ciChecksum, int(CHECKSUM_NONE));
        // The address 2:9 comes back as the group text "2" and the unit text "9".
        QCOMPARE(form.groupText, std::string("2"));
        QCOMPARE(form.unitText, std::string("9"));
        guitest::screenshot(setup, "CommunicationSetup-afterFindPanel");
    }
};

// Creates the application object and runs every private slot in order.
QTEST_MAIN(FindPanelDialogTest)
#include "FindPanelDialogTest.moc"
