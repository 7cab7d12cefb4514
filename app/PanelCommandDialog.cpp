/*
 * Builds the shared part of the panel command windows. A progress area with its own bar and status
 * line is created first, then a PanelRun that drives both, then the PanelCommands that report
 * through the run's prompt and progress. The members are declared in that order because each one
 * takes references from the one before it.
 */
#include "app/PanelCommandDialog.h"

#include "ui_PanelCommandDialog.h"

namespace {

// The run holds the form's bar and line, so the form is set up before the run is made.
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

PanelCommandDialog::PanelCommandDialog(
    qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent, ModalOperation::AtEnd atEnd)
    : QDialog(parent)
    , m_progressArea(new QWidget)
    , m_progressUi(setUpProgressArea(*m_progressArea))
    , m_run(std::make_unique<PanelRun>(
          *this, *m_progressUi->progress, *m_progressUi->statusLine, prompt, atEnd))
    , m_commands(link, m_run->prompt(), m_run->progress())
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
    // cancel() is true when a request is running and is being aborted, and then the window stays
    // open; only when nothing runs does it close.
    if (!m_run->cancel())
        QDialog::reject();
}

bool PanelCommandDialog::runGuarded(const std::function<bool()>& work, const QString& succeededText)
{
    if (running())
        return false;
    // Each control's enabled state is kept, so a control that was disabled before the run is still
    // disabled after it.
    std::vector<bool> wasEnabled;
    for (QWidget* control : m_controls) {
        wasEnabled.push_back(control->isEnabled());
        control->setEnabled(false);
    }
    // A previous run leaves the bar full or empty, and possibly with another range, so it is reset
    // to 0 of 0..100.
    bar().SetRange(0, 100);
    bar().SetPos(0);
    // Refused, because another modal operation is running, counts as failure just as Failed does.
    const bool succeeded = m_run->run(work, succeededText) == ModalOperation::Outcome::Succeeded;
    // Controls are restored by index, so m_controls must not change while the work runs.
    for (size_t i = 0; i < m_controls.size(); ++i)
        m_controls[i]->setEnabled(wasEnabled[i]);
    return succeeded;
}
