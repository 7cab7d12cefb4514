// The windows' forms: every control keeps the object name, caption and accessible name that
// automation and the user manual rely on, each label reaches its field (its mnemonic, and the
// name a screen reader gives the field), and Enter presses the button each window means it to.
#include "app/CommunicationProgressDialog.h"
#include "app/CommunicationSetupDialog.h"
#include "app/DatasetsDialog.h"
#include "app/DisplayMessageDialog.h"
#include "app/FindDialog.h"
#include "app/MessageEdits.h"
#include "app/MessageListForm.h"
#include "app/MessagePasteDialog.h"
#include "app/PreviewWindow.h"
#include "app/ReadProjectDialog.h"
#include "app/SendToPanelDialog.h"
#include "app/StatusIdDialog.h"
#include "app/SystemAttributesSheet.h"
#include "app/TimeDateDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace qvr;
using qvr::test::TransferWorld;

namespace {

// The panel's world, and the message list that the message windows work on.
struct FormWorld : TransferWorld {
    // The message edits are built on the world's app. They are declared before the list because
    // members initialise in declaration order and the list takes a reference to them.
    MessageEdits edits {app};
    // The Find and Replace rows hand this list to FindDialog, so both search the same messages
    // that the edits work on.
    MessageListForm list {app, edits, prompt};
};

// A control by its object name: its caption ("text" or a group's "title") and accessible name,
// each checked when given.
struct Control {
    // The object name looked up with findChild, which searches all descendants, so controls inside
    // groups, tabs or pages are found too.
    const char* name;
    // A nullptr caption skips the check. A given caption is compared to captionOf exactly, so a
    // mnemonic ampersand must be written as it stands in the widget's text.
    const char* caption = nullptr;
    // A nullptr skips the check. Otherwise the name must equal the widget's accessibleName
    // exactly.
    const char* accessibleName = nullptr;
};

// The label with this caption hands its mnemonic to the field of that object name.
struct Buddy {
    // The label's full text, ampersand included. Only the first QLabel with this text is checked.
    const char* label;
    // The object name that the label's buddy widget must carry.
    const char* field;
};

// One window's expected form: how it opens, its title, the controls it must contain, its
// label-to-field pairs and the one button Enter presses.
struct WindowForm {
    const char* window;
    // Builds a fresh window on the shared world. Returning unique_ptr destroys each window at the
    // end of its loop iteration, before the next one opens.
    std::function<std::unique_ptr<QWidget>(FormWorld&)> open;
    // Compared exactly to windowTitle. The message list row expects an empty title.
    const char* title;
    std::vector<Control> controls;
    std::vector<Buddy> buddies;
    const char* defaultButton; // the caption of the button Enter presses; nullptr: none
};

// Buttons and labels have a "text" property. A group box has none, so property returns an invalid
// QVariant and the "title" is read instead. A widget with neither yields an empty string.
QString captionOf(const QWidget& widget)
{
    const QVariant text = widget.property("text");
    return text.isValid() ? text.toString() : widget.property("title").toString();
}

// Returns the first match in findChildren order over all descendants, or nullptr when no label has
// this caption; the caller reports that as a failure.
const QLabel* labelCaptioned(const QWidget& window, const QString& caption)
{
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == caption)
            return label;
    return nullptr;
}

// The object names that Tab visits, in order, from the window itself.
QStringList tabOrder(QWidget& window)
{
    // Unnamed widgets are listed by their "text", e.g. the Find dialog's "Close" button, which is
    // why that caption appears among the object names.
    QStringList order;
    // Follows the focus chain from the window until it comes back to it. Only widgets that accept
    // Tab focus and are visible relative to the window are kept, so controls on hidden pages drop
    // out.
    for (QWidget* widget = window.nextInFocusChain(); widget != &window; widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisibleTo(&window))
            order << (widget->objectName().isEmpty() ? widget->property("text").toString()
                                                     : widget->objectName());
    return order;
}

