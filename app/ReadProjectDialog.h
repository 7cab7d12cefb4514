#pragma once
// "Read Project from Panel": reads the master panel's project into the open project and saves
// it under the name typed here, in the Computer Interface or the Tape mode, with the three step
// marks, the status line and the bar. "Start Download" is enabled while the typed name is a
// valid project name.
// [UI thread]
#include "app/PanelOperationDialog.h"
#include "document/QVRProApp.h"
#include "panelops/PanelLink.h"
#include "project/UserPrompt.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace Ui {
class ReadProjectDialog;
}

class ReadProjectDialog final : public PanelOperationDialog {
    Q_OBJECT
public:
    ReadProjectDialog(CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt,
        qvr::TransferModeMemory& memory, std::function<void()> communicationSetup, QWidget* parent = nullptr);
    ~ReadProjectDialog() override;

    QLineEdit& folderField();
    QComboBox& nameField();

protected:
    bool runOperation() override;

private:
    void fillNames();
    void updateStart();
    void browse();

    CQVRProApp& m_app;
    qvr::PanelLink& m_link;
    qvr::IUserPrompt& m_prompt;
    qvr::TransferModeMemory& m_memory;
    std::unique_ptr<Ui::ReadProjectDialog> m_ui; // the project's folder and name, above the modes
};
