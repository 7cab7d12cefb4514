#include "app/PanelCommandDialog.h"

#include "ui_PanelCommandDialog.h"

namespace {

// The sink holds the form's bar and line, so the form is set up before the sink is made.
std::unique_ptr<Ui::PanelCommandDialog> setUpProgressArea(QWidget& area)
{
    auto form = std::make_unique<Ui::PanelCommandDialog>();
    form->setupUi(&area);
    form->progress->SetShowText(true);
    form->progress->SetRange(0, 100);
    form->progress->SetStep(5);
    return form;
}

} // namespace

PanelCommandDialog::PanelCommandDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_progressArea(new QWidget)
    , m_progressUi(setUpProgressArea(*m_progressArea))
    , m_sink(*m_progressUi->progress, *m_progressUi->statusLine)
    , m_commands(link, prompt, m_sink)
{
}

PanelCommandDialog::~PanelCommandDialog() = default;

CTextProgressCtrl& PanelCommandDialog::bar()
{
    return *m_progressUi->progress;
}

QString PanelCommandDialog::statusLine() const
{
    return m_progressUi->statusLine->text();
}

void PanelCommandDialog::setStatusLine(const QString& text)
{
    m_progressUi->statusLine->setText(text);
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
    bar().SetRange(0, 100);
    bar().SetPos(0);
    const bool succeeded = work();
    for (size_t i = 0; i < m_controls.size(); ++i)
        m_controls[i]->setEnabled(wasEnabled[i]);
    m_running = false;
    if (m_closeAfterRun)
        QDialog::reject();
    return succeeded;
}
