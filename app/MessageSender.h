#pragma once
// "Send to Master, NOW" / "Send to Slave, NOW" and the message list's "Send this Message to
// ..." commands: one message sent through the panel link in a small status window ("Sending
// message to master ..." with "Message No: %d" and a bar). The window runs the request on the
// GUI thread while the link's wait keeps it painted; Cancel aborts the request. Failures are
// told in the system's texts (the link's status message, then "Error in sending Message").
// [UI thread]
#include "document/QVRProApp.h"
#include "panelops/PanelCommands.h"
#include "panelops/PanelLink.h"
#include "project/UserPrompt.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class CommunicationProgressDialog;

class MessageSender {
public:
    MessageSender(const CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent);

    // Sends `message` (the stored one, or a checked copy from the message dialog) to the master
    // (stored with 0x03, then shown with 0x01) or to the slave its options name (0x11).
    // The outcome and, for a failed request, its link status.
    qvr::CommandResult<> send(const CMessage& message, bool toMaster);

    // The pause before the window starts its request (tests shorten it).
    void setStartDelay(std::chrono::milliseconds delay) { m_startDelay = delay; }
    // Called with the window once the request has ended, while the window still shows
    // (tests take its picture).
    void setFinishedHook(std::function<void(CommunicationProgressDialog&)> hook)
    {
        m_finished = std::move(hook);
    }

private:
    const CQVRProApp& m_app;
    qvr::PanelLink& m_link;
    qvr::IUserPrompt& m_prompt;
    QPointer<QWidget> m_parent;
    std::chrono::milliseconds m_startDelay {100};
    std::function<void(CommunicationProgressDialog&)> m_finished;
};
