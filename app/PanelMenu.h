#pragma once
// The commands of the Panel menu: each asks its confirmation, runs its request in the
// "Communication Progress" window and, on success, opens its follow-up window (Status ID, Time
// and Date, datasets). Display Message and the slave's Time and Date open their window at once.
// [UI thread]
#include "document/QVRProApp.h"
#include "panelops/PanelCommands.h"
#include "panelops/PanelLink.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QDialog;

class PanelMenu {
public:
    PanelMenu(const CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent);

    void warmStart();
    void statusId();
    void setTimeOnMaster();
    void setTimeOnSlave();
    void writeDatasets();
    void displayMessage();
    void clearMemory();

    // The pause before the progress window starts its request (tests shorten it).
    void setStartDelay(std::chrono::milliseconds delay) { m_startDelay = delay; }
    // Called with each follow-up window before it is shown modally (tests look at it and close it).
    void setWindowHook(std::function<void(QDialog&)> hook) { m_windowHook = std::move(hook); }

private:
    bool confirmDisplayMode();
    bool runInProgress(const std::function<bool(qvr::PanelCommands&)>& command);
    void showWindow(QDialog& window);

    const CQVRProApp& m_app;
    qvr::PanelLink& m_link;
    qvr::IUserPrompt& m_prompt;
    QPointer<QWidget> m_parent;
    qvr::NullProgressSink m_noProgress;
    std::chrono::milliseconds m_startDelay {100};
    std::function<void(QDialog&)> m_windowHook;
};
