#pragma once
// "Message Details": adds a new message or edits one. The dialog works on a copy of the message
// (the working copy): the text box, the number and the three option pages change only the
// copy, the four capacity labels follow every keystroke, and confirming checks the number, the
// pages and the capacity in that order before the finished message is handed to the store
// handler - the one place where the message database changes. Modeless: it follows the message
// list, and asks before it drops unsaved changes (on Close, and before another message replaces
// the one being edited).
// [UI thread]
#include "app/MessageOptionPages.h"
#include "app/MsgTextCtrl.h"
#include "document/QVRProApp.h"
#include "message/MessageChecker.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class MessageDetailsDialog;
}

class QLabel;

class MessageDetailsDialog : public QDialog {
    Q_OBJECT
public:
    // Stores the confirmed message (replacing the message of its number or adding it); false
    // when it could not (the handler has told the user), and the dialog stays as it is.
    using StoreHandler = std::function<bool(const CMessage&)>;
    // Sends a checked copy of the message to the master (true) or to its slave (false).
    using SendHandler = std::function<void(const CMessage&, bool toMaster)>;

    MessageDetailsDialog(CQVRProApp& app, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~MessageDetailsDialog() override;

    void setStoreHandler(StoreHandler handler) { m_store = std::move(handler); }
    void setSendHandler(SendHandler handler) { m_send = std::move(handler); }

    // A new message with the project's default options and the lowest free number; false when
    // no number is free (ERR_MSG_02 has been shown).
    bool startAdd();
    // The stored message of this number; false when there is none.
    bool startEdit(uint16_t number);
    // The list's selection moved: edit that message (or add one for nullopt), after the
    // update question when the current message has unsaved changes. False when the user kept
    // the current message.
    bool follow(std::optional<uint16_t> number);

    bool isAdding() const { return m_adding; }
    // Whether the number, the text or an option differs from the record as it was opened.
    bool hasUnsavedChanges() const;
    const CMessage& workingCopy() const { return m_working; }
    CMsgTextCtrl& textBox();
    MessageOptionPages& optionPages();
    QLabel& infoLabel(int index); // 0 bytes, 1 lines, 2 characters, 3 exceeding line
    bool infoIsError(int index) const;

    // The confirm button ("&Add New Message" / "&Apply Changes"): true when the message was stored.
    bool confirm();
    // Close, Escape and the window's close button (QDialog routes it here): the unsaved-changes
    // question first.
    void reject() override;

signals:
    // The working copy changed (the preview window follows it).
    void workingCopyChanged(const CMessage& message);

private:
    void start(const CMessage& message, bool adding);
    void showCaption();
    // The working copy as it would be stored now: the typed number and the box's text.
    CMessage currentRecord() const;
    void onTextChanged();
    void onChainedChanged(bool chained);
    void onSlaveDetailsDropped();
    void onSendRequested(bool toMaster);
    void refreshInfo();
    void showFailure(const qvr::DetailsFailure& failure);
    bool askToDropChanges(const char* question);

    std::unique_ptr<Ui::MessageDetailsDialog> m_ui;
    CQVRProApp& m_app;
    qvr::IUserPrompt& m_prompt;
    std::unique_ptr<qvr::MessageChecker> m_checker;
    StoreHandler m_store;
    SendHandler m_send;
    CMessage m_working;
    CMessage m_original;
    bool m_adding = true;
    bool m_confirming = false;
    // The text put aside while the message is chained, given back if it stops being chained.
    std::string m_textAside;
    std::array<bool, 4> m_infoError {};
};
