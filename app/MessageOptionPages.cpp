/*
 * Edits one message's attributes on three tabbed pages. bind points the pages at a record and fill
 * copies its values into the widgets; each connected widget then writes straight back into that
 * record as the user changes it. setContext has to come first, because fill reads the network and
 * the handlers use the list, checker and prompt through the pointers it stores. m_filling and
 * signal blockers keep programmatic widget updates from being taken for user edits. After each
 * edit, changed() re-enables controls for the master model and emits optionsChanged, and leaving
 * page one or three runs that page's rules, returning to the page with the refused field focused
 * when they fail.
 */
#include "app/MessageOptionPages.h"

#include "app/GroupDialog.h"
#include "app/Latin1Text.h"
#include "app/UnitDialog.h"
#include "message/MessageDetailsTexts.h"
#include "message/TextNames.h"
#include "ui_MessageOptionPages.h"

#include <QIntValidator>
#include <QSignalBlocker>

using namespace qvr;

namespace {

// Tab indexes of the two pages that have rules; validatePage passes any other page without
// checking.
constexpr int kPageOne = 0;
constexpr int kPageThree = 2;

void setFlag(QAbstractButton* box, bool on)
{
    // Blocking the box's signals keeps a programmatic set away from the write-back handlers,
    // including sets made outside fill, such as putting a box back after a refused question.
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void setSpin(QSpinBox* spin, int value)
{
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
}

void selectData(QComboBox* combo, int value)
{
    const QSignalBlocker quiet(combo);
    // findData gives -1 for a value that is not listed, which leaves the combo with no selection.
    combo->setCurrentIndex(combo->findData(value));
}

} // namespace

MessageOptionPages::MessageOptionPages(QWidget* parent)
    : QTabWidget(parent)
    , m_ui(std::make_unique<Ui::MessageOptionPages>())
{
    m_ui->setupUi(this);
    m_ui->datasetNote->setText(QString::fromLatin1(detailstext::kDatasetKeysNote));
    // Both frame-row combos list every row from the attribute's minimum to its maximum, with the
    // row itself as item data, which selectData and the write-back read.
    for (int row = CMessageAttributes::kMinFrameRow; row <= CMessageAttributes::kMaxFrameRow; ++row) {
        m_ui->upperRow->addItem(QString::number(row), row);
        m_ui->lowerRow->addItem(QString::number(row), row);
    }
    for (int command = 0; command < kDataLogCommandCount; ++command)
        m_ui->functionalCommand->addItem(QString::fromLatin1(dataLogCommandName(command).data()), command);
    // The validator is parented to the combo, so it is deleted along with it. It only limits
    // typing to 0..kMaxNumber; addChainEntry decides whether a number may be chained.
    m_ui->chainNumber->setValidator(new QIntValidator(0, CMessage::kMaxNumber, m_ui->chainNumber));
    connectPageOne();
    connectPageTwo();
    connectPageThree();
    // Page changes are intercepted so that the page being left can be validated.
    connect(this, &QTabWidget::currentChanged, this, &MessageOptionPages::onCurrentPageChanging);
}

MessageOptionPages::~MessageOptionPages() = default;

void MessageOptionPages::setContext(ENUM_UNITTYPE_MAIN masterMainType, CNetwork& network,
    const CMessageList* messages, MessageChecker& checker, IUserPrompt& prompt)
{
    // Only the pointers are kept, so these objects must outlive the pages; no widget is refilled
    // here.
    m_master = masterMainType;
    m_network = &network;
    m_messages = messages;
    m_checker = &checker;
    m_prompt = &prompt;
}

void MessageOptionPages::setDefaultsMode(bool on)
{
    m_defaultsMode = on;
    // The controls are hidden rather than disabled, so updateAvailability, which only enables and
    // disables, cannot bring them back in defaults mode.
    for (QWidget* w : std::initializer_list<QWidget*> {m_ui->chainList, m_ui->chainNumberLabel,
             m_ui->chainNumber, m_ui->addChain, m_ui->deleteChain, m_ui->sendToMaster, m_ui->sendToSlave,
             m_ui->functionalLabel, m_ui->functionalCommand})
        w->setVisible(!on);
}

void MessageOptionPages::connectFlag(QAbstractButton* box, void (CMessageAttributes::*set)(bool))
{
    connect(box, &QAbstractButton::toggled, this, [this, set](bool on) {
        // With no record bound there is nothing to write, and during fill the widgets only echo
        // the record's own values, so both cases return early.
        if (m_record == nullptr || m_filling)
            return;
        (attributes().*set)(on);
        changed();
    });
}

void MessageOptionPages::connectPageOne()
{
    connectFlag(m_ui->clearDisplay, &CMessageAttributes::SetClearDisplay);
    connectFlag(m_ui->centerMessage, &CMessageAttributes::SetCenter);
    connectFlag(m_ui->blinkMessage, &CMessageAttributes::SetBlink);
    connectFlag(m_ui->enableScrolling, &CMessageAttributes::SetScrollingEnabled);
    connectFlag(m_ui->scrollsLeft, &CMessageAttributes::SetScrollLeft);
    connectFlag(m_ui->repeatMessage, &CMessageAttributes::SetRepeatScrolling);
    connectFlag(m_ui->chainRepeat, &CMessageAttributes::SetChainRepeat);
    // Besides storing the flag, the chain box emits chainedChanged so that other windows can
    // follow the switch.
    connect(m_ui->chainMessage, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_record == nullptr || m_filling)
            return;
        attributes().SetChained(on);
        changed();
        emit chainedChanged(on);
    });
    // The fields are stored as typed; their ranges are the rules' business when the page is
    // left or the message confirmed.
    const std::pair<QSpinBox*, void (CMessageAttributes::*)(uint16_t)> fields[] = {
        {m_ui->topLine, &CMessageAttributes::SetTopLine},
        {m_ui->bottomLine, &CMessageAttributes::SetBottomLine},
        {m_ui->scrollLine, &CMessageAttributes::SetScrollLine},
        {m_ui->scrollRate, &CMessageAttributes::SetScrollRate},
    };
    for (const auto& [spin, set] : fields)
        connect(spin, &QSpinBox::valueChanged, this, [this, set](int value) {
            if (m_record == nullptr || m_filling)
                return;
            (attributes().*set)(static_cast<uint16_t>(value));
            changed();
        });
    connect(m_ui->addChain, &QPushButton::clicked, this, [this] {
        // Focus returns to the number field only after a successful add, ready for the next
        // number; a refusal has already been shown as an error.
        if (addChainNumber(m_ui->chainNumber->currentText()))
            m_ui->chainNumber->setFocus();
    });
    connect(m_ui->deleteChain, &QPushButton::clicked, this, [this] {
        const int row = m_ui->chainList->currentRow();
        // With no row current there is nothing to delete.
        if (m_record == nullptr || row < 0)
            return;
        std::vector<uint16_t> chain = m_record->GetChainList();
        // A row beyond the record's chain is ignored rather than erased.
        if (row >= static_cast<int>(chain.size()))
            return;
        chain.erase(chain.begin() + row);
        m_record->SetChainList(std::move(chain));
        fillChainList();
        // The selection stays at the same position or moves to the new last row. For example,
        // deleting row 2 of 3 selects row min(2, 1) = 1, and deleting the only row gives -1, which
        // selects nothing.
        m_ui->chainList->setCurrentRow(std::min(row, m_ui->chainList->count() - 1));
        changed();
    });
}

