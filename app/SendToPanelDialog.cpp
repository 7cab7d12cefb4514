#include "app/SendToPanelDialog.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "panelops/PanelProjectImage.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferToPanel.h"
#include "panelops/TransferVerify.h"

#include "ui_SendToPanelDialog.h"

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

bool SendToPanelDialog::runOperation()
{
    clearMarks();
    m_lastBackup.clear();
    // Backup, transfer and verification are one operation: no other can take the panel between.
    const PanelOperation operation(m_link);
    m_ui->backup->setEnabled(false);
    m_ui->verify->setEnabled(false);
    const bool protocol
        = mode() == TransferMode::ComputerInterface && m_app.GetMasterMainType() != UNITTYPE_QVRA;
    if (protocol && m_ui->backup->isChecked() && !takeBackup()) {
        m_prompt.Warn("No backup was taken, so nothing was transferred: the panel still holds its project.");
        return false;
    }
    TransferToPanel transfer(m_app, m_link, m_prompt, sink());
    TransferOptions options;
    options.mode = mode();
    options.stepDone = [this](TransferStep step) { markStep(static_cast<int>(step) - 1); };
    if (!transfer.start(options, &m_memory))
        return false;
    return !(protocol && m_ui->verify->isChecked()) || verify();
}

bool SendToPanelDialog::takeBackup()
{
    CQVRProApp scratch;
    ReadFromPanel read(scratch, m_link, m_prompt, sink());
    const QString name = backupName(QDateTime::currentDateTime());
    ReadOptions options {TransferMode::ComputerInterface, {}, IncompleteRead::Fail};
    if (!read.start(m_app.GetFolder(), name.toStdString(), options))
        return false;
    m_lastBackup = QString::fromLocal8Bit(scratch.GetFolder() + scratch.GetFileName());
    sink().setText("Backup saved as " + scratch.GetFolder() + scratch.GetFileName());
    return true;
}

bool SendToPanelDialog::verify()
{
    CQVRProApp scratch;
    ReadFromPanel read(scratch, m_link, m_prompt, sink());
    PanelReadBack panel;
    if (!read.readPanelMemory(panel))
        return false;
    if (const auto difference = firstTransferDifference(buildPanelProjectImage(m_app), panel)) {
        sink().setText("Verification failed");
        m_prompt.Error("Verification failed: " + *difference);
        return false;
    }
    sink().setText("Verified: the panel holds the project as it was sent.");
    m_prompt.Info("Verification: the panel holds the project as it was sent.");
    return true;
}
