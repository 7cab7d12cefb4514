// The Panel menu's windows against a virtual panel on 127.0.0.1: each command through its
// confirmation and the Communication Progress window, and the follow-up windows (Status ID,
// Time and Date, datasets, Display Message on Panel) driven through their buttons.
#include "app/DatasetsDialog.h"
#include "app/DisplayMessageDialog.h"
#include "app/PanelMenu.h"
#include "app/StatusIdDialog.h"
#include "app/TimeDateDialog.h"
#include "panelops/PanelCommandTexts.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using namespace qvr;
using qvr::test::TransferWorld;
using qvr::test::Wire;

// Each test gets a new virtual panel reached over TCP and a PanelMenu built on it. The menu's
// window hook records each follow-up window and runs onWindow while that window is open, so a test
// drives the window from inside the hook and checks the panel's memory afterwards.
class PanelCommandWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TransferWorld> world;
    // cleanup resets this before world, in the reverse order of init, because the menu is built
    // from world's app, link and prompt.
    std::unique_ptr<PanelMenu> menu;
    // Stays null unless the menu opens a follow-up window, which is how a failed read is told
    // apart from a success.
    QDialog* shown = nullptr;
    // Set by a test before it calls the menu; left empty, the hook only records the window.
    std::function<void(QDialog&)> onWindow;

