// The panel windows' forms: every control keeps the object name, caption and accessible name
// that automation and the user manual rely on, each label's mnemonic reaches its field, and
// Enter presses the button each window means it to.
#include "app/CommunicationSetupDialog.h"
#include "app/DatasetsDialog.h"
#include "app/DisplayMessageDialog.h"
#include "app/ReadProjectDialog.h"
#include "app/SendToPanelDialog.h"
#include "app/StatusIdDialog.h"
#include "app/TimeDateDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace qvr;
using qvr::test::TransferWorld;

namespace {

// A control by its object name: its caption ("text" or a group's "title") and accessible name,
// each checked when given.
struct Control {
    const char* name;
    const char* caption = nullptr;
    const char* accessibleName = nullptr;
};

// The label with this caption hands its mnemonic to the field of that object name.
struct Buddy {
    const char* label;
    const char* field;
};

struct WindowForm {
    const char* window;
    std::function<std::unique_ptr<QDialog>(TransferWorld&)> open;
    const char* title;
    std::vector<Control> controls;
    std::vector<Buddy> buddies;
    const char* defaultButton; // the caption of the button Enter presses
};

QString captionOf(const QWidget& widget)
{
    const QVariant text = widget.property("text");
    return text.isValid() ? text.toString() : widget.property("title").toString();
}

const QLabel* labelCaptioned(const QWidget& window, const QString& caption)
{
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == caption)
            return label;
    return nullptr;
}

std::vector<WindowForm> windowForms()
{
    static CSystemAttributes attributes;
    static MemorySettingsStore store;
    static TransferModeMemory modes;
    return {
        {"Status ID", [](TransferWorld&) { return std::make_unique<StatusIdDialog>(StatusId {}); },
            "Status ID",
            {{"Device Type", nullptr, "Device Type"}, {"Keypad Level", nullptr, "Keypad Level"},
                {"board", "Interface Board Details (Valid only for QVRC/QVRD)"}},
            {{"Device Type", "Device Type"}, {"Keypad Level", "Keypad Level"}}, "OK"},
        {"datasets",
            [](TransferWorld& world) {
                return std::make_unique<DatasetsDialog>(world.link, world.prompt, Datasets {});
            },
            "Write Data Sets to Master",
            {{"dataset1", nullptr, "Dataset 1"}, {"dataset4", nullptr, "Dataset 4"},
                {"sendToMaster", "Send to &Master"}, {"sendToSlave", "Send to &Slave"},
                {"send", "Send &Dataset to Master"}, {"refresh", "&Refresh"},
                {"statusLine", nullptr, "Status"}, {"progress", nullptr, "Progress"}},
            {{"Dataset &1", "dataset1"}, {"Dataset &4", "dataset4"}}, "Close"},
        {"Display Message on Panel",
            [](TransferWorld& world) {
                return std::make_unique<DisplayMessageDialog>(world.app, world.link, world.prompt);
            },
            "Display Message on Panel",
            {{"messageNumber", nullptr, "Message number"}, {"messageDetails"},
                {"sendToMaster", "Send to &Master"}, {"sendToSlaves", "Send to &slaves"},
                {"display", "&Display Messages"}},
            {{"Message &Number:", "messageNumber"}}, "&Display Messages"},
        {"Time and Date (master)",
            [](TransferWorld& world) {
                return std::make_unique<TimeDateDialog>(world.link, world.prompt, true, std::nullopt);
            },
            "Time and Date",
            {{"masterTime"}, {"masterDate"}, {"time"}, {"date"}, {"hours24", "Send Time in &24 Hours Mode"},
                {"setTimeAndDate", "&Set Time and Date"}, {"masterClock", "Time and Date on Master"}},
            {{"&Time:", "time"}, {"&Date:", "date"}}, "Close"},
        {"Send To Panel",
            [](TransferWorld& world) {
                return std::make_unique<SendToPanelDialog>(world.app, world.link, world.prompt, modes, [] {});
            },
            "Send To Panel",
            {{"tapeMode", "&Tape Mode"}, {"computerInterfaceMode", "Co&mputer Interface Mode"},
                {"stepMark1", nullptr, "Step 1 done"}, {"stepMark5", nullptr, "Step 5 done"},
                {"statusLine", nullptr, "Action"}, {"progress", nullptr, "Progress"},
                {"backup", "&Back up the panel's project before the transfer"},
                {"verify", "&Verify after the transfer"}, {"start", "&Start"}, {"cancel"},
                {"communicationSetup", "C&ommunication Setup"}},
            {}, "&Start"},
        {"Read Project from Panel",
            [](TransferWorld& world) {
                return std::make_unique<ReadProjectDialog>(world.app, world.link, world.prompt, modes, [] {});
            },
            "Read Project from Panel",
            {{"projectDirectory", nullptr, "Project directory"}, {"projectName", nullptr, "Project name"},
                {"browse", "&Browse..."}, {"start", "Start &Download"},
                {"stepMark3", nullptr, "Step 3 done"}},
            {{"Project &directory:", "projectDirectory"}, {"Project &name:", "projectName"}},
            "Start &Download"},
        {"Communication Setup",
            [](TransferWorld& world) {
                return std::make_unique<CommunicationSetupDialog>(
                    world.link, attributes, store, world.prompt);
            },
            "Communication Setup",
            {{"group", nullptr, "Group Number"}, {"unit", nullptr, "Unit Number"},
                {"tapePort", nullptr, "Tape Mode output port"}, {"tapeBaud", nullptr, "Tape Mode baud rate"},
                {"ciPort", nullptr, "Computer Interface output port"},
                {"ciBaud", nullptr, "Computer Interface baud rate"}, {"ciParity", nullptr, "Parity"},
                {"ciStop", nullptr, "Stop Bits"}, {"ciChecksum", nullptr, "Checksum"},
                {"ipAddress", nullptr, "IP Address"}, {"tcpPort", nullptr, "Ethernet port"},
                {"com1Device", nullptr, "Device of COM1"}, {"com4Device", nullptr, "Device of COM4"},
                {"portAccess", nullptr, "Port access"}, {"testConnection", "&Test connection"},
                {"testResult", nullptr, "Test result"}, {"setDefaults", "Set &Defaults"}, {"note"}},
            {{"&Group Number:", "group"}, {"&Unit Number:", "unit"}, {"Output &Port:", "tapePort"},
                {"&Baud Rate:", "tapeBaud"}, {"Output P&ort:", "ciPort"}, {"Baud R&ate:", "ciBaud"},
                {"Pa&rity:", "ciParity"}, {"&Stop Bits:", "ciStop"}, {"&Checksum:", "ciChecksum"},
                {"&IP Address:", "ipAddress"}, {"Por&t:", "tcpPort"}, {"COM1:", "com1Device"},
                {"COM4:", "com4Device"}},
            "OK"},
    };
}

} // namespace

class PanelWindowFormsTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowKeepsItsNamesCaptionsAndMnemonics()
    {
        TransferWorld world;
        for (const WindowForm& form : windowForms()) {
            const std::unique_ptr<QDialog> window = form.open(world);
            window->show();
            const QByteArray where = QByteArray(form.window) + ": ";
            QCOMPARE(window->windowTitle(), QString::fromLatin1(form.title));
            for (const Control& control : form.controls) {
                const auto* widget = window->findChild<QWidget*>(QString::fromLatin1(control.name));
                QVERIFY2(widget != nullptr, where + control.name + " is missing");
                if (control.caption != nullptr)
                    QVERIFY2(
                        captionOf(*widget) == QString::fromLatin1(control.caption), where + control.name);
                if (control.accessibleName != nullptr)
                    QVERIFY2(widget->accessibleName() == QString::fromLatin1(control.accessibleName),
                        where + control.name);
            }
            for (const Buddy& buddy : form.buddies) {
                const QLabel* label = labelCaptioned(*window, QString::fromLatin1(buddy.label));
                QVERIFY2(label != nullptr && label->buddy() != nullptr, where + buddy.label);
                QVERIFY2(
                    label->buddy()->objectName() == QString::fromLatin1(buddy.field), where + buddy.label);
            }
            QStringList defaults;
            for (const QPushButton* button : window->findChildren<QPushButton*>())
                if (button->isDefault())
                    defaults << button->text();
            QVERIFY2(defaults == QStringList {QString::fromLatin1(form.defaultButton)},
                where + defaults.join(QLatin1Char(',')).toLatin1());
        }
    }

    // Tab goes down the window: the modes, the options under the bar, then the buttons.
    void sendToPanelTabsThroughItsOptionsBeforeTheButtons()
    {
        TransferWorld world;
        TransferModeMemory modes;
        SendToPanelDialog send(world.app, world.link, world.prompt, modes, [] {});
        send.show();
        QStringList order;
        for (QWidget* widget = send.nextInFocusChain(); widget != &send; widget = widget->nextInFocusChain())
            if ((widget->focusPolicy() & Qt::TabFocus) != 0)
                order << widget->objectName();
        QCOMPARE(order,
            QStringList({"tapeMode", "computerInterfaceMode", "backup", "verify", "start",
                "communicationSetup", "cancel"}));
    }

    // The slave's window has no clock of the master to show, only the note about the address.
    void theSlavesClockWindowShowsTheNoteInsteadOfTheMastersClock()
    {
        TransferWorld world;
        TimeDateDialog slave(world.link, world.prompt, false, std::nullopt);
        QVERIFY(guitest::child<QWidget>(slave, "masterClock") == nullptr);
        QVERIFY(guitest::child<QLabel>(slave, "slaveNote") != nullptr);
        QCOMPARE(slave.shownTime(), QString());
        TimeDateDialog master(world.link, world.prompt, true, std::nullopt);
        QVERIFY(guitest::child<QLabel>(master, "slaveNote") == nullptr);
    }
};

QTEST_MAIN(PanelWindowFormsTest)
#include "PanelWindowFormsTest.moc"
