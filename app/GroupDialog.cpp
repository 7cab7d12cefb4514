/*
 * Adds or edits one group of a CNetwork through a small form. The core functions groupDialogMode,
 * groupNumberForName and applyGroupDialog decide the texts, the name lookup and the change itself.
 * Changing the number reloads the title, button, name and notes, and picking a known name moves
 * the number to that group.
 */
#include "app/GroupDialog.h"

#include "app/Latin1Field.h"
#include "app/Latin1Text.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "project/NetworkRules.h"
#include "ui_GroupDialog.h"

#include <QLineEdit>
#include <QSignalBlocker>

using namespace qvr;

GroupDialog::GroupDialog(CNetwork& network, IUserPrompt& prompt, uint16_t number, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::GroupDialog>())
    , m_network(network)
    , m_prompt(prompt)
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kNetworkDesign);
    keepLatin1(*m_ui->name);
    // Combo index equals group number 0-15, so currentIndex is used directly as the number in
    // showNumber and onApply.
    for (int n = 0; n <= 15; ++n)
        m_ui->number->addItem(QString::number(n));
    for (const std::string& name : groupNameChoices(m_network))
        m_ui->name->addItem(fromLatin1(name));
    connect(m_ui->number, &QComboBox::currentIndexChanged, this, &GroupDialog::showNumber);
    // Only a user's pick (activated) triggers the lookup; a name that belongs to no group leaves
    // the number unchanged.
    connect(m_ui->name, &QComboBox::activated, this, [this](int index) {
        if (const auto group = groupNumberForName(m_network, toLatin1(m_ui->name->itemText(index))))
            m_ui->number->setCurrentIndex(*group);
    });
    connect(m_ui->apply, &QPushButton::clicked, this, &GroupDialog::onApply);
    // currentIndexChanged fires only on a change, so the explicit showNumber also fills the form
    // when the number is 0, which is already current.
    m_ui->number->setCurrentIndex(number);
    showNumber(number);
}

GroupDialog::~GroupDialog() = default;

void GroupDialog::showNumber(int number)
{
    const GroupDialogMode mode = groupDialogMode(m_network, static_cast<uint16_t>(number));
    setWindowTitle(fromLatin1(mode.title));
    m_ui->apply->setText(fromLatin1(mode.button));
    // The name box's signals are blocked while its text is replaced by the mode's name.
    const QSignalBlocker block(m_ui->name);
    m_ui->name->setEditText(fromLatin1(mode.name));
    m_ui->notes->setPlainText(fromLatin1(mode.notes));
}

void GroupDialog::onApply()
{
    const GroupDialogValue value {m_ui->number->currentIndex(), toLatin1(m_ui->name->currentText()),
        toLatin1(m_ui->notes->toPlainText())};
    const NetworkRuleOutcome outcome = applyGroupDialog(m_network, value, m_prompt);
    if (outcome.close) {
        accept();
        return;
    }
    // When the rule does not close the dialog, focus returns to the name with its text selected,
    // ready to be retyped.
    m_ui->name->setFocus();
    m_ui->name->lineEdit()->selectAll();
}
