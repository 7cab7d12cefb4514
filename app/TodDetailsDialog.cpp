/*
 * Shows one time-of-day entry in its fields and hands the fields back to the core. prepare() asks
 * openTodDetails for the state of the selected entry or a new one, and show() copies that state
 * into the number, month, day and time controls. onApply() reads the controls back through
 * fields() and passes them to applyTodDetails. m_state keeps the last state shown, so the title
 * and the apply step both work from it, and the number field's handler keeps the message text and
 * the title in step with the number typed.
 */
#include "app/TodDetailsDialog.h"

#include "app/Latin1Text.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "project/TodTexts.h"
#include "ui_TodDetailsDialog.h"

#include <QTime>

using namespace qvr;

namespace {

// Only hour and minute are taken, since the day and month of the stamp go to their own combo
// boxes.
QTime timeOf(const TodStamp& stamp)
{
    // Hour 24 and minute 60 are stored values the time control cannot show: shown as 0.
    return QTime(stamp.hour % 24, stamp.minute % 60);
}

} // namespace

TodDetailsDialog::TodDetailsDialog(
    CTodMessageList& list, IUserPrompt& prompt, std::function<QString(uint16_t)> messageText, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TodDetailsDialog>())
    , m_list(list)
    , m_prompt(prompt)
    , m_messageText(std::move(messageText))
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kTimeOfDay);
    m_ui->range->setText(fromLatin1(todRangeLabel()));
    m_ui->note1->setText(QString::fromLatin1(todtext::kNoteDisabling));
    m_ui->note2->setText(QString::fromLatin1(todtext::kNoteEveryDay));
    // Each item's index equals its value, starting at 0, so setCurrentIndex with a stored month
    // and currentIndex() when reading back need no conversion.
    for (int month = 0; month <= kTodMaxMonth; ++month) {
        m_ui->startMonth->addItem(QString::number(month));
        m_ui->endMonth->addItem(QString::number(month));
    }
    for (int day = 0; day <= kTodMaxDay; ++day) {
        m_ui->startDay->addItem(QString::number(day));
        m_ui->endDay->addItem(QString::number(day));
    }
    // This runs on every change of the number, including the setValue in show(), so the text and
    // title follow typing before any apply; with no text function the text field is emptied.
    connect(m_ui->number, &QSpinBox::valueChanged, this, [this](int number) {
        m_ui->messageText->setText(m_messageText ? m_messageText(static_cast<uint16_t>(number)) : QString());
        showTitle();
    });
    connect(m_ui->apply, &QPushButton::clicked, this, &TodDetailsDialog::onApply);
}

TodDetailsDialog::~TodDetailsDialog() = default;

bool TodDetailsDialog::prepare(const std::vector<size_t>& selected)
{
    // The state is shown even when it is closed, and show() then closes the window.
    const TodDetailsState state = openTodDetails(m_list, selected, localTodStampNow(), m_prompt);
    show(state);
    return state.open;
}

void TodDetailsDialog::show(const TodDetailsState& state)
{
    m_state = state;
    if (!state.open) {
        close();
        return;
    }
    // The number arrives as text; text that does not parse gives 0 from toInt(), which setValue
    // clamps to the spin box's range.
    m_ui->number->setValue(QString::fromStdString(state.fields.numberText).toInt());
    // This is called explicitly because setValue emits valueChanged only when the value differs,
    // and the new state's title must show even when the number is the same.
    showTitle();
    m_ui->apply->setText(fromLatin1(state.button));
    m_ui->messageText->setText(
        m_messageText ? m_messageText(static_cast<uint16_t>(m_ui->number->value())) : QString());
    m_ui->startMonth->setCurrentIndex(state.fields.start.month);
    m_ui->startDay->setCurrentIndex(state.fields.start.day);
    m_ui->startTime->setTime(timeOf(state.fields.start));
    m_ui->endMonth->setCurrentIndex(state.fields.end.month);
    m_ui->endDay->setCurrentIndex(state.fields.end.day);
    m_ui->endTime->setTime(timeOf(state.fields.end));
    // The base show is named because show(state) hides it; raise() brings a window that is already
    // open to the front when Add/Edit is pressed again.
    QDialog::show();
    raise();
}

void TodDetailsDialog::showTitle()
{
    // "Add New Message #" and the number in the field, as it changes.
    setWindowTitle(fromLatin1(m_state.title) + m_ui->number->cleanText());
}

TodEntryFields TodDetailsDialog::fields() const
{
    TodEntryFields f;
    // cleanText() drops any prefix or suffix of the spin box, so the core gets only the number.
    f.numberText = m_ui->number->cleanText().toStdString();
    // A stored hour 24 or minute 60 that timeOf showed as 0 comes back here as 0.
    f.start = {m_ui->startDay->currentIndex(), m_ui->startMonth->currentIndex(),
        m_ui->startTime->time().hour(), m_ui->startTime->time().minute()};
    f.end = {m_ui->endDay->currentIndex(), m_ui->endMonth->currentIndex(), m_ui->endTime->time().hour(),
        m_ui->endTime->time().minute()};
    return f;
}

void TodDetailsDialog::onApply()
{
    const TodApplyResult result = applyTodDetails(m_list, m_state, fields(), localTodStampNow(), m_prompt);
    // On rejection the user's values stay, and the number is selected so that typing replaces it.
    if (!result.accepted) {
        m_ui->number->setFocus();
        m_ui->number->selectAll();
        return;
    }
    // The owner redraws from the changed list, then result.next takes the fields' place; a closed
    // next state closes the window.
    emit listChanged();
    show(result.next);
}
