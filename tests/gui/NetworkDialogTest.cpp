// "Design Slave Network" and its group, rename and unit dialogs, driven through their widgets.
#include "app/NetworkDialog.h"
#include "app/GroupDialog.h"
#include "app/Latin1Field.h"
#include "app/RenameGroupDialog.h"
#include "app/UnitDialog.h"
#include "tests/gui/GuiTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

using qvr::NetworkItemKind;
using qvr::PromptAnswer;

using guitest::child;

// Each test slot starts from the two groups that init adds and drives one dialog through its
// widgets. A dialog edits the member network directly, so its effects are checked on network
// afterwards, and what it asked or told is read back from prompt.
class NetworkDialogTest : public QObject {
    Q_OBJECT

private:
    // Reset in init before every slot, so a group added, renamed or deleted in one test never
    // reaches the next.
    CNetwork network;
    // The dialogs take their yes/no answers from prompt.answers in order and record every box they
    // show, which texts(kind) returns by kind ("info", "warn", "yesno").
    qvr::test::ScriptedPrompt prompt;

    // Matches the menu entry by its exact text and fires only the first match. If nothing matches,
    // the test fails, so an entry whose label changes fails here instead of being skipped
    // silently.
    static void trigger(NetworkDialog& dialog, const QString& text)
    {
        for (QAction* action : dialog.contextMenu().actions())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        // QFAIL records the failure and returns from this helper only, and the test slot goes on
        // after it.
        QFAIL(qPrintable("no menu entry " + text));
    }
    // QVERIFY here also returns from the helper alone, so a refused AddGroup fails the test but
    // does not stop init.
    void addGroup(uint16_t number, const char* name)
    {
        CGroup group;
        group.SetGroupNumber(number);
        group.SetGroupName(name);
        QVERIFY(network.AddGroup(group));
    }

private slots:
    // Qt Test calls init before each test slot; the prompt is reset too, so queued answers and
    // recorded texts start empty.
    void init()
    {
        network = CNetwork();
        prompt = {};
        addGroup(1, "LINE A");
        addGroup(3, "Packing");
    }

    // init adds two groups, yet the root has three rows. child(1) is LINE A, so a row comes before
    // it; Delete All Groups later leaves one row, and group zero cannot be deleted. Group numbers
    // show with two digits and unit numbers with four.
    void treeShowsGroupsAndUnitsUnderTheRoot()
    {
        NetworkDialog dialog(network, prompt);
        guitest::screenshot(dialog, QStringLiteral("network-design"));
        QStandardItem* root = dialog.model().item(0);
        QCOMPARE(root->text(), QStringLiteral("Entire Network"));
        QCOMPARE(root->rowCount(), 3);
        QCOMPARE(root->child(1)->text(), QStringLiteral("LINE A <Group #: 01>"));
        QCOMPARE(root->child(1)->child(0)->text(), QStringLiteral("All units in this Group <Unit #: 0000>"));
    }

    void deletesAskAndRebuildTheTree()
    {
        NetworkDialog dialog(network, prompt);
        dialog.select({NetworkItemKind::Group, 3, 0});
        // Answers are used in the order they are queued: No leaves group 3 in place, and then Yes
        // removes it and rebuilds the tree with one row fewer.
        prompt.answers = {PromptAnswer::No};
        trigger(dialog, QStringLiteral("Delete Group"));
        QVERIFY(network.FindGroup(3) != nullptr);
        prompt.answers = {PromptAnswer::Yes};
        trigger(dialog, QStringLiteral("Delete Group"));
        QVERIFY(network.FindGroup(3) == nullptr);
        QCOMPARE(dialog.model().item(0)->rowCount(), 2);

        // Group zero is refused with an info box carrying an error code, whatever answers are
        // queued.
        dialog.select({NetworkItemKind::Group, 0, 0});
        trigger(dialog, QStringLiteral("Delete Group"));
        QCOMPARE(
            prompt.texts("info").back(), std::string("ERR_NET_02: Group Number zero cannot be deleted."));

        dialog.select({NetworkItemKind::Unit, 1, 0});
        trigger(dialog, QStringLiteral("Delete All Units in this group"));
        QCOMPARE(network.FindGroup(1)->GetUnits().GetCount(), size_t(0));

        // One group stays after this, and the tree shows a single row, which fits the group-zero
        // refusal above.
        trigger(dialog, QStringLiteral("Delete All Groups"));
        QCOMPARE(network.GetGroups().size(), size_t(1));
        QCOMPARE(dialog.model().item(0)->rowCount(), 1);
        QCOMPARE(prompt.texts("yesno").back(), std::string("Are you sure to delete all groups?"));
    }

