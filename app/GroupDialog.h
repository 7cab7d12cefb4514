#pragma once
// "Add/Edit Group": number 0-15, name (a list of the existing names), notes. A number that
// exists edits that group ("Edit Group" / "Apply"), a free one adds ("Add Group" / "Add"); the
// button runs the core's group rule and the dialog closes when it succeeds.
// [UI thread]
#include "project/Network.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <memory>

namespace Ui {
class GroupDialog;
}

class GroupDialog : public QDialog {
    Q_OBJECT
public:
    GroupDialog(CNetwork& network, qvr::IUserPrompt& prompt, uint16_t number, QWidget* parent = nullptr);
    ~GroupDialog() override;

private:
    void showNumber(int number);
    void onApply();

    std::unique_ptr<Ui::GroupDialog> m_ui;
    CNetwork& m_network;
    qvr::IUserPrompt& m_prompt;
};