private slots:
    void init()
    {
        world = std::make_unique<TransferWorld>();
        QVERIFY(world->connect(Wire::Tcp));
        menu = std::make_unique<PanelMenu>(world->app, world->link, world->prompt, nullptr);
        // With no start delay, a command runs as soon as the menu is called.
        menu->setStartDelay(std::chrono::milliseconds(0));
        shown = nullptr;
        onWindow = {};
        menu->setWindowHook([this](QDialog& window) {
            shown = &window;
            if (onWindow)
                onWindow(window);
        });
    }
    void cleanup()
    {
        menu.reset();
        world.reset();
    }

    void warmStartAndClearMemoryRunOnlyAfterYes()
    {
        // Only one answer is queued. The second warmStart runs with the queue used up, and the
        // test expects that call to boot the panel.
        world->prompt.answers = {PromptAnswer::No};
        menu->warmStart();
        QCOMPARE(world->panel.memory().warmBoots, 0u);
        menu->warmStart();
        QCOMPARE(world->panel.memory().warmBoots, 1u);

        // The panel is given message 7 while the project holds only message 1. The answers are
        // used in order across both clearMemory calls; the panel keeps one message after the first
        // call and none after the second.
        world->app.GetMessages().Add(test::plainMessage(1, "HELLO"));
        sim::PanelMemory memory = world->panel.memory();
        memory.messages[7] = {3, 'A', 'B'};
        world->panel.setMemory(memory);
        world->prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
        menu->clearMemory();
        QCOMPARE(world->panel.memory().messages.size(), size_t(1));
        menu->clearMemory();
        QVERIFY(world->panel.memory().messages.empty());
    }

    void statusIdShowsWhatThePanelSays()
    {
        QString keypad;
        // The Keypad Level value is read while the window is open, because the hook is the only
        // point where the dialog can be reached.
        onWindow = [&](QDialog& window) {
            auto& dialog = static_cast<StatusIdDialog&>(window);
            keypad = dialog.value(QStringLiteral("Keypad Level"));
            guitest::screenshot(dialog, QStringLiteral("status-id"));
        };
        menu->statusId();
        QVERIFY(shown != nullptr);
        QVERIFY2(!keypad.isEmpty(), "the keypad level field is filled");
    }

    void timeAndDateOnMasterSetsTheClockAndShowsItAgain()
    {
        onWindow = [&](QDialog& window) {
            auto& dialog = static_cast<TimeDateDialog&>(window);
            QVERIFY(!dialog.shownTime().isEmpty());
            // With the 24-hour option off, 12:05 on 4 July 2031 shows as "12:05" and the date as
            // month/day/two-digit year, "07/04/31". The panel's clock then holds year 2031 with
            // hours24 false.
            dialog.timeField().setTime(QTime(12, 5, 0));
            dialog.dateField().setDate(QDate(2031, 7, 4));
            dialog.hours24Option().setChecked(false);
            dialog.setButton().click();
            QVERIFY(dialog.shownTime().startsWith(QStringLiteral("12:05")));
            QCOMPARE(dialog.shownDate(), QStringLiteral("07/04/31"));
            QCOMPARE(dialog.statusLine(), QString::fromLatin1(texts::kClockSet));
            QCOMPARE(dialog.bar().GetPos(), 100);
            guitest::screenshot(dialog, QStringLiteral("time-and-date-master"));
        };
        menu->setTimeOnMaster();
        QVERIFY(shown != nullptr);
        const sim::PanelClock clock = world->panel.memory().clock;
        QCOMPARE(clock.year, 2031);
        QVERIFY(!clock.hours24);
        QVERIFY(world->prompt.texts().back().find("set on the Panel") != std::string::npos);

        // Only the master path is checked; the slave window is opened just for its screenshot.
        onWindow
            = [&](QDialog& window) { guitest::screenshot(window, QStringLiteral("time-and-date-slave")); };
        menu->setTimeOnSlave();
    }

    void datasetsAreWrittenToBothAndRefreshed()
    {
        sim::PanelMemory memory = world->panel.memory();
        // The window opens with the values the panel holds. 65535 is the largest value a uint16_t
        // dataset can take. With the slaves option checked, the destinations read back as 3, which
        // matches the "written to both" text.
        memory.datasets = {10, 20, 30, 40};
        world->panel.setMemory(memory);
        onWindow = [&](QDialog& window) {
            auto& dialog = static_cast<DatasetsDialog&>(window);
            QCOMPARE(dialog.values(), (Datasets {10, 20, 30, 40}));
            dialog.setValues({1, 2, 65535, 4});
            dialog.slavesOption().setChecked(true);
            dialog.sendButton().click();
            QCOMPARE(world->panel.memory().datasets, (std::array<uint16_t, 4> {1, 2, 65535, 4}));
            QCOMPARE(world->panel.memory().datasetDestinations, uint8_t(3));
            QCOMPARE(dialog.statusLine(), QString::fromLatin1(texts::kDatasetsWrittenToBoth));
            QCOMPARE(dialog.bar().GetPos(), 100);
            // The fields are zeroed first so that Refresh can only bring back the sent values by
            // reading them from the master.
            dialog.setValues({0, 0, 0, 0});
            dialog.refreshButton().click();
            QCOMPARE(dialog.values(), (Datasets {1, 2, 65535, 4}));
            QCOMPARE(dialog.statusLine(), QStringLiteral("Datasets read from the master."));
            QCOMPARE(dialog.bar().GetPos(), 100);
            QVERIFY(dialog.sendButton().isEnabled());
            guitest::screenshot(dialog, QStringLiteral("datasets"));
        };
        menu->writeDatasets();
        QVERIFY(shown != nullptr);
        QCOMPARE(world->prompt.texts("info").front(), std::string(texts::kDatasetsWrittenToBoth));
    }

    void displayMessageRefusesABadNumberAndSendsAGoodOne()
    {
        world->app.GetMessages().Add(test::plainMessage(42, "LINE FORTY TWO"));
        world->app.GetMessages().Add(test::plainMessage(7, "SEVEN"));
        // The panel holds only message 42, while the project has 7 and 42; the list is ordered by
        // number, so 7 comes first.
        sim::PanelMemory memory = world->panel.memory(); // the panel shows only what it holds
        memory.messages[42] = {3, 'A', 'B'};
        world->panel.setMemory(memory);
        onWindow = [&](QDialog& window) {
            auto& dialog = static_cast<DisplayMessageDialog&>(window);
            // The list is in message order; the first is chosen.
            QCOMPARE(dialog.numberField().currentText(), QStringLiteral("7"));
            QCOMPARE(dialog.detailsText(), QStringLiteral("SEVEN"));
            // "12a" is not a number: nothing is displayed, and the bar stays at 0. " 42 " is
            // accepted despite its spaces, shows its details at once, and is sent with
            // destinations 1.
            dialog.numberField().setCurrentText(QStringLiteral("12a"));
            dialog.displayButton().click();
            QCOMPARE(world->prompt.texts().back(), std::string(texts::kDisplayNumberInvalid));
            QVERIFY(!world->panel.memory().displayedMessage);
            QCOMPARE(dialog.statusLine(), QString::fromLatin1(texts::kDisplayNumberInvalid));
            QCOMPARE(dialog.bar().GetPos(), 0);
            dialog.numberField().setCurrentText(QStringLiteral(" 42 "));
            QCOMPARE(dialog.detailsText(), QStringLiteral("LINE FORTY TWO"));
            dialog.displayButton().click();
            QCOMPARE(world->panel.memory().displayedMessage, std::optional<uint16_t>(42));
            QCOMPARE(world->panel.memory().displayDestinations, uint8_t(1));
            QCOMPARE(dialog.statusLine(), QStringLiteral("Message 42 displayed on the panel."));
            QCOMPARE(dialog.bar().GetPos(), 100);
            guitest::screenshot(dialog, QStringLiteral("display-message"));
        };
        menu->displayMessage();
        QVERIFY(shown != nullptr);
    }

    // A stopped panel: the progress window reports the failure and no follow-up window opens.
    void aFailedReadOpensNoWindow()
    {
        // With the panel stopped, the status read fails: one error box is shown, the hook never
        // runs and no modal window stays open.
        world->panel.stop();
        menu->statusId();
        QVERIFY(shown == nullptr);
        QCOMPARE(world->prompt.texts("error").size(), size_t(1));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A stopped panel: each command window tells the failure in one box (the link's reason
    // and the command's own message together), shows the command's message in its status line
    // and empties its bar.
    void aFailureIsToldOnceAndStaysInTheWindow()
    {
        // Each case is named for the failure message, holds a factory that builds the window, and
        // presses the one button whose command is expected to fail with that message.
        struct Case {
            const char* name;
            std::function<std::unique_ptr<PanelCommandDialog>()> open;
            std::function<void(PanelCommandDialog&)> press;
            const char* message;
        };
        world->app.GetMessages().Add(test::plainMessage(7, "SEVEN"));
        TransferWorld& w = *world;
        const std::vector<Case> cases {
            {"display-message",
                [&] { return std::make_unique<DisplayMessageDialog>(w.app, w.link, w.prompt); },
                [](PanelCommandDialog& d) { static_cast<DisplayMessageDialog&>(d).displayButton().click(); },
                texts::kDisplayFailed},
            {"datasets-send", [&] { return std::make_unique<DatasetsDialog>(w.link, w.prompt, Datasets {}); },
                [](PanelCommandDialog& d) { static_cast<DatasetsDialog&>(d).sendButton().click(); },
                texts::kWriteDatasetsFailed},
            {"datasets-refresh",
                [&] { return std::make_unique<DatasetsDialog>(w.link, w.prompt, Datasets {}); },
                [](PanelCommandDialog& d) { static_cast<DatasetsDialog&>(d).refreshButton().click(); },
                texts::kReadDatasetsFailed},
            {"time-and-date",
                [&] { return std::make_unique<TimeDateDialog>(w.link, w.prompt, false, std::nullopt); },
                [](PanelCommandDialog& d) { static_cast<TimeDateDialog&>(d).setButton().click(); },
                texts::kSetClockFailed},
        };
        // The panel is stopped once, and every case after it fails in the same way.
        world->panel.stop();
        for (const Case& c : cases) {
            // Events are cleared for each case, so the count of one error box belongs to this
            // window alone.
            world->prompt.events.clear();
            auto window = c.open();
            window->show();
            c.press(*window);
            const auto errors = world->prompt.texts("error");
            QVERIFY2(errors.size() == 1, c.name);
            // The box must hold the command's message and more besides, namely the link's reason,
            // so an exact match means the reason was lost.
            QVERIFY2(
                errors[0].find(c.message) != std::string::npos && errors[0] != c.message, errors[0].c_str());
            QCOMPARE(window->statusLine(), QString::fromLatin1(c.message));
            // A failure empties the bar to its lower bound, and the window stays open so the user
            // can try again.
            QCOMPARE(window->bar().GetPos(), window->bar().lowerBound());
            QVERIFY(window->isVisible()); // to try again
            if (c.name == std::string("display-message"))
                guitest::screenshot(*window, QStringLiteral("display-message-failed"));
        }
    }
};

QTEST_MAIN(PanelCommandWindowsTest)
#include "PanelCommandWindowsTest.moc"
