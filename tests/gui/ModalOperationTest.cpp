// The one way the program runs modal work: its window shows only while the work runs (after
// its delay) and never afterwards, a second operation cannot start inside the first, and
// Cancel stops the work and closes the window.
#include "app/ModalOperation.h"
#include "app/ProgressWindow.h"
#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Work that reports progress for `duration`, as a long load does; true when it ran to its end.
bool reportFor(ModalOperation& operation, std::chrono::milliseconds duration, bool* sawWindow = nullptr,
    QWidget* window = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    operation.setRange(0, 100);
    while (clock.elapsed() < duration.count()) {
        operation.setValue(static_cast<int>(clock.elapsed() * 100 / duration.count()));
        if (sawWindow != nullptr && window != nullptr && window->isVisible())
            *sawWindow = true;
        if (operation.cancelRequested())
            return false;
        QTest::qSleep(2); // the work itself, between two reports
    }
    return true;
}

} // namespace

class ModalOperationTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowShowsOnlyWhileLongWorkRuns()
    {
        ProgressWindow window;
        window.showWhenLasting(40ms);
        bool sawWindow = false;
        // Short work: over before the delay, no window at all.
        QVERIFY(window.run([&] { return reportFor(window.operation(), 5ms, &sawWindow, &window); }));
        QVERIFY(!sawWindow);
        // Long work: the window comes up while it runs, with the newest progress.
        QVERIFY(window.run([&] {
            window.operation().setText("Reading message(s) [1/2]...");
            return reportFor(window.operation(), 300ms, &sawWindow, &window);
        }));
        QVERIFY(sawWindow);
        QCOMPARE(window.status(), QStringLiteral("Reading message(s) [1/2]..."));
        // Over: hidden, and nothing brings it back later.
        QVERIFY(!window.isVisible());
        QTest::qWait(150);
        QVERIFY(!window.isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aSecondOperationCannotStartInsideTheFirst()
    {
        ModalOperation first;
        ModalOperation second;
        bool secondRan = false;
        ModalOperation::Outcome inside = ModalOperation::Outcome::Succeeded;
        bool runningInside = false;
        QCOMPARE(first.run([&] {
            runningInside = ModalOperation::anyRunning();
            inside = second.run([&] { return secondRan = true; });
            return true;
        }),
            ModalOperation::Outcome::Succeeded);
        QVERIFY(runningInside);
        QCOMPARE(inside, ModalOperation::Outcome::Refused);
        QVERIFY(!secondRan);
        QVERIFY(!ModalOperation::anyRunning());
        QCOMPARE(second.run([&] { return secondRan = true; }), ModalOperation::Outcome::Succeeded);
        QVERIFY(secondRan);
    }

    void cancelStopsTheWorkAndClosesTheWindow()
    {
        ProgressWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The click arrives as an event that the work lets the window handle.
        QTimer::singleShot(20, &window, [&] {
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
        });
        QVERIFY(!window.run([&] { return reportFor(window.operation(), 5s); }));
        QVERIFY(window.cancelled());
        QVERIFY(!window.isVisible());
    }

    void pictures()
    {
        ProgressWindow project;
        project.setCancellable(false);
        project.operation().setRange(0, 5);
        project.operation().setValue(3);
        project.operation().setText("Reading message(s) [3/5]...");
        guitest::screenshot(project, QStringLiteral("progress-window-project"));
    }
};

QTEST_MAIN(ModalOperationTest)
#include "ModalOperationTest.moc"
