// "Communication Setup": the checks of OK (ERR_COM_04 to ERR_COM_07) and the Ethernet rule,
// the device of a COM port typed as a path (a virtual panel's pseudo-terminal), and Test
// connection against a running and a stopped virtual panel.
#include "app/CommunicationSetupDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace qvr;
using qvr::test::TransferWorld;

namespace {
// Index of the Ethernet entry in the computer-interface port list; index 0 is COM1, which the
// serial tests use.
constexpr int kEthernetEntry = 4;

// The page accepts only ports 10000-10999: the virtual panel takes a free one there.
std::optional<uint16_t> serveInRange(sim::PanelSimulator& panel)
{
    // Tries ports upward from 10500 and returns the first one that serveTcp accepts; 10999 itself
    // is never tried, and nullopt means every port in between was taken.
    for (uint16_t port = 10500; port < 10999; ++port) {
        if (const auto served = panel.serveTcp(port))
            return served;
    }
    return std::nullopt;
}
} // namespace

// init() gives each test a fresh TransferWorld, attributes with a CRC checksum and an empty
// settings store, and cleanup() drops the world, so no link or panel state carries over between
// tests.
class CommunicationSetupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TransferWorld> world;
    CSystemAttributes attributes;
    MemorySettingsStore store;

    // Builds the dialog over the world's link and prompt and this test's attributes and store, so
    // that what OK keeps can be read back from them.
    std::unique_ptr<CommunicationSetupDialog> open()
    {
        return std::make_unique<CommunicationSetupDialog>(world->link, attributes, store, world->prompt);
    }

