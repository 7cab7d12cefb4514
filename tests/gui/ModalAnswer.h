#pragma once
// Answering the windows a test opens, without ever hanging on one. A test that calls code which
// opens a modal window (an exec() that only returns when the window closes) arms a ModalAnswer
// first: it polls for a visible window of the wanted type, runs the answer on it once and closes
// the window when the answer left it open (a failed QVERIFY inside the answer returns early, so
// the window would otherwise stay up for the whole test time-out). When no such window comes
// before the deadline, the test fails naming the windows that were on screen, and every modal
// window is closed so the code under test returns.
// [UI thread]
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace guitest {

class ModalAnswerBase : public QObject {
public:
    ~ModalAnswerBase() override;
    ModalAnswerBase(const ModalAnswerBase&) = delete;
    ModalAnswerBase& operator=(const ModalAnswerBase&) = delete;

    // How many windows were answered so far.
    int answered() const { return m_answered; }
    // Waits (handling events) until a window was answered or the deadline passed.
    bool waitAnswered();

protected:
    enum class Times { Once, EveryWindow };
    ModalAnswerBase(QString what, std::function<bool(QWidget&)> matches, std::function<void(QWidget&)> answer,
        Times times, std::chrono::milliseconds deadline);

private:
    void poll();
    void giveUp();

    QString m_what;
    std::function<bool(QWidget&)> m_matches;
    std::function<void(QWidget&)> m_answer;
    Times m_times;
    std::chrono::milliseconds m_deadline;
    QTimer m_poll;
    qint64 m_startedMs = 0;
    int m_answered = 0;
    bool m_gaveUp = false;
    bool m_answering = false;
};

// How long a test waits for a window it expects: far longer than any window takes to open,
// far shorter than the test program's own time-out.
inline constexpr std::chrono::milliseconds kModalDeadline {10000};

// Answers the first window of type T that shows (a QDialog, a QMessageBox, a QFileDialog...).
// The test fails when none showed before the deadline or by the time this object ends.
template<typename T> class WhenModal final : public ModalAnswerBase {
public:
    explicit WhenModal(std::function<void(T&)> answer, std::chrono::milliseconds deadline = kModalDeadline)
        : ModalAnswerBase(
            QString::fromLatin1(T::staticMetaObject.className()),
            [](QWidget& window) { return qobject_cast<T*>(&window) != nullptr; },
            [answer = std::move(answer)](QWidget& window) { answer(*qobject_cast<T*>(&window)); },
            Times::Once, deadline)
    {
    }
    // Answers it only once `ready` holds for it (a progress window once its work runs).
    WhenModal(std::function<bool(T&)> ready, std::function<void(T&)> answer,
        std::chrono::milliseconds deadline = kModalDeadline)
        : ModalAnswerBase(
            QString::fromLatin1(T::staticMetaObject.className()),
            [ready = std::move(ready)](QWidget& window) {
                T* typed = qobject_cast<T*>(&window);
                return typed != nullptr && ready(*typed);
            },
            [answer = std::move(answer)](QWidget& window) { answer(*qobject_cast<T*>(&window)); },
            Times::Once, deadline)
    {
    }
};

// Answers every window of type T that shows while this object lives (none is no failure).
template<typename T> class EveryModal final : public ModalAnswerBase {
public:
    explicit EveryModal(std::function<void(T&)> answer)
        : ModalAnswerBase(
            QString::fromLatin1(T::staticMetaObject.className()),
            [](QWidget& window) { return qobject_cast<T*>(&window) != nullptr; },
            [answer = std::move(answer)](QWidget& window) { answer(*qobject_cast<T*>(&window)); },
            Times::EveryWindow, std::chrono::milliseconds::max())
    {
    }
};

// The visible top-level windows, as "Class 'title'" items, for a failure message.
QString windowsOnScreen();

// Chooses `path` in a file dialog and accepts it.
void chooseFile(QFileDialog& dialog, const QString& path);

} // namespace guitest
