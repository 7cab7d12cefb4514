// The main window as a person meets it: its title before and after a project, a window that
// follows each choice of Project Information, folders and files with accents shown by their
// real names, Time of Day Messages confirmed untouched changing nothing, and what a screen
// reader hears: the program's name and the values the labels show.
#include "app/ApplicationIdentity.h"
#include "app/DesktopApp.h"
#include "app/MessageDetailsDialog.h"
#include "app/MsgTextCtrl.h"
#include "app/ProjectInfoDialog.h"
#include "app/TodDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"
#include "tests/gui/ProjectFixtures.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>

using qvr::PromptAnswer;

using guitest::child;

namespace {

// The project file after its header section (type, length, then the header with the time of
// the save, which every save renews): the project's content.
QByteArray contentOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const QByteArray bytes = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    // A file shorter than two bytes has no length byte, so it is returned whole.
    if (bytes.size() < 2)
        return bytes;
    // Byte 1 holds the header's length, so the content starts after the type byte, the length byte
    // and that many bytes. For example, bytes[1] = 10 gives mid(12). The byte is read unsigned so
    // that lengths above 127 do not turn negative.
    return bytes.mid(2 + static_cast<unsigned char>(bytes[1]));
}

} // namespace

// init() gives each test its own scratch folder, its own settings file there and a prompt without
// answers.
class ProjectFrameTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path folder;
    std::unique_ptr<QtSettingsStore> store;
    qvr::test::ScriptedPrompt prompt;

    // Starts the program directly on `project`. The lambda lets QVERIFY return from itself while
    // the desktop is still handed back to the caller.
    std::unique_ptr<DesktopApp> startWith(const std::filesystem::path& project)
    {
        auto desktop = std::make_unique<DesktopApp>(*store, DesktopOptions {project, std::nullopt}, &prompt);
        [&] { QVERIFY(desktop->start()); }();
        return desktop;
    }

