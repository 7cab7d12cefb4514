#include "app/ModalOperation.h"

#include <QCoreApplication>
#include <QDialog>

namespace {
// The operation running now, if any: there is one GUI thread and one modal operation at a time.
const ModalOperation* s_running = nullptr;

// Clears the running marks however the work ends.
class RunningMark {
public:
    RunningMark(const ModalOperation& operation, bool& running)
        : m_running(running)
    {
        s_running = &operation;
        m_running = true;
    }
    ~RunningMark()
    {
        m_running = false;
        s_running = nullptr;
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& m_running;
};

} // namespace

ModalOperation::ModalOperation(Display display)
    : m_display(std::move(display))
{
}

ModalOperation::~ModalOperation() = default;

void ModalOperation::setWindow(
    QWidget* window, AtEnd atEnd, std::optional<std::chrono::milliseconds> showAfter)
{
    m_window = window;
    m_atEnd = atEnd;
    m_showAfter = showAfter;
}

bool ModalOperation::anyRunning()
{
    return s_running != nullptr;
}

ModalOperation::Outcome ModalOperation::run(const std::function<bool()>& work)
{
    if (anyRunning())
        return Outcome::Refused;
    bool succeeded = false;
    {
        const RunningMark mark(*this, m_running);
        m_cancelled = false;
        m_closeAsked = false;
        // The delay of the window counts from the work's first progress, not from a question
        // (a file dialog) that came before it.
        m_sinceStart.invalidate();
        m_sinceTurn.invalidate();
        succeeded = work();
        flush();
    }
    endWindow(succeeded);
    return succeeded ? Outcome::Succeeded : Outcome::Failed;
}

bool ModalOperation::cancel(bool closeWindow)
{
    if (!m_running)
        return false;
    m_cancelled = true;
    m_closeAsked = m_closeAsked || closeWindow;
    return true;
}

void ModalOperation::setRange(int minimum, int maximum)
{
    m_range = {minimum, maximum};
    turn();
}

void ModalOperation::setValue(int value)
{
    m_value = value;
    turn();
}

void ModalOperation::setText(const std::string& text)
{
    m_text = text;
    turn();
}

bool ModalOperation::cancelRequested()
{
    turn();
    return m_cancelled;
}

void ModalOperation::flush()
{
    if (m_range && m_display.range)
        m_display.range(m_range->first, m_range->second);
    if (m_value && m_display.value)
        m_display.value(*m_value);
    if (m_text && m_display.text)
        m_display.text(*m_text);
    m_range.reset();
    m_value.reset();
    m_text.reset();
}

void ModalOperation::turn()
{
    // Outside a run the values are shown at once and nothing else happens.
    if (!m_running) {
        flush();
        return;
    }
    if (m_inTurn || (m_sinceTurn.isValid() && m_sinceTurn.elapsed() < m_turnInterval.count()))
        return;
    m_inTurn = true;
    if (!m_sinceStart.isValid())
        m_sinceStart.start();
    showWindowWhenDue();
    flush();
    // User input goes to a shown modal window of the operation, where Qt keeps it from every
    // other window; without one it waits until the work ends, so no click can start other work
    // in the middle of this one.
    const bool windowTakesInput = m_window && m_window->isVisible() && m_window->isModal();
    QCoreApplication::processEvents(
        windowTakesInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_sinceTurn.restart();
    m_inTurn = false;
}

void ModalOperation::showWindowWhenDue()
{
    if (m_window && m_showAfter && m_window->isHidden() && m_sinceStart.elapsed() >= m_showAfter->count())
        m_window->show();
}

void ModalOperation::endWindow(bool succeeded)
{
    if (!m_window)
        return;
    const bool close
        = m_closeAsked || m_atEnd == AtEnd::Close || (m_atEnd == AtEnd::CloseOnSuccess && succeeded);
    if (!close)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(m_window.data()))
        dialog->done(succeeded ? QDialog::Accepted : QDialog::Rejected);
    else
        m_window->hide();
}
