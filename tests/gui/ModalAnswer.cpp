#include "tests/gui/ModalAnswer.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QTest>

namespace guitest {

namespace {
// Often enough that a test does not wait on it, seldom enough to cost nothing.
constexpr int kPollMs = 10;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void closeWindow(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

// The window to answer: the active modal one when it matches, else any visible top-level
// window that matches (another window, such as a progress window, may have come up above it).
QWidget* findWindow(const std::function<bool(QWidget&)>& matches)
{
    if (QWidget* active = QApplication::activeModalWidget(); active != nullptr && matches(*active))
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && matches(*window))
            return window;
    return nullptr;
}

} // namespace

ModalAnswerBase::ModalAnswerBase(QString what, std::function<bool(QWidget&)> matches,
    std::function<void(QWidget&)> answer, Times times, std::chrono::milliseconds deadline)
    : m_what(std::move(what))
    , m_matches(std::move(matches))
    , m_answer(std::move(answer))
    , m_times(times)
    , m_deadline(deadline)
    , m_startedMs(nowMs())
{
    connect(&m_poll, &QTimer::timeout, this, &ModalAnswerBase::poll);
    m_poll.start(kPollMs);
}

ModalAnswerBase::~ModalAnswerBase()
{
    m_poll.stop();
    if (m_times == Times::Once && m_answered == 0 && !m_gaveUp)
        QTest::qFail(
            qPrintable(
                QStringLiteral("No %1 window was answered; on screen: %2").arg(m_what, windowsOnScreen())),
            __FILE__, __LINE__);
}

bool ModalAnswerBase::waitAnswered()
{
    return QTest::qWaitFor(
               [this] { return m_answered > 0 || m_gaveUp; }, static_cast<int>(m_deadline.count()))
        && m_answered > 0;
}

void ModalAnswerBase::poll()
{
    // An answer that opens a window of its own (a message box) runs its event loop inside the
    // answer: this poll must not answer again meanwhile.
    if (m_answering)
        return;
    if (m_gaveUp) {
        // Whatever modal window is still up would keep the code under test waiting.
        if (QWidget* modal = QApplication::activeModalWidget())
            closeWindow(*modal);
        return;
    }
    QWidget* window = findWindow(m_matches);
    if (window == nullptr) {
        if (m_times == Times::Once && nowMs() - m_startedMs > m_deadline.count())
            giveUp();
        return;
    }
    m_answering = true;
    const QPointer<QWidget> guard(window);
    m_answer(*window);
    // The answer may have failed half-way; the window is closed either way.
    if (guard && guard->isVisible())
        closeWindow(*guard);
    m_answering = false;
    ++m_answered;
    if (m_times == Times::Once)
        m_poll.stop();
}

void ModalAnswerBase::giveUp()
{
    m_gaveUp = true;
    QTest::qFail(qPrintable(QStringLiteral("No %1 window within %2 ms; on screen: %3")
                                .arg(m_what)
                                .arg(m_deadline.count())
                                .arg(windowsOnScreen())),
        __FILE__, __LINE__);
    poll();
}

QString windowsOnScreen()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            shown << QStringLiteral("%1 '%2'").arg(
                QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
    return shown.isEmpty() ? QStringLiteral("nothing") : shown.join(QStringLiteral(", "));
}

void chooseFile(QFileDialog& dialog, const QString& path)
{
    // The dialog leaves its name field alone while the field has the focus.
    if (QWidget* focused = dialog.focusWidget())
        focused->clearFocus();
    dialog.selectFile(path);
    QMetaObject::invokeMethod(&dialog, "accept");
}

} // namespace guitest
