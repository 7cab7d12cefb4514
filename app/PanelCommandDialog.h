#pragma once
// What the panel command windows share: a bar (with its status line) that the running request
// steps, and the core's panel commands run as the program's modal operation (app/PanelRun.h)
// with that bar as their progress. Closing the window while a request runs aborts the request
// instead (the window closes once the request has stopped). Controls are disabled while a
// request runs; at the end the status line tells the outcome and the bar is full or empty.
// [UI thread]
#include "app/PanelRun.h"
#include "app/TextProgressCtrl.h"
#include "panelops/PanelCommands.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class PanelCommandDialog;
}

class PanelCommandDialog : public QDialog {
    Q_OBJECT
public:
    ~PanelCommandDialog() override;

    CTextProgressCtrl& bar();
    QString statusLine() const;
    // Shows `text` in the status line before a request writes its own there.
    void setStatusLine(const QString& text);
    bool running() const { return m_run->running(); }
    void reject() override;

protected:
    // `atEnd`: whether the window closes when its command ends (Communication Progress) or
    // stays for the next one.
    PanelCommandDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent,
        ModalOperation::AtEnd atEnd = ModalOperation::AtEnd::KeepOpen);

    qvr::PanelCommands& commands() { return m_commands; }
    // The window's bar as a progress sink, for work other than the panel commands (a read back).
    qvr::IProgressSink& progressSink() { return m_run->progress(); }
    // The bar and its status line, to be placed by the subclass.
    QWidget& progressArea() { return *m_progressArea; }
    // Disabled while a request runs.
    void addControl(QWidget* control) { m_controls.push_back(control); }
    // Runs `work` with the controls disabled; true when it succeeded. `succeededText` is the
    // status line after a success that the command told nothing about.
    bool runGuarded(const std::function<bool()>& work, const QString& succeededText = QString());

private:
    QWidget* m_progressArea = nullptr;
    std::unique_ptr<Ui::PanelCommandDialog> m_progressUi;
    std::unique_ptr<PanelRun> m_run;
    qvr::PanelCommands m_commands;
    std::vector<QWidget*> m_controls;
};
