#pragma once
// What the panel command windows share: a bar (with its status line) that the running request
// steps, the core's panel commands over the window's own progress sink, and the rule that
// closing the window while a request runs aborts the request instead (the window stays until
// the request has stopped). Controls are disabled while a request runs.
// [UI thread]
#include "app/PanelOperationDialog.h"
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
    bool running() const { return m_running; }
    void reject() override;

protected:
    PanelCommandDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent);

    qvr::PanelCommands& commands() { return m_commands; }
    // The window's bar as a progress sink, for work other than the panel commands (a read back).
    qvr::IProgressSink& progressSink() { return m_sink; }
    // The bar and its status line, to be placed by the subclass.
    QWidget& progressArea() { return *m_progressArea; }
    // Disabled while a request runs.
    void addControl(QWidget* control) { m_controls.push_back(control); }
    // Runs `work` with the controls disabled; true when it succeeded.
    bool runGuarded(const std::function<bool()>& work);

private:
    QWidget* m_progressArea = nullptr;
    std::unique_ptr<Ui::PanelCommandDialog> m_progressUi;
    PanelRunSink m_sink;
    qvr::PanelCommands m_commands;
    std::vector<QWidget*> m_controls;
    bool m_running = false;
    bool m_closeAfterRun = false;
};