private slots:
    void init()
    {
        world = std::make_unique<TransferWorld>();
        attributes = {};
        attributes.ciChecksum = CHECKSUM_CRC;
        store = {};
    }
    void cleanup() { world.reset(); }

    // In each row exactly one field is wrong, and the row expects the message OK shows for it; the
    // valid row uses 10999, the top of the accepted range, and expects no message.
    void okChecksTheFields_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("no group") << ""
                                  << "127.0.0.1"
                                  << "10000" << texts::kComChooseGroup;
        QTest::newRow("no address") << "1"
                                    << "0.0.0.0"
                                    << "10000" << texts::kComInvalidIpAddress;
        QTest::newRow("empty port") << "1"
                                    << "127.0.0.1"
                                    << "" << texts::kComInvalidPort;
        QTest::newRow("port below the range") << "1"
                                              << "127.0.0.1"
                                              << "9999" << texts::kComPortRange;
        QTest::newRow("valid") << "1"
                               << "127.0.0.1"
                               << "10999"
                               << "";
    }

    void okChecksTheFields()
    {
        QFETCH(QString, group);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, message);
        auto dialog = open();
        dialog->show();
        dialog->ciPortField().setCurrentIndex(kEthernetEntry);
        dialog->groupField().setCurrentText(group);
        dialog->ipAddressField().setText(address);
        dialog->tcpPortField().setText(port);
        // A refused page leaves the dialog visible and reports through the prompt, whose last text
        // is compared.
        dialog->accept();
        if (message.isEmpty()) {
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            // Only an accepted page reaches the link's settings.
            QCOMPARE(world->link.settings().ethernet.tcpPort, uint16_t(10999));
            QVERIFY(world->prompt.events.empty());
        } else {
            QVERIFY(dialog->isVisible());
            QCOMPARE(QString::fromStdString(world->prompt.texts().back()), message);
        }
    }

    // Choosing Ethernet disables the serial fields, such as the baud box, and enables the IP
    // address field; a serial port gives the opposite state.
    void ethernetDisablesTheSerialLineAndBack()
    {
        auto dialog = open();
        auto* baud = guitest::child<QComboBox>(*dialog, "ciBaud");
        dialog->ciPortField().setCurrentIndex(0);
        dialog->tapePortField().setCurrentIndex(0);
        QVERIFY(baud->isEnabled());
        QVERIFY(!dialog->ipAddressField().isEnabled());
        dialog->ciPortField().setCurrentIndex(kEthernetEntry);
        QVERIFY(!baud->isEnabled());
        QVERIFY(dialog->ipAddressField().isEnabled());
        guitest::screenshot(*dialog, QStringLiteral("communication-setup"));
    }

    // A pseudo-terminal path typed for COM1 is used by Test connection and kept by OK.
    void typedDevicePathTestsAndIsKept()
    {
        // servePty gives the panel's pseudo-terminal path, which setDevice then assigns to COM1 as
        // a typed device.
        const auto pty = world->panel.servePty();
        QVERIFY(pty.has_value());
        auto dialog = open();
        dialog->ciPortField().setCurrentIndex(0);
        dialog->groupField().setCurrentText(QStringLiteral("1"));
        guitest::child<QWidget>(*dialog, "unit")->setProperty("value", 1);
        dialog->setDevice(1, QString::fromStdString(*pty));
        dialog->testConnection();
        QVERIFY2(dialog->testResult().startsWith(QStringLiteral("The panel answered")),
            qPrintable(dialog->testResult()));
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // OK keeps the typed path both in the link and in the store under COM Settings/COM1Device.
        QCOMPARE(world->link.comPortDevice(1), *pty);
        QCOMPARE(store.readString("COM Settings", "COM1Device"), std::optional<std::string>(*pty));
    }

    void testConnectionSaysWhatFailed()
    {
        // The panel is served on a port the page accepts, so the address and port pass the page's
        // checks.
        const auto port = serveInRange(world->panel);
        QVERIFY(port.has_value());
        auto dialog = open();
        dialog->ciPortField().setCurrentIndex(kEthernetEntry);
        dialog->groupField().setCurrentText(QStringLiteral("1"));
        guitest::child<QWidget>(*dialog, "unit")->setProperty("value", 1);
        dialog->ipAddressField().setText(QStringLiteral("127.0.0.1"));
        dialog->tcpPortField().setText(QString::number(*port));
        dialog->testConnection();
        QVERIFY2(dialog->testResult().startsWith(QStringLiteral("The panel answered")),
            qPrintable(dialog->testResult()));
        // Nothing of the page was kept by the test.
        QCOMPARE(world->link.settings().computerInterface.port, uint8_t(1));

        // With the panel stopped, the same page gets no answer, and the result names the address
        // it tried.
        world->panel.stop();
        dialog->testConnection();
        QVERIFY2(
            dialog->testResult().startsWith(QStringLiteral("No answer")), qPrintable(dialog->testResult()));
        QVERIFY(dialog->testResult().contains(QStringLiteral("127.0.0.1")));
        guitest::screenshot(*dialog, QStringLiteral("communication-setup-test-failed"));

        // An invalid address gives, as the test result, the same text that OK's check shows for
        // it.
        dialog->ipAddressField().setText(QStringLiteral("0.0.0.0"));
        dialog->testConnection();
        QCOMPARE(dialog->testResult(), QString::fromLatin1(texts::kComInvalidIpAddress));
    }

    // After Test connection the focus is back on the button; Enter there, or on Set Defaults,
    // presses OK, which keeps the page as it is - it never resets it.
    void enterAfterTestConnectionKeepsThePage()
    {
        const auto port = serveInRange(world->panel);
        QVERIFY(port.has_value());
        // The address 8199 is group 2 times 4096 plus unit 7, the same pair this page sets.
        world->panel.setAddress(2 * 4096 + 7);
        // Each button gets a fresh dialog, because each pass leaves its own dialog accepted.
        for (const char* focusOn : {"testConnection", "setDefaults"}) {
            auto dialog = open();
            dialog->ciPortField().setCurrentIndex(kEthernetEntry);
            dialog->groupField().setCurrentText(QStringLiteral("2"));
            guitest::child<QWidget>(*dialog, "unit")->setProperty("value", 7);
            dialog->ipAddressField().setText(QStringLiteral("127.0.0.1"));
            dialog->tcpPortField().setText(QString::number(*port));
            // The form is taken before anything is pressed, so the check after Enter shows the
            // page unchanged.
            const CommSetupForm page = dialog->form();
            dialog->show();
            dialog->activateWindow();
            // Waits for the window to be active, so the click and the focus comparison act on this
            // dialog.
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            QTest::mouseClick(&dialog->testButton(), Qt::LeftButton);
            QVERIFY2(dialog->testResult().startsWith(QStringLiteral("The panel answered")),
                qPrintable(dialog->testResult()));
            // Test connection hands focus back to its own button; Enter is then sent from
            // whichever button this pass chose.
            QCOMPARE(dialog->focusWidget(), &dialog->testButton());
            guitest::child<QWidget>(*dialog, focusOn)->setFocus();
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QCOMPARE(dialog->form(), page);
            // The accepted page reaches the link: group 2, unit 7 and the Ethernet port.
            QCOMPARE(world->link.settings().groupNumber, uint8_t(2));
            QCOMPARE(world->link.settings().unitNumber, uint16_t(7));
            QCOMPARE(world->link.settings().computerInterface.port, kLinkPortEthernet);
        }
    }

    // A device node in a scratch folder stands for the adapter: missing, in a group the user is
    // not in, in the root group (never advised), and one the user may use.
    void aPortThatCannotBeOpenedIsExplained()
    {
        // A regular file in a fresh folder serves as the device node, whose owner, group and mode
        // the later steps change.
        const auto folder = guitest::freshFolder(QStringLiteral("port-access"));
        const std::string node = (folder / "ttyUSB9").string();
        std::ofstream(node).put('\n');
        // Uid 4242 belongs only to group 4242, so access depends on the node's mode and group as
        // they change below.
        UserAccess plantEngineer;
        plantEngineer.uid = 4242;
        plantEngineer.groups = {4242};
        auto dialog = open();
        dialog->setUserAccess(plantEngineer);
        dialog->ciPortField().setCurrentIndex(0);

        // ttyUSB8 was never created, so the text reports that it does not exist.
        dialog->setDevice(1, QString::fromStdString((folder / "ttyUSB8").string()));
        QVERIFY2(dialog->portAccessText().contains(QStringLiteral("does not exist")),
            qPrintable(dialog->portAccessText()));

        // With the node owned by root, in group 20 and mode 0660, the user is neither owner nor
        // group member, and the expected advice is to join dialout.
        QVERIFY(::chown(node.c_str(), 0, 20) == 0 && ::chmod(node.c_str(), 0660) == 0);
        dialog->setDevice(1, QString::fromStdString(node));
        const QString dialout = dialog->portAccessText();
        QVERIFY2(dialout.startsWith(QStringLiteral("COM1: Permission denied"))
                && dialout.contains(QStringLiteral("sudo usermod -aG dialout $USER")),
            qPrintable(dialout));
        guitest::screenshot(*dialog, QStringLiteral("communication-setup-port-access"));

        // In group 0 the advice becomes a udev rule and never to join root; refreshDevices
        // re-reads the node after the change.
        QVERIFY(::chown(node.c_str(), 0, 0) == 0);
        dialog->refreshDevices();
        const QString rootGroup = dialog->portAccessText();
        QVERIFY2(rootGroup.contains(QStringLiteral("udev rule"))
                && !rootGroup.contains(QStringLiteral("-aG root")),
            qPrintable(rootGroup));

        // Joining group 0 and opening the mode to 0666 give access, and setUserAccess alone clears
        // the text.
        plantEngineer.groups.push_back(0);
        QVERIFY(::chmod(node.c_str(), 0666) == 0);
        dialog->setUserAccess(plantEngineer);
        QVERIFY(dialog->portAccessText().isEmpty());
    }
};

QTEST_MAIN(CommunicationSetupTest)
#include "CommunicationSetupTest.moc"