void MessageOptionPages::connectPageTwo()
{
    connectFlag(m_ui->logMessage, &CMessageAttributes::SetLogMessage);
    connectFlag(m_ui->energizeAlarmRelay, &CMessageAttributes::SetEnergizeAlarmRelay);
    connectFlag(m_ui->sendToPrinter, &CMessageAttributes::SetSendToPrinter);
    connectFlag(m_ui->printOneLine, &CMessageAttributes::SetPrintOnOneLine);
    connectFlag(m_ui->printCrLf, &CMessageAttributes::SetPrintCrLf);
    QCheckBox* const keys[] = {m_ui->datasetKey1, m_ui->datasetKey2, m_ui->datasetKey3, m_ui->datasetKey4};
    for (int dataset = 1; dataset <= CMessageAttributes::kDatasetCount; ++dataset)
        connect(keys[dataset - 1], &QAbstractButton::toggled, this, [this, dataset](bool on) {
            if (m_record == nullptr || m_filling)
                return;
            // A checked box means the key is disabled.
            attributes().SetDatasetKeyDisabled(dataset, on);
            changed();
        });
}

void MessageOptionPages::connectPageThree()
{
    connect(m_ui->displayOnMaster, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_record == nullptr || m_filling)
            return;
        // The box shows display on master while the record stores suppression, hence the negation.
        attributes().SetSuppressOnMaster(!on);
        changed();
    });
    connect(m_ui->displayOnSlaves, &QAbstractButton::toggled, this,
        &MessageOptionPages::onDisplayOnSlavesToggled);
    connectFlag(m_ui->frameInfo, &CMessageAttributes::SetFrameRowsEnabled);
    // A new group first refills the unit list with signals blocked, then stores group and unit
    // together, so the record never pairs the new group with the old group's unit.
    connect(m_ui->targetGroup, &QComboBox::currentIndexChanged, this, [this] {
        if (m_record == nullptr || m_filling)
            return;
        fillUnits();
        onTargetChosen();
    });
    connect(m_ui->targetUnit, &QComboBox::currentIndexChanged, this, &MessageOptionPages::onTargetChosen);
    const std::pair<QComboBox*, bool (CMessageAttributes::*)(uint32_t)> rows[]
        = {{m_ui->upperRow, &CMessageAttributes::SetUpperRow},
            {m_ui->lowerRow, &CMessageAttributes::SetLowerRow}};
    for (const auto& [combo, set] : rows)
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, set] {
            if (m_record == nullptr || m_filling)
                return;
            (attributes().*set)(combo->currentData().toUInt());
            changed();
        });
    connect(m_ui->functionalCommand, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 comes from a combo with nothing selected and is not stored.
        if (m_record == nullptr || m_filling || index < 0)
            return;
        m_record->SetDataLogCommand(static_cast<uint32_t>(index));
        changed();
    });
    connect(m_ui->addGroup, &QPushButton::clicked, this, &MessageOptionPages::onAddGroup);
    connect(m_ui->addUnit, &QPushButton::clicked, this, &MessageOptionPages::onAddUnit);
    // The pages only request a send; they do not send anything themselves.
    connect(m_ui->sendToMaster, &QPushButton::clicked, this, [this] { emit sendRequested(true); });
    connect(m_ui->sendToSlave, &QPushButton::clicked, this, [this] { emit sendRequested(false); });
}

