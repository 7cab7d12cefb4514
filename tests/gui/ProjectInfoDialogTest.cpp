// "Project Information" driven through its widgets: naming a project, the master change with its
// question, Continue, Exit and Clear.
#include "app/ProjectInfoDialog.h"
#include "document/ProjectFlows.h"
#include "tests/gui/GuiTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using qvr::PromptAnswer;

using guitest::child;

class ProjectInfoDialogTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path folder;
    std::unique_ptr<CQVRProApp> app;
    qvr::test::ScriptedPrompt prompt;
    ModalOperation progress;
    // The drivers of the build tree (lib/qvrpro/drivers beside bin/).
    qvr::PlcDriverLoader plcDrivers;

    // The network-design hook is set to do nothing, so the dialog can be built without the rest of
    // the program.
    std::unique_ptr<ProjectInfoDialog> makeDialog()
    {
        ProjectInfoHooks hooks;
        hooks.networkDesign = [] {};
        return std::make_unique<ProjectInfoDialog>(*app, prompt, progress, plcDrivers, std::move(hooks));
    }
    // Focus changes and typed keys need an active window. The wait fails the test if the window
    // does not become active in time.
    static void showActive(QWidget& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Create/Edit enables the name field. The field is then cleared and `name` is typed into it.
    static void typeName(QWidget& dialog, const QString& name)
    {
        QTest::mouseClick(child<QPushButton>(dialog, "createEdit"), Qt::LeftButton);
        QLineEdit* edit = child<QComboBox>(dialog, "projectName")->lineEdit();
        edit->setFocus();
        edit->clear();
        // One key per character, accented ones too (keyClicks takes ASCII only).
        for (const QChar c : name) {
            // The key code is Key_unknown and only the text is carried, so the line edit inserts
            // any character, accented ones included.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

private slots:
    void init()
    {
        // Each test gets a fresh folder, which the project uses as its own.
        folder = guitest::freshFolder(QTest::currentTestFunction());
        app = std::make_unique<CQVRProApp>();
        app->SetFolder(folder.string());
        prompt = {};
    }

    void opensWithNameAndModelsDisabledUntilCreateEdit()
    {
        auto dialog = makeDialog();
        guitest::screenshot(*dialog, QStringLiteral("project-information"));
        QVERIFY(!child<QComboBox>(*dialog, "projectName")->isEnabled());
        QVERIFY(!child<QComboBox>(*dialog, "master")->isEnabled());
        // The version label is built from the project header's major and minor numbers.
        QCOMPARE(child<QLabel>(*dialog, "version")->text(),
            QStringLiteral("Version %1.%2")
                .arg(app->GetHeader().GetVersionMajor())
                .arg(app->GetHeader().GetVersionMinor()));
        QCOMPARE(child<QLabel>(*dialog, "plcName")->text(), QStringLiteral("No PLC"));
        // Heard with its value, not as its caption alone.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(child<QLabel>(*dialog, "plcName"))->text(QAccessible::Name),
            QStringLiteral("PLC associated: No PLC"));
        QVERIFY(!child<QPushButton>(*dialog, "plcAttributes")->isEnabled());
        // Only Create/Edit enables the name field.
        QTest::mouseClick(child<QPushButton>(*dialog, "createEdit"), Qt::LeftButton);
        QVERIFY(child<QComboBox>(*dialog, "projectName")->isEnabled());
    }

    void continueAcceptsATypedNewName()
    {
        auto dialog = makeDialog();
        dialog->show();
        // Continue with no name warns and keeps the dialog open.
        QTest::mouseClick(child<QPushButton>(*dialog, "continueButton"), Qt::LeftButton);
        QCOMPARE(prompt.texts("warn"),
            std::vector<std::string> {"You must enter a valid project name to continue"});
        QVERIFY(dialog->isVisible());

        showActive(*dialog);
        // Leading and trailing spaces and upper case are typed; the check below expects line7.qvr,
        // trimmed, lower-cased and with the extension added.
        typeName(*dialog, QStringLiteral("  Line7 "));
        // Choosing the memory moves the focus off the name, which accepts it first.
        child<QPushButton>(*dialog, "exitButton")->setFocus();
        // Memory index 3 is stored as memory option 3.
        child<QComboBox>(*dialog, "memory")->setCurrentIndex(3);
        QTest::mouseClick(child<QPushButton>(*dialog, "continueButton"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(app->GetFileName(), std::string("line7.qvr"));
        QCOMPARE(app->GetHeader().GetMemoryOption(), 3);
    }

    void invalidNameIsRefusedAndSelected()
    {
        auto dialog = makeDialog();
        dialog->show();
        // The name "a.b" is refused: the warning text is checked, and no file name is set.
        typeName(*dialog, QStringLiteral("a.b"));
        QTest::mouseClick(child<QPushButton>(*dialog, "continueButton"), Qt::LeftButton);
        QCOMPARE(prompt.texts("warn").front(), std::string("Invalid File Name"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(app->GetFileName(), std::string());
    }

    void anInvalidNameIsSelectedAgainAfterTheFieldLostTheFocus()
    {
        auto dialog = makeDialog();
        showActive(*dialog);
        typeName(*dialog, QStringLiteral("a.b"));
        // Leaving the field is what checks the name; the field had lost the focus by then.
        child<QPushButton>(*dialog, "exitButton")->setFocus(Qt::TabFocusReason);
        QCOMPARE(prompt.texts("warn").size(), size_t(1));
        QVERIFY(prompt.texts("warn").front().starts_with("Invalid File Name"));
        QLineEdit* edit = child<QComboBox>(*dialog, "projectName")->lineEdit();
        // The QTRY macros wait while queued events return the focus and the selection to the
        // field.
        QTRY_VERIFY(child<QComboBox>(*dialog, "projectName")->hasFocus());
        QTRY_COMPARE(edit->selectedText(), QStringLiteral("a.b"));
        // And it stays selected once the events have run.
        QTest::qWait(20);
        QCOMPARE(edit->selectedText(), QStringLiteral("a.b"));
    }

    void aFolderAndProjectWithAccentsShowTheirRealNames()
    {
        // "Projekt Süd €" and "café.qvr" as the system names them (UTF-8).
        const std::filesystem::path accented = folder
            / std::string("Projekt S\xC3\xBC"
                          "d \xE2\x82\xAC");
        std::filesystem::create_directories(accented);
        app->SetFolder(accented.string());
        app->SetFileName("caf\xC3\xA9.qvr");
        app->GetHeader().SetDescription("kept");
        // The project is saved so that the dialog finds café.qvr in the folder. NewProject then
        // clears the open project while the folder stays set, as the folder field shows below.
        QVERIFY(qvr::SaveProject(*app));
        app->NewProject();
        auto dialog = makeDialog();
        dialog->show();
        QCOMPARE(child<QLineEdit>(*dialog, "folder")->text(),
            QString::fromUtf8(accented.string().c_str()) + QLatin1Char('/'));
        QTest::mouseClick(child<QPushButton>(*dialog, "createEdit"), Qt::LeftButton);
        auto* names = child<QComboBox>(*dialog, "projectName");
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->itemText(0), QStringLiteral("café.qvr"));
        guitest::screenshot(*dialog, QStringLiteral("project-information-accented-folder"));
        // Picking the listed entry loads that project.
        names->activated(0);
        QCOMPARE(app->GetFileName(), std::string("caf\xC3\xA9.qvr"));
        QCOMPARE(names->currentText(), QStringLiteral("café.qvr"));

        // Typed, the name finds the same file (case aside).
        app->NewProject();
        showActive(*dialog);
        // The typed name differs in case, with an accented capital. The match ignores case and
        // loads the saved project, as the kept description proves.
        typeName(*dialog, QStringLiteral("CAFÉ"));
        // Moving the focus off the field accepts the typed name.
        child<QPushButton>(*dialog, "exitButton")->setFocus();
        QCOMPARE(app->GetFileName(), std::string("caf\xC3\xA9.qvr"));
        QCOMPARE(app->GetHeader().GetDescription(), std::string("kept"));
        QVERIFY(prompt.texts("warn").empty());
    }

    void masterChangeOnAnExistingProjectAsksAndCanBeRefused()
    {
        app->SetFileName("plant.qvr");
        // A project saved on disk makes a master change ask first.
        QVERIFY(qvr::SaveProject(*app));
        app->NewProject();
        auto dialog = makeDialog();
        dialog->show();
        QTest::mouseClick(child<QPushButton>(*dialog, "createEdit"), Qt::LeftButton);
        auto* names = child<QComboBox>(*dialog, "projectName");
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->itemText(0), QStringLiteral("plant.qvr"));
        names->activated(0);
        QCOMPARE(app->GetFileName(), std::string("plant.qvr"));

        auto* master = child<QComboBox>(*dialog, "master");
        const int before = master->currentIndex();
        // No refuses the change: the combo returns to its old index, and the master and the
        // attributes stay as they were.
        prompt.answers = {PromptAnswer::No};
        master->setCurrentIndex(master->findText(QStringLiteral("QVRC-AB")));
        QCOMPARE(master->currentIndex(), before);
        QCOMPARE(app->GetHeader().GetMasterMainType(), UNITTYPE_QVRC);
        QCOMPARE(prompt.texts("yesno").size(), size_t(1));
        QVERIFY(prompt.texts("yesno")[0].starts_with("You have chosen a different QVR Master."));
        QVERIFY(app->GetSystemAttributes() == CSystemAttributes());

        // Yes applies the same change.
        prompt.answers = {PromptAnswer::Yes};
        master->setCurrentIndex(master->findText(QStringLiteral("QVRC-AB")));
        QCOMPARE(app->GetHeader().GetMasterMainType(), UNITTYPE_QVRC_AB);
        // The Allen-Bradley driver's defaults replaced the new project's PLC bytes.
        QVERIFY(!(app->GetSystemAttributes() == CSystemAttributes()));
        QVERIFY(prompt.texts("warn").empty());
        QVERIFY(child<QPushButton>(*dialog, "plcAttributes")->isEnabled());
        QCOMPARE(child<QLabel>(*dialog, "plcName")->text(), QStringLiteral("Allen-Bradley"));
        guitest::screenshot(*dialog, QStringLiteral("project-information-plc"));
    }

    void masterOfANewProjectChangesWithoutAQuestion()
    {
        auto dialog = makeDialog();
        showActive(*dialog);
        typeName(*dialog, QStringLiteral("fresh"));
        // Leaving the name field accepts the name.
        child<QPushButton>(*dialog, "exitButton")->setFocus();
        // The name is accepted when the focus leaves the field, lower-cased and with .qvr added.
        QCOMPARE(app->GetFileName(), std::string("fresh.qvr"));
        auto* master = child<QComboBox>(*dialog, "master");
        master->setCurrentIndex(master->findText(QStringLiteral("QVRD-GE")));
        QCOMPARE(app->GetHeader().GetMasterMainType(), UNITTYPE_QVRD_GE);
        QVERIFY(prompt.texts("yesno").empty());
        // The attributes still move away from their defaults.
        QVERIFY(!(app->GetSystemAttributes() == CSystemAttributes()));
    }

    void exitAsksBeforeQuitting()
    {
        auto dialog = makeDialog();
        dialog->show();
        // The first question, from Exit, gets No, so the dialog stays. The second, from Escape,
        // gets Yes, and the dialog closes.
        prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
        QTest::mouseClick(child<QPushButton>(*dialog, "exitButton"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        // Escape asks the same question as Exit.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(prompt.texts("yesno"),
            (std::vector<std::string>(2, "You have chosen to quit the application.   Are you sure? ")));
    }

    void simulationModeContinuesWithATemporaryFile()
    {
        auto dialog = makeDialog();
        dialog->show();
        // Simulation accepts at once and writes a file into the folder under the name the project
        // now holds.
        QTest::mouseClick(child<QPushButton>(*dialog, "simulation"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(dialog->simulationMode());
        QVERIFY(std::filesystem::exists(folder / app->GetFileName()));
    }
};

// Each private slot runs as a test under a QApplication that QTEST_MAIN creates.
QTEST_MAIN(ProjectInfoDialogTest)
#include "ProjectInfoDialogTest.moc"
