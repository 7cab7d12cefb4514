#pragma once
// "Time and Date": the clock of the master (as read before the window opened, refreshed after
// each set) or of a slave (addressed by the group and unit of the communication settings), and
// "Set Time and Date" with the time that follows the PC clock until the user changes it.
// [UI thread]
#include "app/PanelCommandDialog.h"

#include <QDateTime>

#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTimeEdit;

namespace Ui {
class TimeDateDialog;
}

class TimeDateDialog final : public PanelCommandDialog {
    Q_OBJECT
public:
    // `read` is the master's clock as read before (nullopt for a slave).
    TimeDateDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, bool master,
        std::optional<qvr::PanelClockReading> read, QWidget* parent = nullptr);
    ~TimeDateDialog() override;

    QTimeEdit& timeField();
    QDateEdit& dateField();
    QCheckBox& hours24Option();
    QPushButton& setButton();
    // The master's clock as shown ("HH:MM:SS", "MM/DD/YY").
    QString shownTime() const;
    QString shownDate() const;

    // The PC time the time field follows (tests fix it).
    void setClockSource(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    void showReading(const qvr::PanelClockReading& reading);
    void followClock();
    void setClock();

    bool m_master;
    std::unique_ptr<Ui::TimeDateDialog> m_ui;
    bool m_userChangedTime = false;
    bool m_settingTime = false;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};
