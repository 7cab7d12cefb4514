#include "app/TimeDateDialog.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "ui_TimeDateDialog.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTitleBarRoom = 200; // the window's icon and its three buttons, with margins

} // namespace

TimeDateDialog::TimeDateDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, bool master,
    std::optional<qvr::PanelClockReading> read, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
    , m_master(master)
    , m_ui(std::make_unique<Ui::TimeDateDialog>())
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kPanelCommands);
    // A window manager cuts a title wider than the window ("Time and D..."): the window is at
    // least as wide as its title and the title bar's buttons.
    setMinimumWidth(std::max(minimumWidth(), fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarRoom));
    // A slave's clock cannot be read: its window has the note instead of the master's clock.
    if (master) {
        delete m_ui->slaveNote;
        if (read)
            showReading(*read);
    } else {
        delete m_ui->masterClock;
    }
    // The panel counts years from 2000 in one byte.
    m_ui->date->setDateRange(QDate(2000, 1, 1), QDate(2255, 12, 31));
    m_ui->progressSlot->addWidget(&progressArea());
    // The form holds the button; the box places it by its role.
    m_ui->buttons->addButton(m_ui->setTimeAndDate, QDialogButtonBox::ActionRole);
    // Enter closes the window: what goes to the panel goes there by a click.
    m_ui->buttons->button(QDialogButtonBox::Close)->setDefault(true);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &TimeDateDialog::reject);
    connect(m_ui->setTimeAndDate, &QPushButton::clicked, this, &TimeDateDialog::setClock);
    addControl(m_ui->setTimeAndDate);
    addControl(m_ui->target);

    const QDateTime now = m_now();
    m_settingTime = true;
    m_ui->time->setTime(now.time());
    m_ui->date->setDate(now.date());
    m_settingTime = false;
    connect(m_ui->time, &QTimeEdit::timeChanged, this, [this] {
        if (!m_settingTime)
            m_userChangedTime = true;
    });
    auto* follow = new QTimer(this);
    connect(follow, &QTimer::timeout, this, &TimeDateDialog::followClock);
    follow->start(1000);
}

TimeDateDialog::~TimeDateDialog() = default;

QTimeEdit& TimeDateDialog::timeField()
{
    return *m_ui->time;
}

QDateEdit& TimeDateDialog::dateField()
{
    return *m_ui->date;
}

QCheckBox& TimeDateDialog::hours24Option()
{
    return *m_ui->hours24;
}

QPushButton& TimeDateDialog::setButton()
{
    return *m_ui->setTimeAndDate;
}

QString TimeDateDialog::shownTime() const
{
    return m_master ? m_ui->masterTime->text() : QString();
}

QString TimeDateDialog::shownDate() const
{
    return m_master ? m_ui->masterDate->text() : QString();
}

void TimeDateDialog::showReading(const qvr::PanelClockReading& reading)
{
    QString time = QString::fromStdString(reading.timeText());
    if (!reading.hours24)
        time += reading.pm() ? QStringLiteral(" PM") : QStringLiteral(" AM");
    m_ui->masterTime->setText(time);
    m_ui->masterDate->setText(QString::fromStdString(reading.dateText()));
}

void TimeDateDialog::followClock()
{
    if (m_userChangedTime || running())
        return;
    m_settingTime = true;
    m_ui->time->setTime(m_now().time());
    m_settingTime = false;
}

void TimeDateDialog::setClock()
{
    const QDate date = m_ui->date->date();
    const QTime time = m_ui->time->time();
    const qvr::ClockTime wanted {
        date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    const auto clock = qvr::clockForTime(wanted, m_ui->hours24->isChecked());
    if (!clock)
        return; // the fields' ranges keep this from happening
    runGuarded(
        [&] {
            const auto result = commands().setClock(*clock, m_master);
            if (result.ok() && m_master && result.value)
                showReading(*result.value);
            return result.ok();
        },
        tr("Time and date set."));
}
