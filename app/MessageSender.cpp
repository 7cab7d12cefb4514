/*
 * Sends one message to the panel. The message is turned into its byte image, then a progress
 * window titled for master or slave runs the request through its PanelCommands. The lambda stores
 * the request's result in outcome, which send returns after the window's run ends.
 */
#include "app/MessageSender.h"

#include "app/CommunicationProgressDialog.h"
#include "message/MessageImageBuilder.h"
#include "panelops/PanelCommandTexts.h"

using namespace qvr;

MessageSender::MessageSender(const CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, QWidget* parent)
    : m_app(app)
    , m_link(link)
    , m_prompt(prompt)
    , m_parent(parent)
{
}

CommandResult<> MessageSender::send(const CMessage& message, bool toMaster)
{
    MessageImageBuilder builder(m_app.GetHeader(), m_app.GetNetwork());
    const std::vector<uint8_t> image = builder.build(message);
    const uint16_t number = message.GetNumber();
    const CMessageAttributes& options = message.GetAttributes();

    CommunicationProgressDialog window(m_link, m_prompt, m_parent);
    window.setWindowTitle(toMaster ? QObject::tr("Send to Master") : QObject::tr("Send to Slave"));
    window.setStartDelay(m_startDelay);
    // The request writes the two-line status itself; showing it from the start sizes the window.
    window.setStatusLine(QString::fromLatin1(toMaster ? texts::kSendingToMaster : texts::kSendingToSlave)
        + QLatin1Char('\n') + QString::asprintf(texts::kSendingMessageNumber, int {number}));
    window.adjustSize();
    // Closed before the request started: nothing was sent.
    CommandResult<> outcome {CommandOutcome::Declined};
    window.run([&](PanelCommands& commands) {
        // A slave send also names the target group (cut to one byte) and the unit from the
        // message's options, and carries the serialized system attributes beside the image.
        const CommandResult<> result = toMaster
            ? commands.sendMessageToMaster(number, image)
            : commands.sendMessageToSlave(number, static_cast<uint8_t>(options.GetTargetGroup()),
                options.GetTargetUnit(), m_app.GetSystemAttributes().Serialize(), image);
        outcome = result;
        // The bar is filled only on success. The hook runs after both successful and failed
        // requests, and the returned bool tells the window which it was.
        if (result.ok())
            window.bar().SetPos(100);
        if (m_finished)
            m_finished(window);
        return result.ok();
    });
    return outcome;
}
