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

class PanelCommandWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TransferWorld> world;
    std::unique_ptr<PanelMenu> menu;
    QDialog* shown = nullptr;
    std::function<void(QDialog&)> onWindow;

private slots:
    void init()
    {
        world = std::make_unique<TransferWorld>();
        QVERIFY(world->connect(Wire::Tcp));
        menu = std::make_unique<PanelMenu>(world->app, world->link, world->prompt, nullptr);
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
        world->prompt.answers = {PromptAnswer::No};
        menu->warmStart();
        QCOMPARE(world->panel.memory().warmBoots, 0u);
        menu->warmStart();
        QCOMPARE(world->panel.memory().warmBoots, 1u);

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
            dialog.timeField().setTime(QTime(12, 5, 0));
            dialog.dateField().setDate(QDate(2031, 7, 4));
            dialog.hours24Option().setChecked(false);
            dialog.setButton().click();
            QVERIFY(dialog.shownTime().startsWith(QStringLiteral("12:05")));
            QCOMPARE(dialog.shownDate(), QStringLiteral("07/04/31"));
            guitest::screenshot(dialog, QStringLiteral("time-and-date-master"));
        };
        menu->setTimeOnMaster();
        QVERIFY(shown != nullptr);
        const sim::PanelClock clock = world->panel.memory().clock;
        QCOMPARE(clock.year, 2031);
        QVERIFY(!clock.hours24);
        QVERIFY(world->prompt.texts().back().find("set on the Panel") != std::string::npos);

        onWindow
            = [&](QDialog& window) { guitest::screenshot(window, QStringLiteral("time-and-date-slave")); };
        menu->setTimeOnSlave();
    }

    void datasetsAreWrittenToBothAndRefreshed()
    {
        sim::PanelMemory memory = world->panel.memory();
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
            dialog.setValues({0, 0, 0, 0});
            dialog.refreshButton().click();
            QCOMPARE(dialog.values(), (Datasets {1, 2, 65535, 4}));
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
        sim::PanelMemory memory = world->panel.memory(); // the panel shows only what it holds
        memory.messages[42] = {3, 'A', 'B'};
        world->panel.setMemory(memory);
        onWindow = [&](QDialog& window) {
            auto& dialog = static_cast<DisplayMessageDialog&>(window);
            // The list is in message order; the first is chosen.
            QCOMPARE(dialog.numberField().currentText(), QStringLiteral("7"));
            QCOMPARE(dialog.detailsText(), QStringLiteral("SEVEN"));
            dialog.numberField().setCurrentText(QStringLiteral("12a"));
            dialog.displayButton().click();
            QCOMPARE(world->prompt.texts().back(), std::string(texts::kDisplayNumberInvalid));
            QVERIFY(!world->panel.memory().displayedMessage);
            dialog.numberField().setCurrentText(QStringLiteral(" 42 "));
            QCOMPARE(dialog.detailsText(), QStringLiteral("LINE FORTY TWO"));
            dialog.displayButton().click();
            QCOMPARE(world->panel.memory().displayedMessage, std::optional<uint16_t>(42));
            QCOMPARE(world->panel.memory().displayDestinations, uint8_t(1));
            guitest::screenshot(dialog, QStringLiteral("display-message"));
        };
        menu->displayMessage();
        QVERIFY(shown != nullptr);
    }

    // A stopped panel: the progress window reports the failure and no follow-up window opens.
    void aFailedReadOpensNoWindow()
    {
        world->panel.stop();
        menu->statusId();
        QVERIFY(shown == nullptr);
        QVERIFY(!world->prompt.texts("error").empty());
    }
};

QTEST_MAIN(PanelCommandWindowsTest)
#include "PanelCommandWindowsTest.moc"
