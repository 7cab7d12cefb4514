/*
 * Edits one unit of the network. The group and the unit number pick the unit, and showUnit() asks
 * unitDialogMode what that pair holds, then fills the title, button, name, notes, family and model
 * from the answer. Family, model and model details cascade: showFamily() refills the model list
 * for a family, and showModel() shows that model's catalogue information. The two group combo
 * boxes hold the same groups in the same order, with the group number as item data, so one index
 * selects both. Signal blockers stop each refill or mirror from rerunning the cascade, and
 * onApply() gathers every field into a UnitDialogValue for applyUnitDialog.
 */
#include "app/UnitDialog.h"

#include "app/GroupDialog.h"
#include "app/Latin1Field.h"
#include "app/Latin1Text.h"
#include "app/ValueLabel.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "project/UnitDialogRules.h"
#include "ui_UnitDialog.h"

#include <QSignalBlocker>

using namespace qvr;

UnitDialog::UnitDialog(CNetwork& network, IUserPrompt& prompt, uint16_t group, uint16_t unit, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::UnitDialog>())
    , m_network(network)
    , m_prompt(prompt)
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kNetworkDesign);
    keepLatin1(*m_ui->unitName);
    for (const std::string& family : unitFamilies())
        m_ui->family->addItem(fromLatin1(family));
    // The groups are filled before the handlers below are connected, so the initial selection
    // triggers nothing; the showUnit() at the end does the first fill.
    fillGroups(group);
    m_ui->unitNumber->setValue(unit);
    // A number choice is mirrored to the name box with that box blocked, so the name handler does
    // not set the number back. A name choice only sets the number box, whose own handler then does
    // the rest.
    connect(m_ui->groupNumber, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QSignalBlocker block(m_ui->groupName);
        m_ui->groupName->setCurrentIndex(index);
        showUnit();
    });
    connect(m_ui->groupName, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_ui->groupNumber->setCurrentIndex(index); });
    connect(m_ui->unitNumber, &QSpinBox::valueChanged, this, &UnitDialog::showUnit);
    // activated fires only on a user's choice, not on the setCurrentIndex inside showFamily, so
    // the family is not shown again in a loop; the empty model selects the family's first model.
    connect(m_ui->family, &QComboBox::activated, this,
        [this](int index) { showFamily(m_ui->family->itemText(index), {}); });
    connect(m_ui->model, &QComboBox::currentIndexChanged, this, &UnitDialog::showModel);
    connect(m_ui->addGroup, &QPushButton::clicked, this, &UnitDialog::onAddGroup);
    connect(m_ui->apply, &QPushButton::clicked, this, &UnitDialog::onApply);
    showUnit();
}

UnitDialog::~UnitDialog() = default;

void UnitDialog::fillGroups(uint16_t select)
{
    const QSignalBlocker blockNumbers(m_ui->groupNumber);
    const QSignalBlocker blockNames(m_ui->groupName);
    m_ui->groupNumber->clear();
    m_ui->groupName->clear();
    for (const CGroup& group : m_network.GetGroups()) {
        m_ui->groupNumber->addItem(QString::number(group.GetGroupNumber()), group.GetGroupNumber());
        m_ui->groupName->addItem(fromLatin1(group.GetGroupName()), group.GetGroupNumber());
    }
    // findData gives -1 when the group is absent; std::max turns that into index 0, the first
    // group. With no groups the boxes stay empty and groupNumber() reads 0 from the invalid data.
    const int index = std::max(0, m_ui->groupNumber->findData(select));
    m_ui->groupNumber->setCurrentIndex(index);
    m_ui->groupName->setCurrentIndex(index);
}

uint16_t UnitDialog::groupNumber() const
{
    return static_cast<uint16_t>(m_ui->groupNumber->currentData().toUInt());
}

void UnitDialog::showUnit()
{
    const UnitDialogMode mode
        = unitDialogMode(m_network, groupNumber(), static_cast<uint16_t>(m_ui->unitNumber->value()));
    setWindowTitle(fromLatin1(mode.title));
    m_ui->apply->setText(fromLatin1(mode.button));
    m_ui->unitName->setText(fromLatin1(mode.value.name));
    m_ui->notes->setPlainText(fromLatin1(mode.value.notes));
    showFamily(fromLatin1(mode.value.family), fromLatin1(mode.value.model));
}

void UnitDialog::showFamily(const QString& family, const QString& model)
{
    // A family that is not in the list gives -1, which leaves no family selected, but its name is
    // still passed to unitModels.
    m_ui->family->setCurrentIndex(m_ui->family->findText(family));
    // The model box is blocked while it is refilled, so showModel runs once at the end rather than
    // once per item added.
    const QSignalBlocker block(m_ui->model);
    m_ui->model->clear();
    for (const std::string& name : unitModels(toLatin1(family)))
        m_ui->model->addItem(fromLatin1(name));
    // An empty model picks the first item; a model that is not found gives -1, so no item is
    // selected and showModel looks up an empty model name.
    m_ui->model->setCurrentIndex(model.isEmpty() ? 0 : m_ui->model->findText(model));
    showModel();
}

void UnitDialog::showModel()
{
    const UnitModelInfo info
        = unitModelInfo(toLatin1(m_ui->family->currentText()), toLatin1(m_ui->model->currentText()));
    // Each value's accessible name pairs it with the caption read from its label widget.
    showValue(*m_ui->description, m_ui->descriptionLabel->text(), fromLatin1(info.description));
    showValue(*m_ui->characters, m_ui->charactersLabel->text(), fromLatin1(info.characters));
    // For an unknown model the size is empty, and showValue then names the field by its caption
    // alone.
    showValue(*m_ui->displaySize, m_ui->sizeLabel->text(),
        info.known ? tr("%1 line(s) of %2 characters").arg(info.lines).arg(info.charsPerLine) : QString());
}

void UnitDialog::onAddGroup()
{
    // The group dialog opens on the current group. After acceptance both boxes are refilled and
    // reselect the group that was current before, so a new group appears in both lists.
    GroupDialog dialog(m_network, m_prompt, groupNumber(), this);
    if (dialog.exec() == QDialog::Accepted)
        fillGroups(groupNumber());
}

void UnitDialog::onApply()
{
    const UnitDialogValue value {groupNumber(), m_ui->unitNumber->value(), toLatin1(m_ui->unitName->text()),
        toLatin1(m_ui->notes->toPlainText()), toLatin1(m_ui->family->currentText()),
        toLatin1(m_ui->model->currentText())};
    // When the rule does not ask to close, the dialog stays open with the fields as typed.
    if (applyUnitDialog(m_network, value, m_prompt).close)
        accept();
}
