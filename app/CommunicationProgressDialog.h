#pragma once
// "Communication Progress": the small window of the single panel commands (warm start, status
// ID, clock, datasets, clear memory). It shows, then runs the command with its bar attached;
// Cancel aborts the running request. The caller opens its follow-up window only on success.
// [UI thread]
#include "app/PanelCommandDialog.h"

#include <chrono>
#include <memory>

namespace Ui {
class CommunicationProgressDialog;
}

class CommunicationProgressDialog final : public PanelCommandDialog {
    Q_OBJECT
public:
    CommunicationProgressDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~CommunicationProgressDialog() override;

    // How long the window shows before the command starts, so it is painted first.
    void setStartDelay(std::chrono::milliseconds delay) { m_startDelay = delay; }
    // Shows the window modally and runs `command` with the window's panel commands; true when
    // it succeeded. The window closes by itself at the end.
    bool run(const std::function<bool(qvr::PanelCommands&)>& command);

private:
    std::unique_ptr<Ui::CommunicationProgressDialog> m_ui;
    std::chrono::milliseconds m_startDelay {100};
};
