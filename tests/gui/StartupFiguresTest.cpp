// The two start-up figures of the desktop program, measured and reported (not asserted, so a
// slow or sanitized run never fails on them): from the start to the Project Information dialog,
// and from the start with a project of 65,534 messages to a usable main window.
#include "app/DesktopApp.h"
#include "app/ProjectInfoDialog.h"
#include "document/ProjectFlows.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

class StartupFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void startToProjectInformation()
    {
        const auto folder = guitest::freshFolder(QStringLiteral("startup"));
        QtSettingsStore store(QString::fromStdString((folder / "settings.conf").string()));
        qvr::test::ScriptedPrompt prompt; // Exit is confirmed with Yes
        QElapsedTimer clock;
        qint64 shownAfter = -1;
        guitest::WhenModal<ProjectInfoDialog> exit([&](ProjectInfoDialog& dialog) {
            shownAfter = clock.elapsed();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Project Information"));
            dialog.close();
        });
        clock.start();
        DesktopApp desktop(store, {}, &prompt);
        QVERIFY(!desktop.start());
        QVERIFY(shownAfter >= 0);
        qInfo("start to the Project Information dialog: %lld ms", shownAfter);
    }

    void openSixtyFiveThousandMessages()
    {
        const auto folder = guitest::freshFolder(QStringLiteral("big"));
        {
            CQVRProApp app;
            app.SetFolder(folder.string());
            app.SetFileName("big.qvr");
            for (uint16_t n = 0; n < 65534; ++n) {
                CMessage message = app.MakeNewMessage(n);
                message.SetText("LINE " + std::to_string(n) + " RUNNING\xFF");
                QVERIFY(app.GetMessages().Add(message) != nullptr);
            }
            QVERIFY(qvr::SaveProject(app));
        }
        QtSettingsStore store(QString::fromStdString((folder / "settings.conf").string()));
        qvr::test::ScriptedPrompt prompt;
        QElapsedTimer clock;
        clock.start();
        DesktopApp desktop(store, DesktopOptions {folder / "big.qvr", std::nullopt}, &prompt);
        QVERIFY(desktop.start());
        QApplication::processEvents();
        const qint64 usableAfter = clock.elapsed();
        QCOMPARE(desktop.project().GetMessages().GetCount(), size_t(65534));
        QCOMPARE(desktop.frame().windowTitle(), QStringLiteral("QVRPro - [big.qvr][*]"));
        qInfo("start with 65,534 messages to a usable main window: %lld ms", usableAfter);
    }
};

QTEST_MAIN(StartupFiguresTest)
#include "StartupFiguresTest.moc"
