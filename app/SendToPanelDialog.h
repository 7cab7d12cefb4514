#pragma once
// "Send To Panel": the open project into the master panel, in the Computer Interface or the
// Tape mode, with the five step marks, the status line and the bar. Two options read the panel
// over the same link: a backup of what the panel holds, saved as a project file beside the
// open one before the panel's memory is cleared (without a whole backup nothing is sent), and
// a verification that reads the project back afterwards and names the first difference. The
// window runs the core's transfer flow and only shows it: the backup and the verification as
// step lines under the options, and one summary at the end that names the backup file.
// [UI thread]
#include "app/PanelOperationDialog.h"
#include "document/QVRProApp.h"
#include "panelops/PanelLink.h"
#include "panelops/TransferWithBackup.h"
#include "project/UserPrompt.h"

#include <QDateTime>

#include <memory>

class QCheckBox;
class QLabel;

namespace Ui {
class SendToPanelDialog;
}

class SendToPanelDialog final : public PanelOperationDialog {
    Q_OBJECT
public:
    SendToPanelDialog(const CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt,
        qvr::TransferModeMemory& memory, std::function<void()> communicationSetup, QWidget* parent = nullptr);
    ~SendToPanelDialog() override;

    QCheckBox& backupOption();
    QCheckBox& verifyOption();
    // The project file name of a backup taken at `when` ("backup-YYMMDD-HHMMSS.qvr"), in the
    // open project's folder.
    static QString backupName(const QDateTime& when);
    // The backup file of the last run, empty when none was taken.
    const QString& lastBackup() const { return m_lastBackup; }
    // The step lines of the backup and the verification (hidden until their step happened).
    QLabel& backupLine();
    QLabel& verifyLine();

protected:
    bool runOperation() override;
    void modeChanged() override;

private:
    void showFlowEvent(const qvr::TransferFlowEvent& event);

    const CQVRProApp& m_app;
    qvr::PanelLink& m_link;
    qvr::IUserPrompt& m_prompt;
    qvr::TransferModeMemory& m_memory;
    std::unique_ptr<Ui::SendToPanelDialog> m_ui; // the options under the bar
    QString m_lastBackup;
};