void MessageOptionPages::bind(CMessage& record, std::optional<uint16_t> editing)
{
    // The record is kept by pointer, and the widgets write into it until the next bind.
    m_record = &record;
    m_editing = editing;
    fill();
}

void MessageOptionPages::fill()
{
    // m_filling stays raised until every widget holds the record's value. updateAvailability runs
    // only afterwards, so the enabled states reflect the complete fill.
    m_filling = true;
    const CMessageAttributes& a = m_record->GetAttributes();
    setFlag(m_ui->clearDisplay, a.GetClearDisplay());
    setFlag(m_ui->centerMessage, a.GetCenter());
    setFlag(m_ui->blinkMessage, a.GetBlink());
    setFlag(m_ui->enableScrolling, a.GetScrollingEnabled());
    setFlag(m_ui->scrollsLeft, a.GetScrollLeft());
    // The two direction buttons are set as opposites; only scrollsLeft writes back.
    setFlag(m_ui->scrollsUpwards, !a.GetScrollLeft());
    setFlag(m_ui->repeatMessage, a.GetRepeatScrolling());
    setSpin(m_ui->topLine, a.GetTopLine());
    setSpin(m_ui->bottomLine, a.GetBottomLine());
    setSpin(m_ui->scrollLine, a.GetScrollLine());
    setSpin(m_ui->scrollRate, a.GetScrollRate());
    setFlag(m_ui->chainMessage, a.GetChained());
    setFlag(m_ui->chainRepeat, a.GetChainRepeat());
    // The model-dependent options are shown as this master reads them.
    CMessageAttributes& coerced = attributes();
    setFlag(m_ui->logMessage, coerced.GetLogMessage(m_master));
    setFlag(m_ui->energizeAlarmRelay, coerced.GetEnergizeAlarmRelay(m_master));
    setFlag(m_ui->sendToPrinter, a.GetSendToPrinter());
    setFlag(m_ui->printOneLine, a.GetPrintOnOneLine());
    setFlag(m_ui->printCrLf, a.GetPrintCrLf());
    QCheckBox* const keys[] = {m_ui->datasetKey1, m_ui->datasetKey2, m_ui->datasetKey3, m_ui->datasetKey4};
    for (int dataset = 1; dataset <= CMessageAttributes::kDatasetCount; ++dataset)
        setFlag(keys[dataset - 1], coerced.GetDatasetKeyDisabled(dataset, m_master));
    setFlag(m_ui->displayOnMaster, coerced.GetDisplayOnMaster(m_master));
    setFlag(m_ui->displayOnSlaves, coerced.GetDisplayOnSlaves(m_master));
    setFlag(m_ui->frameInfo, coerced.GetFrameRowsEnabled(m_master));
    selectData(m_ui->upperRow, a.GetUpperRow());
    selectData(m_ui->lowerRow, a.GetLowerRow());
    selectData(m_ui->functionalCommand, m_record->GetDataLogCommand());
    fillGroups();
    fillUnits();
    fillChainCandidates();
    fillChainList();
    m_filling = false;
    updateAvailability();
}

