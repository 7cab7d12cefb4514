#pragma once
// What every panel window does around its work (the transfer and read windows, the panel
// command windows and Communication Progress): the work runs as the program's modal operation
// with the window's bar and status line as its progress, and the window's Cancel stops it. The
// texts of one failure (the link's status, then the command's own message) reach the user as one
// box instead of several in a row. At the end the status line tells the outcome - the status the
// work itself gave for its failure, else the last text it told, else the window's own success
// text - and the bar is full after a success and empty after a failure, so nothing stays
// half-way as if the work still ran.
// [UI thread]
#include "app/ModalOperation.h"
#include "project/UserPrompt.h"

#include <QString>

#include <functional>
#include <memory>

class CTextProgressCtrl;
class QDialog;
class QLabel;

class PanelRun {
public:
    // `prompt` shows the texts; the window closes at the end as `atEnd` says.
    PanelRun(QDialog& window, CTextProgressCtrl& bar, QLabel& status, qvr::IUserPrompt& prompt,
        ModalOperation::AtEnd atEnd);
    ~PanelRun();
    PanelRun(const PanelRun&) = delete;
    PanelRun& operator=(const PanelRun&) = delete;

    // The work's progress sink and prompt.
    qvr::IProgressSink& progress();
    qvr::IUserPrompt& prompt();

    // Runs `work` (true on success). `succeededText` is the status line after a success when
    // the work told nothing itself.
    ModalOperation::Outcome run(const std::function<bool()>& work, const QString& succeededText);
    bool running() const { return m_operation.running(); }
    // The window's Cancel: true when work was running (it stops and the window then closes).
    bool cancel() { return m_operation.cancel(); }

private:
    class OutcomePrompt;
    class WorkSink;
    void showOutcome(ModalOperation::Outcome outcome, const QString& succeededText);

    CTextProgressCtrl& m_bar;
    QLabel& m_status;
    std::unique_ptr<OutcomePrompt> m_prompt;
    ModalOperation m_operation;
    std::unique_ptr<WorkSink> m_sink;
};
