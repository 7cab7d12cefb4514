#include "app/TimeDateDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

TimeDateDialog::TimeDateDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, bool master,
    std::optional<qvr::PanelClockReading> read, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
    , m_master(master)
    , m_time(new QTimeEdit)
    , m_date(new QDateEdit)
    , m_hours24(new QCheckBox(tr("Send Time in &24 Hours Mode")))
    , m_set(new QPushButton(tr("&Set Time and Date")))
{
    setWindowTitle(tr("Time and Date"));
    auto* layout = new QVBoxLayout(this);
    if (master) {
        auto* current = new QGroupBox(tr("Time and Date on Master"));
        auto* form = new QFormLayout(current);
        m_shownTime = new QLabel;
        m_shownDate = new QLabel;
        m_shownTime->setObjectName(QStringLiteral("masterTime"));
        m_shownDate->setObjectName(QStringLiteral("masterDate"));
        form->addRow(tr("Time:"), m_shownTime);
        form->addRow(tr("Date:"), m_shownDate);
        layout->addWidget(current);
        if (read)
            showReading(*read);
    } else {
        auto* note
            = new QLabel(tr("(If you are communicating to the slave, please ensure that you have chosen "
                            "up appropriate group and unit number)"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* target = new QGroupBox(tr("Set Time and Date to"));
    auto* form = new QFormLayout(target);
    m_time->setObjectName(QStringLiteral("time"));
    m_date->setObjectName(QStringLiteral("date"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_date->setCalendarPopup(true);
    // The panel counts years from 2000 in one byte.
    m_date->setDateRange(QDate(2000, 1, 1), QDate(2255, 12, 31));
    m_hours24->setChecked(true);
    m_hours24->setObjectName(QStringLiteral("hours24"));
    form->addRow(tr("&Time:"), m_time);
    form->addRow(tr("&Date:"), m_date);
    form->addRow(m_hours24);
    layout->addWidget(target);
    layout->addWidget(&progressArea());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_set->setObjectName(QStringLiteral("setTimeAndDate"));
    buttons->addButton(m_set, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &TimeDateDialog::reject);
    connect(m_set, &QPushButton::clicked, this, &TimeDateDialog::setClock);
    layout->addWidget(buttons);
    addControl(m_set);
    addControl(target);

    const QDateTime now = m_now();
    m_settingTime = true;
    m_time->setTime(now.time());
    m_date->setDate(now.date());
    m_settingTime = false;
    connect(m_time, &QTimeEdit::timeChanged, this, [this] {
        if (!m_settingTime)
            m_userChangedTime = true;
    });
    auto* follow = new QTimer(this);
    connect(follow, &QTimer::timeout, this, &TimeDateDialog::followClock);
    follow->start(1000);
}

TimeDateDialog::~TimeDateDialog() = default;

QString TimeDateDialog::shownTime() const
{
    return m_shownTime ? m_shownTime->text() : QString();
}

QString TimeDateDialog::shownDate() const
{
    return m_shownDate ? m_shownDate->text() : QString();
}

void TimeDateDialog::showReading(const qvr::PanelClockReading& reading)
{
    QString time = QString::fromStdString(reading.timeText());
    if (!reading.hours24)
        time += reading.pm() ? QStringLiteral(" PM") : QStringLiteral(" AM");
    m_shownTime->setText(time);
    m_shownDate->setText(QString::fromStdString(reading.dateText()));
}

void TimeDateDialog::followClock()
{
    if (m_userChangedTime || running())
        return;
    m_settingTime = true;
    m_time->setTime(m_now().time());
    m_settingTime = false;
}

void TimeDateDialog::setClock()
{
    const QDate date = m_date->date();
    const QTime time = m_time->time();
    const qvr::ClockTime wanted {
        date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    const auto clock = qvr::clockForTime(wanted, m_hours24->isChecked());
    if (!clock)
        return; // the fields' ranges keep this from happening
    runGuarded([&] {
        const auto result = commands().setClock(*clock, m_master);
        if (result.ok() && m_master && result.value)
            showReading(*result.value);
        return result.ok();
    });
}