void MessageOptionPages::fillChainCandidates()
{
    const QSignalBlocker quiet(m_ui->chainNumber);
    // The candidates come from the list and the number being edited (nullopt for a new message).
    // Afterwards no item is current and the edit text is empty, so Add starts from what the user
    // types or picks.
    m_ui->chainNumber->clear();
    if (m_messages != nullptr)
        for (uint16_t number : chainCandidates(*m_messages, m_editing))
            m_ui->chainNumber->addItem(QString::number(number));
    m_ui->chainNumber->setCurrentIndex(-1);
    m_ui->chainNumber->clearEditText();
}

void MessageOptionPages::fillChainList()
{
    m_ui->chainList->clear();
    for (uint16_t number : m_record->GetChainList())
        m_ui->chainList->addItem(QString::number(number));
}

void MessageOptionPages::fillGroups()
{
    const QSignalBlocker quiet(m_ui->targetGroup);
    m_ui->targetGroup->clear();
    const uint16_t target = m_record->GetAttributes().GetTargetGroup();
    bool found = false;
    for (const CGroup& group : m_network->GetGroups()) {
        const QString name = fromLatin1(group.GetGroupName());
        // An unnamed group shows as "Group N"; the item data is the group number, which selection
        // and write-back use.
        m_ui->targetGroup->addItem(
            name.isEmpty() ? tr("Group %1").arg(group.GetGroupNumber()) : name, int {group.GetGroupNumber()});
        found = found || group.GetGroupNumber() == target;
    }
    // A group the network no longer holds is still the message's: show it rather than
    // silently pointing the message elsewhere.
    if (!found)
        m_ui->targetGroup->addItem(tr("Group %1 (not in the network)").arg(target), int {target});
    // This lookup always finds an item, because the target was added either from the network or as
    // the extra entry.
    m_ui->targetGroup->setCurrentIndex(m_ui->targetGroup->findData(int {target}));
}

void MessageOptionPages::fillUnits()
{
    const QSignalBlocker quiet(m_ui->targetUnit);
    m_ui->targetUnit->clear();
    // Units are listed for the group shown in the group combo, which differs from the record's
    // group while the user is choosing another.
    const int group = m_ui->targetGroup->currentData().toInt();
    const CMessageAttributes& a = m_record->GetAttributes();
    const uint16_t target = a.GetTargetUnit();
    bool found = false;
    if (const CGroup* g = m_network->FindGroup(static_cast<uint16_t>(group)))
        for (const CUnit& unit : g->GetUnits()) {
            m_ui->targetUnit->addItem(
                fromLatin1(unit.GetDisplayName(UnitNameForm::NameWithNumber)), int {unit.GetUnitNumber()});
            found = found || unit.GetUnitNumber() == target;
        }
    // The missing-unit entry is added only for the record's own group; any other group simply
    // lists its units.
    if (group == a.GetTargetGroup() && !found)
        m_ui->targetUnit->addItem(tr("Unit %1 (not in the network)").arg(target), int {target});
    const int index = m_ui->targetUnit->findData(int {target});
    // The combo shows the record's unit when the record's group is shown, and the first unit
    // otherwise. An empty combo has no item 0 and stays at -1, which onTargetChosen stores as unit
    // 0.
    m_ui->targetUnit->setCurrentIndex(group == a.GetTargetGroup() && index >= 0 ? index : 0);
}

