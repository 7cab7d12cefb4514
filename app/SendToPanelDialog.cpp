/*
 * Builds the send window on top of PanelOperationDialog with five step marks from the core's
 * transfer-step texts, then adds the backup and verify options below and takes the first mode from
 * the mode memory. runOperation hands the mode and both options to TransferWithBackup. Its events
 * mark the steps and fill the two step lines. The backup path is kept even when the run fails, and
 * on success every summary line is shown in one message.
 */
#include "app/SendToPanelDialog.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "panelops/TransferToPanel.h"

#include "ui_SendToPanelDialog.h"

#include <QLabel>

using namespace qvr;

SendToPanelDialog::SendToPanelDialog(const CQVRProApp& app, PanelLink& link, IUserPrompt& prompt,
    TransferModeMemory& memory, std::function<void()> communicationSetup, QWidget* parent)
    : PanelOperationDialog(tr("Send To Panel"),
        {transferStepText(TransferStep::StatusId), transferStepText(TransferStep::SystemAttributes),
            transferStepText(TransferStep::Messages), transferStepText(TransferStep::TimeOfDay),
            transferStepText(TransferStep::WarmBoot)},
        tr("&Start"), std::move(communicationSetup), prompt, parent)
    , m_app(app)
    , m_link(link)
    , m_prompt(outcomePrompt())
    , m_memory(memory)
    , m_ui(std::make_unique<Ui::SendToPanelDialog>())
{
    auto* options = new QWidget;
    m_ui->setupUi(options);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kTransfer);
    addOptions(*options);
    setMode(memory.initialMode(app.GetMasterMainType()));
}

SendToPanelDialog::~SendToPanelDialog() = default;

QCheckBox& SendToPanelDialog::backupOption()
{
    return *m_ui->backup;
}

QCheckBox& SendToPanelDialog::verifyOption()
{
    return *m_ui->verify;
}

QString SendToPanelDialog::backupName(const QDateTime& when)
{
    // Second resolution: two backups started within the same second get the same name.
    return QStringLiteral("backup-") + when.toString(QStringLiteral("yyMMdd-HHmmss"))
        + QStringLiteral(".qvr");
}

void SendToPanelDialog::modeChanged()
{
    // Both options read the panel back over the protocol, which the tape modes do not have.
    const bool protocol
        = mode() == TransferMode::ComputerInterface && m_app.GetMasterMainType() != UNITTYPE_QVRA;
    m_ui->backup->setEnabled(protocol && !running());
    m_ui->verify->setEnabled(protocol && !running());
}

QLabel& SendToPanelDialog::backupLine()
{
    return *m_ui->backupLine;
}

QLabel& SendToPanelDialog::verifyLine()
{
    return *m_ui->verifyLine;
}

bool SendToPanelDialog::runOperation()
{
    clearMarks();
    // Each run starts from a clean state: no backup named, both step lines hidden, and both
    // options locked while it runs.
    m_lastBackup.clear();
    m_ui->backupLine->hide();
    m_ui->verifyLine->hide();
    m_ui->backup->setEnabled(false);
    m_ui->verify->setEnabled(false);
    TransferWithBackupOptions options;
    options.mode = mode();
    // The backup goes into the open project's folder under a name taken from the current time.
    if (m_ui->backup->isChecked())
        options.backup = TransferWithBackupOptions::Backup {
            m_app.GetFolder(), backupName(QDateTime::currentDateTime()).toStdString()};
    options.verify = m_ui->verify->isChecked();
    options.onEvent = [this](const TransferFlowEvent& event) { showFlowEvent(event); };
    const TransferWithBackupResult result
        = TransferWithBackup(m_app, m_link, m_prompt, sink()).run(options, &m_memory);
    // Taken before the ok check, so a backup saved before a later step failed is still reported;
    // the path is empty when none was saved.
    m_lastBackup
        = QString::fromLocal8Bit(result.backupPath.data(), static_cast<qsizetype>(result.backupPath.size()));
    if (!result.ok())
        return false;
    std::string summary;
    // Joins the lines with newlines, with none before the first line.
    for (const std::string& line : result.summary)
        summary += (summary.empty() ? "" : "\n") + line;
    m_prompt.Info(summary);
    return true;
}

void SendToPanelDialog::showFlowEvent(const TransferFlowEvent& event)
{
    const QString line = QString::fromLocal8Bit(event.line.data(), static_cast<qsizetype>(event.line.size()));
    switch (event.kind) {
    case TransferFlowEvent::Kind::TransferStep:
        // The same minus-one mapping as the read window, from the core's step number to the mark's
        // index.
        markStep(static_cast<int>(event.transferStep) - 1);
        break;
    case TransferFlowEvent::Kind::BackupSaved:
        m_ui->backupLine->setText(line);
        m_ui->backupLine->show();
        break;
    case TransferFlowEvent::Kind::Verified:
    case TransferFlowEvent::Kind::VerifyFailed:
        m_ui->verifyLine->setText(line);
        m_ui->verifyLine->show();
        break;
    case TransferFlowEvent::Kind::BackupStep:
    case TransferFlowEvent::Kind::VerifyStep:
        break; // the status line and the bar already follow the reads
    }
}