// The table of every window the forms test checks. Each row opens its window from the shared world
// and lists what it must show.
std::vector<WindowForm> windowForms()
{
    // Static, so the capture-less lambdas can use them and they outlive every window built from
    // them. Communication Setup and System Attributes share these attributes.
    static CSystemAttributes attributes;
    static MemorySettingsStore store;
    // One transfer-mode memory shared by the Send To Panel and Read Project windows.
    static TransferModeMemory modes;
    return {
        {"Status ID", [](FormWorld&) { return std::make_unique<StatusIdDialog>(StatusId {}); }, "Status ID",
            {{"Device Type", nullptr, "Device Type"}, {"Keypad Level", nullptr, "Keypad Level"},
                {"board", "Interface Board Details (Valid only for QVRC/QVRD)"}},
            {{"Device Type", "Device Type"}, {"Keypad Level", "Keypad Level"}}, "OK"},
        {"datasets",
            [](FormWorld& world) {
                // Opened on an empty Datasets value, yet the dataset fields and buttons must still
                // exist with their names.
                return std::make_unique<DatasetsDialog>(world.link, world.prompt, Datasets {});
            },
            "Write Data Sets to Master",
            {{"dataset1", nullptr, "Dataset 1"}, {"dataset4", nullptr, "Dataset 4"},
                {"sendToMaster", "Send to &Master"}, {"sendToSlave", "Send to &Slave"},
                {"send", "Send &Dataset to Master"}, {"refresh", "&Refresh"}, {"statusLine"},
                {"progress", nullptr, "Progress"}},
            {{"Dataset &1", "dataset1"}, {"Dataset &4", "dataset4"}}, "Close"},
        {"Display Message on Panel",
            [](FormWorld& world) {
                return std::make_unique<DisplayMessageDialog>(world.app, world.link, world.prompt);
            },
            "Display Message on Panel",
            {{"messageNumber", nullptr, "Message number"}, {"messageDetails"},
                {"sendToMaster", "Send to &Master"}, {"sendToSlaves", "Send to &slaves"},
                {"display", "&Display Messages"}},
            {{"Message &Number:", "messageNumber"}}, "&Display Messages"},
        {"Time and Date (master)",
            [](FormWorld& world) {
                // true opens the master's window, the only one with "masterClock"; the slave's
                // window is checked separately below.
                return std::make_unique<TimeDateDialog>(world.link, world.prompt, true, std::nullopt);
            },
            "Time and Date",
            {{"masterTime"}, {"masterDate"}, {"time"}, {"date"}, {"hours24", "Send Time in &24 Hours Mode"},
                {"setTimeAndDate", "&Set Time and Date"}, {"masterClock", "Time and Date on Master"}},
            {{"&Time:", "time"}, {"&Date:", "date"}}, "Close"},
        {"Send To Panel",
            [](FormWorld& world) {
                return std::make_unique<SendToPanelDialog>(world.app, world.link, world.prompt, modes, [] {});
            },
            "Send To Panel",
            {{"tapeMode", "&Tape Mode"}, {"computerInterfaceMode", "Co&mputer Interface Mode"},
                {"stepMark1", nullptr, "Step 1 done"}, {"stepMark5", nullptr, "Step 5 done"}, {"statusLine"},
                {"progress", nullptr, "Progress"},
                {"backup", "&Back up the panel's project before the transfer"},
                {"verify", "&Verify after the transfer"}, {"start", "&Start"}, {"cancel"},
                {"communicationSetup", "C&ommunication Setup"}},
            {}, "&Start"},
        {"Read Project from Panel",
            [](FormWorld& world) {
                return std::make_unique<ReadProjectDialog>(world.app, world.link, world.prompt, modes, [] {});
            },
            "Read Project from Panel",
            {{"projectDirectory", nullptr, "Project directory"}, {"projectName", nullptr, "Project name"},
                {"browse", "&Browse..."}, {"start", "Start &Download"},
                {"stepMark3", nullptr, "Step 3 done"}},
            {{"Project &directory:", "projectDirectory"}, {"Project &name:", "projectName"}},
            "Start &Download"},
        {"Communication Setup",
            [](FormWorld& world) {
                // Takes the same static attributes and store, so settings written by this window
                // stay in them for later rows.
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
        {"Communication Progress",
            [](FormWorld& world) {
                return std::make_unique<CommunicationProgressDialog>(world.link, world.prompt);
            },
            "Communication Progress",
            {{"cancel", "Cancel"}, {"statusLine"}, {"progress", nullptr, "Progress"}}, {}, "Cancel"},
        {"System Attributes",
            [](FormWorld& world) {
                return std::make_unique<SystemAttributesSheet>(attributes, world.prompt);
            },
            "System Attributes",
            {{"tabs"}, {"generalPage"}, {"commPage"}, {"blinkOnInterval", nullptr, "Blink ON Interval"},
                {"printTimeDate", "Print Time and Date before a message"}},
            {{"Blink ON Interval", "blinkOnInterval"}}, "OK"},
        {"Message Paste",
            [](FormWorld& world) {
                // Pastes through the world's edits, the same edits that the message list and Find
                // rows use.
                return std::make_unique<MessagePasteDialog>(world.app, world.edits, world.prompt);
            },
            "Message Paste",
            {{"startNumber", nullptr, "Start number"}, {"pastePlan", nullptr, "Messages to paste"},
                {"confirmOverwrite", "Confirm before overwriting"},
                {"overwrite", "Overwrite without confirmation"}, {"doNotOverwrite", "Do not overwrite"}},
            {{"Specify the message number to start copying to :", "startNumber"}}, "OK"},
        {"Find",
            [](FormWorld& world) {
                return std::make_unique<FindDialog>(world.app, world.edits, world.list, world.prompt);
            },
            "Find",
            {{"findPages"}, {"findWhat", nullptr, "Find What"}, {"matchCase", "Match Case"},
                {"matchExact", "Match Exact"}, {"anyWord", "Any Word"}, {"allWords", "All Words"},
                {"searchUp", "Up"}, {"searchDown", "Down"}, {"findNext", "Find Next"}},
            {{"Find What:", "findWhat"}}, "Find Next"},
        {"Replace",
            [](FormWorld& world) {
                // Replace is the Find dialog switched to its replace page by showPage(true). Its
                // buddies therefore include both findWhat and replaceWith, and its default button
                // stays "Find Next".
                auto replace = std::make_unique<FindDialog>(world.app, world.edits, world.list, world.prompt);
                replace->showPage(true);
                return replace;
            },
            "Replace",
            {{"replaceWith", nullptr, "Replace With"}, {"replace", "Replace"}, {"replaceAll", "ReplaceAll"}},
            {{"Find What:", "findWhat"}, {"Replace With:", "replaceWith"}}, "Find Next"},
        {"Message Preview", [](FormWorld& world) { return std::make_unique<PreviewWindow>(world.app); },
            "Message Preview",
            {{"previewField", nullptr, "Message as the panel shows it"},
                {"horizontalView", nullptr, "Characters shown"}, {"verticalView", nullptr, "Lines shown"},
                {"productFamily"}, {"model"}, {"description"}, {"maxChars"}},
            {{"Group", "group"}, {"Unit", "unit"}, {"Product Family", "productFamily"}, {"Model", "model"},
                {"Description", "description"}, {"Max # of characters per line", "maxChars"}},
            nullptr},
        {"message list",
            [](FormWorld& world) {
                // A second message list, separate from world.list, built on the same app and
                // edits. It expects no default button and an empty title.
                return std::make_unique<MessageListForm>(world.app, world.edits, world.prompt);
            },
            "",
            {{"messageList", nullptr, "Messages"}, {"totalMessages", "Total Messages: 0"}, {"masterName"},
                {"editMessage", "Add/Edit Message"}, {"deleteMessage", "Delete Message"},
                {"properties", "Properties"}, {"simulateMessages", "Simulate Messages"}},
            {}, nullptr},
    };
}

} // namespace

class PanelWindowFormsTest : public QObject {
    Q_OBJECT

private slots:
    // For each row of windowForms: open and show the window, then check its title, every listed
    // control, every label's buddy and the default button, in that order.
    void everyWindowKeepsItsNamesCaptionsAndMnemonics()
    {
        // One world for every window in the loop, so any state a window leaves in the app, link or
        // edits is what the next window opens on.
        FormWorld world;
        for (const WindowForm& form : windowForms()) {
            const std::unique_ptr<QWidget> window = form.open(world);
            window->show();
            // A prefix naming the window, so a failure message tells which row failed.
            const QByteArray where = QByteArray(form.window) + ": ";
            QCOMPARE(window->windowTitle(), QString::fromLatin1(form.title));
            for (const Control& control : form.controls) {
                const auto* widget = window->findChild<QWidget*>(QString::fromLatin1(control.name));
                // QVERIFY2 returns from the test function on failure, so a missing control stops
                // here before the null widget is dereferenced.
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
                // Both conditions are checked together, so the next line never dereferences a null
                // label or buddy. A label without a buddy fails here.
                QVERIFY2(label != nullptr && label->buddy() != nullptr, where + buddy.label);
                QVERIFY2(
                    label->buddy()->objectName() == QString::fromLatin1(buddy.field), where + buddy.label);
            }
            // Collects the captions of every push button marked default. The list must match the
            // expected one exactly, so a second default button fails even when one of them is
            // right.
            QStringList defaults;
            for (const QPushButton* button : window->findChildren<QPushButton*>())
                if (button->isDefault())
                    defaults << button->text();
            // A nullptr default button expects an empty list: Enter presses no button in that
            // window.
            const QStringList expected = form.defaultButton != nullptr
                ? QStringList {QString::fromLatin1(form.defaultButton)}
                : QStringList {};
            // On failure the message lists every default caption found, joined by commas.
            QVERIFY2(defaults == expected, where + defaults.join(QLatin1Char(',')).toLatin1());
        }
    }

    // Tab goes down the window: the modes, the options under the bar, then the buttons.
    void sendToPanelTabsThroughItsOptionsBeforeTheButtons()
    {
        // A plain TransferWorld is enough here, because SendToPanelDialog needs no message list or
        // edits.
        TransferWorld world;
        TransferModeMemory modes;
        SendToPanelDialog send(world.app, world.link, world.prompt, modes, [] {});
        send.show();
        // The expected order has "cancel" last, after "communicationSetup", even though it is
        // listed before it in the forms table.
        QCOMPARE(tabOrder(send),
            QStringList({"tapeMode", "computerInterfaceMode", "backup", "verify", "start",
                "communicationSetup", "cancel"}));
    }

    // Tab goes down the replace page and its buttons in the order they are shown; the window
    // opens on the exact match searching down.
    void findAndReplaceTabsDownTheWindowFromTheExactMatch()
    {
        FormWorld world;
        FindDialog find(world.app, world.edits, world.list, world.prompt);
        // The replace page is selected before show, so tabOrder sees "replaceWith", "replace" and
        // "replaceAll" as visible.
        find.showPage(true);
        find.show();
        QCOMPARE(tabOrder(find),
            QStringList({"findPages", "findWhat", "replaceWith", "matchCase", "matchExact", "anyWord",
                "allWords", "searchUp", "searchDown", "findNext", "replace", "replaceAll", "Close"}));
        // The default options must be checked as the window first opens, before any user input.
        QVERIFY(guitest::child<QRadioButton>(find, "matchExact")->isChecked());
        QVERIFY(guitest::child<QRadioButton>(find, "searchDown")->isChecked());
    }

    // The slave's window has no clock of the master to show, only the note about the address.
    void theSlavesClockWindowShowsTheNoteInsteadOfTheMastersClock()
    {
        TransferWorld world;
        // false opens the slave's window. It is never shown, since only its children and shownTime
        // are checked.
        TimeDateDialog slave(world.link, world.prompt, false, std::nullopt);
        QVERIFY(guitest::child<QWidget>(slave, "masterClock") == nullptr);
        QVERIFY(guitest::child<QLabel>(slave, "slaveNote") != nullptr);
        // With no master clock, the slave's window reports an empty shown time.
        QCOMPARE(slave.shownTime(), QString());
        // The master's window is built too, to prove that the note appears only on the slave's.
        TimeDateDialog master(world.link, world.prompt, true, std::nullopt);
        QVERIFY(guitest::child<QLabel>(master, "slaveNote") == nullptr);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order.
QTEST_MAIN(PanelWindowFormsTest)
#include "PanelWindowFormsTest.moc"
