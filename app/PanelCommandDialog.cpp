#include "app/PanelCommandDialog.h"

#include <QLabel>
#include <QVBoxLayout>

PanelCommandDialog::PanelCommandDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_progressArea(new QWidget)
    , m_status(new QLabel)
    , m_bar(new CTextProgressCtrl)
    , m_sink(*m_bar, *m_status)
    , m_commands(link, prompt, m_sink)
{
    auto* layout = new QVBoxLayout(m_progressArea);
    layout->setContentsMargins(0, 0, 0, 0);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setAccessibleName(tr("Status"));
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->setAccessibleName(tr("Progress"));
    m_bar->SetShowText(true);
    m_bar->SetRange(0, 100);
    m_bar->SetStep(5);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
}

PanelCommandDialog::~PanelCommandDialog() = default;

QString PanelCommandDialog::statusLine() const
{
    return m_status->text();
}

void PanelCommandDialog::reject()
{
    if (m_running) {
        m_sink.requestCancel();
        m_closeAfterRun = true;
        return;
    }
    QDialog::reject();
}

bool PanelCommandDialog::runGuarded(const std::function<bool()>& work)
{
    if (m_running)
        return false;
    m_running = true;
    m_closeAfterRun = false;
    m_sink.reset();
    std::vector<bool> wasEnabled;
    for (QWidget* control : m_controls) {
        wasEnabled.push_back(control->isEnabled());
        control->setEnabled(false);
    }
    m_bar->SetRange(0, 100);
    m_bar->SetPos(0);
    const bool succeeded = work();
    for (size_t i = 0; i < m_controls.size(); ++i)
        m_controls[i]->setEnabled(wasEnabled[i]);
    m_running = false;
    if (m_closeAfterRun)
        QDialog::reject();
    return succeeded;
}
