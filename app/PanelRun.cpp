#include "app/PanelRun.h"

#include "app/Latin1Text.h"
#include "app/TextProgressCtrl.h"

#include <QDialog>
#include <QLabel>

#include <string>
#include <vector>

// Passes every text on, but while the work runs it holds the errors and warnings of one failure
// and shows them together, before the next question or information and at the end of the work.
// It keeps the last text told, which the status line shows as the outcome.
class PanelRun::OutcomePrompt final : public qvr::IUserPrompt {
public:
    OutcomePrompt(qvr::IUserPrompt& shown, QLabel& status)
        : m_shown(shown)
        , m_status(status)
    {
    }

    void begin()
    {
        m_running = true;
        m_failing = false;
        m_last.clear();
    }
    void end()
    {
        showHeld();
        m_running = false;
    }
    const std::string& last() const { return m_last; }
    // Whether an error or warning was told since the work began.
    bool failing() const { return m_failing; }

    void Info(const std::string& text) override
    {
        showHeld();
        m_last = text;
        if (m_running)
            m_status.setText(fromLatin1(text));
        m_shown.Info(text);
    }
    void Warn(const std::string& text) override { hold(text, false); }
    void Error(const std::string& text) override { hold(text, true); }
    bool AskYesNo(const std::string& text) override
    {
        showHeld();
        return m_shown.AskYesNo(text);
    }
    qvr::PromptAnswer AskYesNoCancel(const std::string& text) override
    {
        showHeld();
        return m_shown.AskYesNoCancel(text);
    }
    bool AskOkCancel(const std::string& text) override
    {
        showHeld();
        return m_shown.AskOkCancel(text);
    }

private:
    void hold(const std::string& text, bool error)
    {
        if (!m_running) {
            error ? m_shown.Error(text) : m_shown.Warn(text);
            return;
        }
        m_last = text;
        m_failing = true;
        m_held.push_back(text);
        m_heldError = m_heldError || error;
    }
    void showHeld()
    {
        if (m_held.empty())
            return;
        std::string joined;
        for (const std::string& text : m_held)
            joined += (joined.empty() ? "" : "\n\n") + text;
        const bool error = m_heldError;
        m_held.clear();
        m_heldError = false;
        error ? m_shown.Error(joined) : m_shown.Warn(joined);
    }

    qvr::IUserPrompt& m_shown;
    QLabel& m_status;
    bool m_running = false;
    std::vector<std::string> m_held;
    bool m_heldError = false;
    bool m_failing = false;
    std::string m_last;
};

// The operation's sink, noting whether the work gave a status line of its own after it failed
// ("Error in Getting Panel Information."): that line then stays as the outcome.
class PanelRun::WorkSink final : public qvr::IProgressSink {
public:
    WorkSink(ModalOperation& operation, const OutcomePrompt& prompt)
        : m_operation(operation)
        , m_prompt(prompt)
    {
    }
    void begin() { m_statusAfterFailure = false; }
    bool statusAfterFailure() const { return m_statusAfterFailure; }

    void setRange(int minimum, int maximum) override { m_operation.setRange(minimum, maximum); }
    void setValue(int value) override { m_operation.setValue(value); }
    void setText(const std::string& text) override
    {
        m_statusAfterFailure = m_prompt.failing();
        m_operation.setText(text);
    }
    bool cancelRequested() override { return m_operation.cancelRequested(); }

private:
    ModalOperation& m_operation;
    const OutcomePrompt& m_prompt;
    bool m_statusAfterFailure = false;
};

namespace {

ModalOperation::Display barAndLine(CTextProgressCtrl& bar, QLabel& status)
{
    ModalOperation::Display display;
    display.range = [&bar](int minimum, int maximum) { bar.SetRange(minimum, maximum); };
    display.value = [&bar](int value) { bar.SetPos(value); };
    display.text = [&status](const std::string& text) { status.setText(fromLatin1(text)); };
    return display;
}

} // namespace

PanelRun::PanelRun(QDialog& window, CTextProgressCtrl& bar, QLabel& status, qvr::IUserPrompt& prompt,
    ModalOperation::AtEnd atEnd)
    : m_bar(bar)
    , m_status(status)
    , m_prompt(std::make_unique<OutcomePrompt>(prompt, status))
    , m_operation(barAndLine(bar, status))
    , m_sink(std::make_unique<WorkSink>(m_operation, *m_prompt))
{
    m_operation.setWindow(&window, atEnd);
    // An outcome may be a long sentence: it wraps instead of widening the window.
    m_status.setWordWrap(true);
}

PanelRun::~PanelRun() = default;

qvr::IUserPrompt& PanelRun::prompt()
{
    return *m_prompt;
}

qvr::IProgressSink& PanelRun::progress()
{
    return *m_sink;
}

ModalOperation::Outcome PanelRun::run(const std::function<bool()>& work, const QString& succeededText)
{
    if (ModalOperation::anyRunning())
        return ModalOperation::Outcome::Refused;
    m_status.clear();
    m_prompt->begin();
    m_sink->begin();
    // The outcome is shown before the window may close, so a window that stays tells it.
    const ModalOperation::Outcome outcome = m_operation.run([&] {
        const bool succeeded = work();
        m_prompt->end();
        showOutcome(
            succeeded ? ModalOperation::Outcome::Succeeded : ModalOperation::Outcome::Failed, succeededText);
        return succeeded;
    });
    return outcome;
}

void PanelRun::showOutcome(ModalOperation::Outcome outcome, const QString& succeededText)
{
    // Values the work gave last would otherwise be shown over the outcome.
    m_operation.flush();
    const bool succeeded = outcome == ModalOperation::Outcome::Succeeded;
    if (!succeeded && m_sink->statusAfterFailure()) {
        m_bar.SetPos(m_bar.lowerBound());
        return;
    }
    QString text = fromLatin1(m_prompt->last());
    if (text.isEmpty())
        text = succeeded ? (succeededText.isEmpty() ? QObject::tr("Done.") : succeededText)
                         : QObject::tr("Not completed.");
    m_status.setText(text);
    m_bar.SetPos(succeeded ? m_bar.upperBound() : m_bar.lowerBound());
}
