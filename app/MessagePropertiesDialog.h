#pragma once
// "Message Properties - Default Values" (Setup > Message Defaults): the options that a new
// message starts with, on the same pages as a message's own (without the chain list, the
// functional command and the send buttons). The dialog edits a copy; OK checks it with the
// shorter texts of this dialog and only then writes it into the project.
// [UI thread]
#include "app/MessageOptionPages.h"
#include "document/QVRProApp.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <memory>

namespace Ui {
class MessagePropertiesDialog;
}

class MessagePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    MessagePropertiesDialog(CQVRProApp& app, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~MessagePropertiesDialog() override;

    MessageOptionPages& optionPages();
    // OK: the checks, then the copy becomes the project's default options.
    void accept() override;

private:
    std::unique_ptr<Ui::MessagePropertiesDialog> m_ui;
    CQVRProApp& m_app;
    qvr::IUserPrompt& m_prompt;
    qvr::MessageChecker m_checker;
    CMessage m_defaults; // carries the copy of the default options
};
