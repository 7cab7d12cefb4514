#pragma once
// "Rename Group": a group number and its new name (at most 30 characters), checked by the
// core's rename rule.
// [UI thread]
#include "project/Network.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <memory>

namespace Ui {
class RenameGroupDialog;
}

class RenameGroupDialog : public QDialog {
    Q_OBJECT
public:
    RenameGroupDialog(
        CNetwork& network, qvr::IUserPrompt& prompt, uint16_t number, QWidget* parent = nullptr);
    ~RenameGroupDialog() override;

private:
    void onOk();

    std::unique_ptr<Ui::RenameGroupDialog> m_ui;
    CNetwork& m_network;
    qvr::IUserPrompt& m_prompt;
};
