#pragma once
// "Message Paste": the start number, the list of what goes where and the three choices for
// numbers in use; OK pastes the import buffer through the core's paste, which shows its own
// refusal (the dialog then stays open) and questions. The paste is one step of the edit
// history.
// [UI thread]
#include "document/MessagePaste.h"

#include <QDialog>

#include <memory>

class MessageEdits;

namespace Ui {
class MessagePasteDialog;
}

class MessagePasteDialog : public QDialog {
    Q_OBJECT
public:
    MessagePasteDialog(
        CQVRProApp& app, MessageEdits& edits, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~MessagePasteDialog() override;

    // What the last OK did (done false until a paste went through).
    const qvr::PasteResult& result() const { return m_result; }
    void accept() override;

private:
    // The column of the message text, which takes the width the others leave.
    static constexpr int kTextColumn = 2;

    // Empty: every copy keeps its own number; text that is no number gives -1 (refused).
    std::optional<int64_t> startNumber() const;
    void showPlan();

    CQVRProApp& m_app;
    MessageEdits& m_edits;
    qvr::IUserPrompt& m_prompt;
    std::unique_ptr<Ui::MessagePasteDialog> m_ui;
    qvr::PasteResult m_result;
};
