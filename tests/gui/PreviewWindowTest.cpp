// The "Message Preview" window: caption, timer from the scroll rate, the slave lists choosing the
// display model (details, scroll bars of a larger display), the picture moving on each tick,
// and its frame time at 480 x 128 (reported, not asserted).
#include "app/PreviewWindow.h"
#include "tests/gui/GuiTestSupport.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace qvr;

// Tests the preview window against one app whose network gets a large unit once, in initTestCase.
class PreviewWindowTest : public QObject {
    Q_OBJECT

private:
    // Shared by all slots. Group 1 and unit 2, added in initTestCase, are therefore there when the
    // test slots run.
    CQVRProApp app;

    // Renders only the preview field to an image, so a tick's effect can be compared pixel for
    // pixel.
    QImage fieldPicture(PreviewWindow& window)
    {
        return guitest::child<QWidget>(window, "previewField")->grab().toImage();
    }

private slots:
    // Runs once before the test slots and fills the network that the unit lists are built from.
    void initTestCase()
    {
        CGroup group;
        group.SetGroupNumber(1);
        group.SetGroupName("Hall");
        app.GetNetwork().AddGroup(group);
        CUnit huge;
        huge.SetGroupNumber(1);
        huge.SetUnitNumber(2);
        huge.SetUnitName("Big board");
        huge.SetType(UNITTYPE_QVRG, 6); // 16 x 80
        // AddUnit reports success. A refused unit ends initTestCase, and with it the test slots.
        QVERIFY(app.GetNetwork().AddUnit(huge));
    }

    void showsTheMessageOnItsSlaveAndMovesOnEachTick()
    {
        CMessage message;
        message.SetNumber(42);
        // The literal is split so the hex escape stops at "\x1b": the following "C" is a hex digit
        // and would otherwise be taken into the escape.
        message.SetText("\x1b"
                        "C2LINE 3 STOPPED - CALL SUPERVISOR\xFF");
        message.GetAttributes().SetScrollingEnabled(true);
        message.GetAttributes().SetScrollLeft(true);
        message.GetAttributes().SetScrollRate(80);
        PreviewWindow window(app);
        window.showMessage(message);
        QCOMPARE(window.windowTitle(), QString("Message Preview on Slave [Msg No# 42]"));
        // A scroll rate of 80 must give a 1050 - 800 = 250 ms timer interval.
        QCOMPARE(window.timerInterval(), 1050 - 10 * 80);
        QCOMPARE(guitest::child<QComboBox>(window, "group")->currentIndex(), 0); // not for slaves
        QVERIFY(!guitest::child<QScrollBar>(window, "horizontalView")->isVisibleTo(&window));
        guitest::screenshot(window, "message-preview");
        const QImage before = fieldPicture(window);
        window.tick();
        // A scrolling message must change the field's picture after a single tick.
        QVERIFY(fieldPicture(window) != before);

        // The unit with a 16 x 80 display: its details and both scroll bars.
        auto* group = guitest::child<QComboBox>(window, "group");
        // Selects the entry whose item data is group number 1, wherever it sits in the list.
        group->setCurrentIndex(group->findData(1));
        auto* unit = guitest::child<QComboBox>(window, "unit");
        unit->setCurrentIndex(unit->findData(2)); // after unit 0, all units of the group
        QCOMPARE(guitest::child<QLabel>(window, "maxChars")->text(), QString("80"));
        auto* horizontal = guitest::child<QScrollBar>(window, "horizontalView");
        QVERIFY(horizontal->isVisibleTo(&window));
        // For an 80-character line the horizontal bar is expected to range up to 61, and the
        // vertical bar up to 13 for 16 lines.
        QCOMPARE(horizontal->maximum(), 80 - 19);
        QCOMPARE(guitest::child<QScrollBar>(window, "verticalView")->maximum(), 16 - 3);
        horizontal->setValue(5);
        guitest::screenshot(window, "message-preview-large-unit");

        // A message for that slave starts on it.
        message.GetAttributes().SetDisplayOnSlaves(true);
        message.GetAttributes().SetTargetGroup(1);
        message.GetAttributes().SetTargetUnit(2);
        // A fresh window, so that the unit it starts on comes from the message's target alone and
        // not from the selection above.
        PreviewWindow onSlave(app);
        onSlave.showMessage(message);
        // The unit number is expected zero-padded to four digits in the entry's text: unit 2
        // appears as "0002".
        QCOMPARE(
            guitest::child<QComboBox>(onSlave, "unit")->currentText(), QString("Big board <Unit #: 0002>"));
    }

    // Times repeated ticks and repaints. The result is only printed with qInfo and never compared,
    // so a slow machine cannot fail it.
    void frameTime()
    {
        CMessage message;
        message.SetNumber(1);
        message.SetText("\x1b"
                        "C3BOILER 2 PRESSURE HIGH\xFF"
                        "\x1b"
                        "C1CHECK VALVE V12\xFF");
        PreviewWindow window(app);
        window.showMessage(message);
        window.show();
        QElapsedTimer clock;
        // The total time is averaged over 200 frames to give a time per frame.
        constexpr int kFrames = 200;
        clock.start();
        for (int i = 0; i < kFrames; ++i) {
            window.tick();
            // repaint paints at once, unlike a queued update, so the painting cost falls inside
            // the timed loop.
            guitest::child<QWidget>(window, "previewField")->repaint();
        }
        // nsecsElapsed is divided by 1e6 to get milliseconds, then by the frame count to get the
        // time per frame.
        qInfo("preview frame at 480 x 128: %.3f ms (target under 2 ms)",
            static_cast<double>(clock.nsecsElapsed()) / 1e6 / kFrames);
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "PreviewWindowTest.moc"