    // The window title and button label follow the chosen number: group 1 exists, so the dialog
    // edits it, and the group at index 5 does not, so the dialog adds it. The name check ignores
    // case, which is why "line a" clashes with "LINE A" and leaves the dialog open.
    void groupDialogAddsEditsAndRefusesADuplicateName()
    {
        GroupDialog dialog(network, prompt, 1);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Group"));
        QCOMPARE(child<QPushButton>(dialog, "apply")->text(), QStringLiteral("Apply"));
        QCOMPARE(child<QComboBox>(dialog, "name")->currentText(), QStringLiteral("LINE A"));

        child<QComboBox>(dialog, "number")->setCurrentIndex(5);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Group"));
        QCOMPARE(child<QPushButton>(dialog, "apply")->text(), QStringLiteral("Add"));
        child<QComboBox>(dialog, "name")->setEditText(QStringLiteral("line a"));
        guitest::screenshot(dialog, QStringLiteral("add-edit-group"));
        QTest::mouseClick(child<QPushButton>(dialog, "apply"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompt.texts("warn"),
            std::vector<std::string> {"This group name already exists in the database.  "
                                      "\nPlease specify a different group name"});

        child<QComboBox>(dialog, "name")->setEditText(QStringLiteral("Line B"));
        child<QPlainTextEdit>(dialog, "notes")->setPlainText(QStringLiteral("north hall"));
        QTest::mouseClick(child<QPushButton>(dialog, "apply"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(network.FindGroup(5)->GetGroupName(), std::string("Line B"));
        QCOMPARE(network.FindGroup(5)->GetNotes(), std::string("north hall"));
    }

    // Even the group's own current name, typed in another case, counts as used.
    void renameRefusesAnyUsedNameItsOwnIncluded()
    {
        RenameGroupDialog dialog(network, prompt, 1);
        guitest::screenshot(dialog, QStringLiteral("rename-group"));
        child<QLineEdit>(dialog, "newName")->setText(QStringLiteral("line a"));
        QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompt.texts("warn").size(), size_t(1));
        child<QLineEdit>(dialog, "newName")->setText(QStringLiteral("Line 1"));
        QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        QCOMPARE(network.FindGroup(1)->GetGroupName(), std::string("Line 1"));
    }

    // Unit 7 of group 1 does not exist, so the dialog opens as Add with the first family and its
    // generic model chosen. Picking the 2x20 model stores subtype 1, and a second dialog for the
    // same unit opens as Edit.
    void unitDialogAddsAUnitOfTheChosenModel()
    {
        UnitDialog dialog(network, prompt, 1, 7);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Unit"));
        QCOMPARE(child<QComboBox>(dialog, "family")->currentText(), QStringLiteral("QVRG"));
        QCOMPARE(
            child<QComboBox>(dialog, "model")->currentText(), QStringLiteral("Generic QVR (Tricolor) Slave"));
        auto* model = child<QComboBox>(dialog, "model");
        model->setCurrentIndex(model->findText(QStringLiteral("QVRG 2x20 Tricolor Slave")));
        QVERIFY(!child<QLabel>(dialog, "description")->text().isEmpty());
        QVERIFY(!child<QLabel>(dialog, "characters")->text().isEmpty());
        child<QLineEdit>(dialog, "unitName")->setText(QStringLiteral("Dock door"));
        guitest::screenshot(dialog, QStringLiteral("add-edit-unit"));
        QTest::mouseClick(child<QPushButton>(dialog, "apply"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const CUnit* unit = network.FindUnit(1, 7);
        QVERIFY(unit != nullptr);
        QCOMPARE(unit->GetUnitName(), std::string("Dock door"));
        QCOMPARE(unit->GetMainType(), UNITTYPE_QVRG);
        QCOMPARE(unit->GetSubType(), uint16_t(1));

        UnitDialog again(network, prompt, 1, 7);
        QCOMPARE(again.windowTitle(), QStringLiteral("Edit Unit"));
        QCOMPARE(child<QPushButton>(again, "apply")->text(), QStringLiteral("Apply Changes"));
        QCOMPARE(child<QComboBox>(again, "model")->currentText(), QStringLiteral("QVRG 2x20 Tricolor Slave"));
        // The model's figures are heard with their captions, not as the captions alone.
        for (const char* name : {"description", "characters", "displaySize"}) {
            QLabel* label = child<QLabel>(again, name);
            const QString heard = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            QVERIFY2(!label->text().isEmpty() && heard.endsWith(QStringLiteral(": ") + label->text()),
                qPrintable(heard));
        }
    }

    // Every name and notes field in the three dialogs accepts only characters the project file can
    // store. Typed keys are refused one at a time, while a paste is refused whole. In the stored
    // bytes, ü becomes 0xFC and € is dropped.
    void namesAndNotesRefuseWhatTheProjectFileCannotHold()
    {
        GroupDialog group(network, prompt, 3);
        RenameGroupDialog rename(network, prompt, 1);
        UnitDialog unit(network, prompt, 1, 7);
        const auto textOf = [](QWidget* field) {
            if (auto* combo = qobject_cast<QComboBox*>(field))
                return combo->currentText();
            if (auto* line = qobject_cast<QLineEdit*>(field))
                return line->text();
            return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
        };
        const std::pair<QDialog*, const char*> fields[] = {
            {&group, "name"}, {&group, "notes"}, {&rename, "newName"}, {&unit, "unitName"}, {&unit, "notes"}};
        for (const auto& [dialog, name] : fields) {
            const QString where = dialog->windowTitle() + QLatin1Char(' ') + QLatin1String(name);
            auto* field = dialog->findChild<QWidget*>(QLatin1String(name));
            auto* combo = qobject_cast<QComboBox*>(field);
            // A combo box takes its typing and pasting through its line edit, so key events and
            // the paste go there, while the text is still read from the combo.
            QWidget* typedInto = combo ? combo->lineEdit() : field;
            if (auto* line = qobject_cast<QLineEdit*>(typedInto))
                line->clear();
            else
                qobject_cast<QPlainTextEdit*>(field)->clear();
            // Only the final € lies outside Latin-1, so only that key is refused and the text ends
            // with "Süd ".
            for (const QChar c : QStringLiteral("Presse Süd €")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(typedInto, &press);
            }
            QCOMPARE(textOf(field), QStringLiteral("Presse Süd "));
            QVERIFY2(lastLatin1Refusal(*field)
                    == QStringLiteral("'€' is not a character the project file can hold"),
                qPrintable(where));

            // A paste is refused whole, naming the character (one beyond U+FFFF whole too).
            QApplication::clipboard()->setText(QStringLiteral("Nord \U0001F600"));
            if (auto* line = qobject_cast<QLineEdit*>(typedInto))
                line->paste();
            else
                qobject_cast<QPlainTextEdit*>(field)->paste();
            QCOMPARE(textOf(field), QStringLiteral("Presse Süd "));
            QVERIFY2(
                lastLatin1Refusal(*field).startsWith(QStringLiteral("'\U0001F600' ")), qPrintable(where));
        }
        guitest::screenshot(group, QStringLiteral("add-edit-group-refused-name"));
        QTest::mouseClick(child<QPushButton>(group, "apply"), Qt::LeftButton);
        QCOMPARE(group.result(), int(QDialog::Accepted));
        // The group name drops the trailing space typed before €, while the notes keep it.
        QCOMPARE(network.FindGroup(3)->GetGroupName(),
            std::string("Presse S\xFC"
                        "d"));
        QCOMPARE(network.FindGroup(3)->GetNotes(),
            std::string("Presse S\xFC"
                        "d "));
    }
};

QTEST_MAIN(NetworkDialogTest)
#include "NetworkDialogTest.moc"