private slots:
    void init()
    {
        folder = guitest::freshFolder(QTest::currentTestFunction());
        store = guitest::scratchSettings(folder);
        prompt = {};
    }

    void theProgramIsHeardAsQvrProAndKeepsItsSettingsFile()
    {
        nameApplication();
        QCOMPARE(
            QAccessible::queryAccessibleInterface(qApp)->text(QAccessible::Name), QStringLiteral("QVRPro"));
        // No display name of its own: a window's title is the whole title, with no suffix.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("QVRPro"));
        // A store built without a path writes where the program keeps its settings. The checks
        // below need XDG_CONFIG_HOME set and expect the file as QvrPro/1.0.conf beneath it.
        QtSettingsStore user;
        user.writeString("Network", "ShowSuggestion", "1");
        QCOMPARE(user.sync(), QSettings::NoError);
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(!config.isEmpty());
        QVERIFY(QFile::exists(config + QStringLiteral("/QvrPro/1.0.conf")));
    }

    void theWindowFollowsEachChoiceOfProjectInformation()
    {
        guitest::savedProject(folder, "plant.qvr", [](CQVRProApp&) {});
        // Points the program at the scratch folder where plant.qvr was just saved, so the dialog's
        // name list offers it.
        store->writeString("PathToProjectFolder", "Path", folder.string() + "/");
        DesktopApp desktop(*store, DesktopOptions {}, &prompt);
        QString beforeAny, afterLoad, masterAfterChange;
        bool markedAfterLoad = true;
        // Runs when Project Information opens modally inside start(), so the frame's title can be
        // read before and after a project is chosen.
        guitest::WhenModal<ProjectInfoDialog> info([&](ProjectInfoDialog& dialog) {
            beforeAny = desktop.frame().windowTitle();
            QTest::mouseClick(child<QPushButton>(dialog, "createEdit"), Qt::LeftButton);
            auto* names = child<QComboBox>(dialog, "projectName");
            // Emitting activated directly stands for the user's pick and loads plant.qvr.
            names->activated(names->findText(QStringLiteral("plant.qvr")));
            afterLoad = desktop.frame().windowTitle();
            markedAfterLoad = desktop.frame().isWindowModified();
            // The master change asks a yes/no question first; Yes lets it through.
            prompt.answers = {PromptAnswer::Yes};
            auto* master = child<QComboBox>(dialog, "master");
            master->setCurrentIndex(master->findText(QStringLiteral("QVRC-AB")));
            masterAfterChange = child<QLabel>(desktop.messageList(), "masterName")->text();
            guitest::screenshot(desktop.frame(), QStringLiteral("main-frame-behind-project-information"));
            // Continue closes the dialog, which lets start() return true.
            QTest::mouseClick(child<QPushButton>(dialog, "continueButton"), Qt::LeftButton);
        });
        QVERIFY(desktop.start());
        QCOMPARE(info.answered(), 1);
        // "[*]" is Qt's placeholder for the modified mark and is drawn only while isWindowModified
        // is true.
        QCOMPARE(beforeAny, QStringLiteral("QVRPro[*]"));
        QCOMPARE(afterLoad, QStringLiteral("QVRPro - [plant.qvr][*]"));
        QVERIFY(!markedAfterLoad);
        QCOMPARE(masterAfterChange, QStringLiteral("QVR Master:  QVRC-AB"));
    }

    void aProjectInAnAccentedFolderShowsItsRealName()
    {
        // These are the UTF-8 bytes of the name. The literal is split so that the \xBC escape
        // stops before the hex digit d.
        const std::filesystem::path accented = folder
            / std::string("Projekt S\xC3\xBC"
                          "d \xE2\x82\xAC");
        std::filesystem::create_directories(accented);
        auto desktop = startWith(guitest::savedProject(accented, "caf\xC3\xA9.qvr", [](CQVRProApp&) {}));
        QCOMPARE(desktop->frame().windowTitle(), QStringLiteral("QVRPro - [café.qvr][*]"));
        guitest::screenshot(desktop->frame(), QStringLiteral("main-frame-accented-project"));
        // Cancel to the save question keeps the window open, so close() returns false.
        prompt.answers = {PromptAnswer::Cancel};
        QVERIFY(!desktop->frame().close());
        // The prompt shows its texts as Latin-1: the name reads as it is named.
        QCOMPARE(prompt.texts("yesnocancel"),
            std::vector<std::string> {"Do you want to save current project? (caf\xE9.qvr)"});
    }

    void timeOfDayConfirmedUntouchedChangesNothing()
    {
        const auto file = guitest::savedProject(folder, "plant.qvr", [](CQVRProApp&) {});
        const QByteArray saved = contentOf(file);
        auto desktop = startWith(file);
        QString shownDefault = QStringLiteral("not shown");
        guitest::WhenModal<TodDialog> untouched([&](TodDialog& dialog) {
            shownDefault = child<QLineEdit>(dialog, "defaultMessage")->text();
            guitest::screenshot(dialog, QStringLiteral("time-of-day-no-default"));
            // OK is pressed with nothing touched.
            QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        });
        desktop->frame().action(Command::TimeOfDay)->trigger();
        QCOMPARE(untouched.answered(), 1);
        // With no default message, the field is empty rather than showing a number.
        QCOMPARE(shownDefault, QString());
        QVERIFY(!desktop->frame().isWindowModified());
        desktop->frame().action(Command::Save)->trigger();
        // contentOf skips the header, which every save renews, so an untouched OK must leave the
        // saved content identical.
        QCOMPARE(contentOf(file), saved);

        // A real change marks the project unsaved.
        guitest::WhenModal<TodDialog> changed([&](TodDialog& dialog) {
            // Typing 5 enables a default message numbered 5.
            child<QLineEdit>(dialog, "defaultMessage")->setText(QStringLiteral("5"));
            QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        });
        desktop->frame().action(Command::TimeOfDay)->trigger();
        QCOMPARE(changed.answered(), 1);
        QVERIFY(desktop->project().GetTodMessages().IsDefaultMessageEnabled());
        QCOMPARE(desktop->project().GetTodMessages().GetDefaultMessageNumber(), uint16_t(5));
        QVERIFY(desktop->frame().isWindowModified());
        desktop->frame().action(Command::Save)->trigger();
        QVERIFY(!desktop->frame().isWindowModified());
        QVERIFY(contentOf(file) != saved);
    }

    void theEditorsCapacityLinesAreHeardWithTheirValues()
    {
        CQVRProApp app;
        MessageDetailsDialog editor(app, prompt);
        // startAdd opens the editor for a new message, and its capacity labels follow the typed
        // text.
        QVERIFY(editor.startAdd());
        editor.show();
        QTest::keyClicks(&editor.textBox(), QStringLiteral("LINE ONE"));
        guitest::screenshot(editor, QStringLiteral("message-details-capacity"));
        // Three info lines: each must be heard with exactly the text it shows, value included.
        for (int line = 0; line < 3; ++line) {
            QLabel& label = editor.infoLabel(line);
            QVERIFY(!label.text().isEmpty());
            QCOMPARE(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name), label.text());
        }
        QVERIFY(editor.infoLabel(0).text().startsWith(QStringLiteral("Total Bytes: ")));
        editor.close();
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init() before each
// one.
QTEST_MAIN(ProjectFrameTest)
#include "ProjectFrameTest.moc"
