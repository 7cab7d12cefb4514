#pragma once
// The one way the program runs a modal operation: panel work, table imports and exports,
// project loads and saves, the connection test. The work runs on the GUI thread, as the core's
// flows are written; the operation is its progress sink and keeps its window alive meanwhile:
//  - it refuses to start while another operation runs anywhere in the program, so an event
//    handled during the work (a timer, a queued call, a menu command) can never start a second
//    operation on top of the first and leave it waiting;
//  - it takes the newest range, value and text from the work and, at most once per turn (50 ms),
//    shows them and lets Qt handle pending events, so the window repaints and Cancel is seen;
//  - user input reaches only a shown modal window of the operation: while its window is hidden
//    (or there is none) user input waits until the work ends;
//  - its window shows only while the work runs (after a delay, for work that is usually short),
//    and is hidden or closed when the work ends: nothing is left on a timer;
//  - Cancel (or closing the window) asks the work to stop at its next question about it, and
//    the window closes when the work has stopped.
// Nowhere else does the program let Qt handle events from inside running work.
// [UI thread]
#include "project/ProgressSink.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class ModalOperation final : public qvr::IProgressSink {
public:
    // What shows the work's progress; any part may be left empty. The text comes as the work
    // gave it (the window knows its encoding).
    struct Display {
        std::function<void(int minimum, int maximum)> range;
        std::function<void(int value)> value;
        std::function<void(const std::string& text)> text;
    };
    enum class Outcome { Succeeded, Failed, Refused };
    // What becomes of the window when the work ends. A window whose close was asked for while
    // the work ran closes in any case.
    enum class AtEnd { Close, CloseOnSuccess, KeepOpen };

    static constexpr std::chrono::milliseconds kTurnInterval {50};

    explicit ModalOperation(Display display = {});
    ~ModalOperation() override;
    ModalOperation(const ModalOperation&) = delete;
    ModalOperation& operator=(const ModalOperation&) = delete;

    // The operation's window: closed as `atEnd` says (a QDialog with done(Accepted) on success,
    // else done(Rejected)) and, with `showAfter`, shown once the work has run that long (without
    // it the caller shows the window).
    void setWindow(
        QWidget* window, AtEnd atEnd, std::optional<std::chrono::milliseconds> showAfter = std::nullopt);
    // Shorter turns for tests of a window that must show quickly; the program keeps 50 ms.
    void setTurnInterval(std::chrono::milliseconds interval) { m_turnInterval = interval; }

    // Whether any operation runs in the program now.
    static bool anyRunning();

    // Runs `work` (true when it succeeded) as the program's one running operation. Refused, and
    // `work` never called, while another operation runs.
    Outcome run(const std::function<bool()>& work);
    bool running() const { return m_running; }

    // Cancel, Escape or the window's close button. While work runs it is asked to stop (and,
    // with `closeWindow`, the window closes once it has): true. False when nothing runs (the
    // caller closes its window itself).
    bool cancel(bool closeWindow = true);
    bool cancelled() const { return m_cancelled; }

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void setText(const std::string& text) override;
    bool cancelRequested() override;
    // Shows the newest range, value and text now.
    void flush();

private:
    // The window's turn: at most once per interval, outside of a turn already running.
    void turn();
    void showWindowWhenDue();
    void endWindow(bool succeeded);

    Display m_display;
    QPointer<QWidget> m_window;
    AtEnd m_atEnd = AtEnd::KeepOpen;
    std::optional<std::chrono::milliseconds> m_showAfter;
    std::chrono::milliseconds m_turnInterval {kTurnInterval};
    bool m_running = false;
    bool m_cancelled = false;
    bool m_closeAsked = false;
    bool m_inTurn = false;
    std::optional<std::pair<int, int>> m_range;
    std::optional<int> m_value;
    std::optional<std::string> m_text;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceTurn;
};