void MessageOptionPages::onTargetChosen()
{
    // A current index below 0 means the group list is empty, so nothing is stored.
    if (m_record == nullptr || m_filling || m_ui->targetGroup->currentIndex() < 0)
        return;
    attributes().SetTargetGroup(m_ui->targetGroup->currentData().toUInt());
    // A group without units is addressed as a whole (unit 0), never with a unit of another group.
    attributes().SetTargetUnit(
        m_ui->targetUnit->currentIndex() >= 0 ? m_ui->targetUnit->currentData().toUInt() : 0u);
    changed();
}

void MessageOptionPages::onDisplayOnSlavesToggled(bool on)
{
    if (m_record == nullptr || m_filling)
        return;
    // Turning slave display off in the message dialog asks first; on No the box is put back
    // without signals and the record is left unchanged.
    if (!on && !m_defaultsMode) {
        if (!m_prompt->AskYesNo(detailstext::kSlaveQuestion)) {
            setFlag(m_ui->displayOnSlaves, true);
            return;
        }
        attributes().SetDisplayOnSlaves(false);
        // The frame rows are slave information too.
        attributes().SetFrameRowsEnabled(false);
        setFlag(m_ui->frameInfo, false);
        emit slaveDetailsDropped();
        changed();
        return;
    }
    attributes().SetDisplayOnSlaves(on);
    // Turning it on also stores the group and unit now shown in the target combos.
    if (on)
        onTargetChosen();
    changed();
}

void MessageOptionPages::onAddGroup()
{
    // Every number taken: the dialog opens on group 0 to edit it.
    const uint16_t free = m_network->FreeGroupNumber().value_or(0);
    GroupDialog dialog(*m_network, *m_prompt, free, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new group becomes the target only if the dialog actually created it under that number.
    if (m_network->FindGroup(free) != nullptr)
        attributes().SetTargetGroup(free);
    // The combos are refilled under m_filling, and then onTargetChosen stores whatever they show,
    // once.
    m_filling = true;
    fillGroups();
    fillUnits();
    m_filling = false;
    onTargetChosen();
}

void MessageOptionPages::onAddUnit()
{
    const auto group = static_cast<uint16_t>(m_ui->targetGroup->currentData().toUInt());
    // The unit is added to the group now shown; as with groups, a missing free number falls back
    // to 0.
    UnitDialog dialog(*m_network, *m_prompt, group, m_network->FreeUnitNumber(group).value_or(0), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_filling = true;
    fillGroups();
    fillUnits();
    m_filling = false;
    onTargetChosen();
}

bool MessageOptionPages::addChainNumber(const QString& text)
{
    if (m_record == nullptr || m_messages == nullptr)
        return false;
    // A refusal text comes back instead of a change; it is shown as an error and the list widget
    // is not refilled.
    if (auto refusal = addChainEntry(*m_record, toLatin1(text), *m_messages, *m_checker)) {
        m_prompt->Error(*refusal);
        return false;
    }
    fillChainList();
    // The new last row, the number just added, becomes current.
    m_ui->chainList->setCurrentRow(m_ui->chainList->count() - 1);
    changed();
    return true;
}

void MessageOptionPages::updateAvailability()
{
    if (m_record == nullptr)
        return;
    // Availability is derived afresh from the attributes and the master model; disabling a control
    // does not change its value in the record.
    const MessageOptionAvailability on = messageOptionAvailability(m_record->GetAttributes(), m_master);
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_ui->chainRepeat, m_ui->chainList, m_ui->chainNumberLabel, m_ui->chainNumber, m_ui->addChain})
        w->setEnabled(on.chainControls);
    // Delete also needs at least one entry in the chain.
    m_ui->deleteChain->setEnabled(on.chainControls && m_ui->chainList->count() > 0);
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_ui->enableScrolling, m_ui->clearDisplay, m_ui->centerMessage, m_ui->blinkMessage})
        w->setEnabled(on.displayOptions);
    for (QWidget* w : std::initializer_list<QWidget*> {m_ui->scrollsLeft, m_ui->scrollsUpwards,
             m_ui->repeatMessage, m_ui->scrollRate, m_ui->scrollRateLabel})
        w->setEnabled(on.scrollOptions);
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_ui->topLine, m_ui->topLineLabel, m_ui->bottomLine, m_ui->bottomLineLabel})
        w->setEnabled(on.upwardLines);
    m_ui->scrollLine->setEnabled(on.scrollLine);
    m_ui->scrollLineLabel->setEnabled(on.scrollLine);
    m_ui->energizeAlarmRelay->setEnabled(on.alarmRelay);
    m_ui->logMessage->setEnabled(on.logMessage);
    m_ui->datasetGroup->setEnabled(on.datasetKeys);
    m_ui->displayOnMaster->setEnabled(on.displayOnMaster);
    m_ui->displayOnSlaves->setEnabled(on.displayOnSlaves);
    m_ui->functionalCommand->setEnabled(on.functionalCommands);
    m_ui->functionalLabel->setEnabled(on.functionalCommands);
    m_ui->slaveGroup->setEnabled(on.slaveTarget);
    m_ui->sendToSlave->setEnabled(on.slaveTarget);
    m_ui->frameGroup->setEnabled(on.frameInfo);
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_ui->upperRow, m_ui->upperRowLabel, m_ui->lowerRow, m_ui->lowerRowLabel})
        w->setEnabled(on.frameRows);
}

void MessageOptionPages::changed()
{
    // The enabled states are updated first, so listeners to optionsChanged already see them.
    updateAvailability();
    emit optionsChanged();
}

bool MessageOptionPages::validatePage(int page, RuleTexts texts)
{
    if (m_record == nullptr)
        return true;
    const CMessageAttributes& a = m_record->GetAttributes();
    std::optional<DetailsFailure> failure;
    // Only pages one and three have rules; any other index passes.
    if (page == kPageOne)
        failure = validateScrollingPage(a, texts);
    else if (page == kPageThree)
        failure = validateFramePage(a, m_master, texts);
    if (!failure)
        return true;
    showFailure(*failure);
    return false;
}

void MessageOptionPages::showFailure(const DetailsFailure& failure)
{
    // A warning and an error differ only in how they are shown; both refuse the page and move
    // focus to the field.
    if (failure.warning)
        m_prompt->Warn(failure.text);
    else
        m_prompt->Error(failure.text);
    focusField(failure.focus);
}

void MessageOptionPages::focusField(DetailsField field)
{
    QWidget* target = nullptr;
    switch (field) {
    case DetailsField::BottomLine:
        target = m_ui->bottomLine;
        break;
    case DetailsField::TopLine:
        target = m_ui->topLine;
        break;
    case DetailsField::ScrollLine:
        target = m_ui->scrollLine;
        break;
    case DetailsField::ScrollRate:
        target = m_ui->scrollRate;
        break;
    case DetailsField::UpperRow:
        target = m_ui->upperRow;
        break;
    case DetailsField::Number:
    case DetailsField::Text:
        return;
    }
    // Only UpperRow lives on page three; every other field handled here is on page one.
    const int page = field == DetailsField::UpperRow ? kPageThree : kPageOne;
    // The switch happens with signals blocked so onCurrentPageChanging does not validate again,
    // which is why m_page is set by hand to match.
    if (currentIndex() != page) {
        m_page = page;
        const QSignalBlocker quiet(this);
        setCurrentIndex(page);
    }
    target->setFocus();
}

void MessageOptionPages::onCurrentPageChanging(int next)
{
    // currentChanged reports only the new index, so the page being left is taken from m_page
    // before m_page is updated.
    const int left = m_page;
    m_page = next;
    const RuleTexts texts = m_defaultsMode ? RuleTexts::DefaultsDialog : RuleTexts::MessageDialog;
    if (!validatePage(left, texts)) {
        // Stay on the page whose field was refused (showFailure focused it).
        m_page = left;
        // Switching back with signals blocked avoids validating the page the user was heading to.
        const QSignalBlocker quiet(this);
        setCurrentIndex(left);
    }
}
