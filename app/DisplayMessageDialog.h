#pragma once
// "Display Message on Panel": asks the master (and, when chosen, the slaves) to show one of
// the project's messages by its number; the chosen message's text is shown below for checking.
// [UI thread]
#include "app/PanelCommandDialog.h"
#include "document/QVRProApp.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace Ui {
class DisplayMessageDialog;
}

class DisplayMessageDialog final : public PanelCommandDialog {
    Q_OBJECT
public:
    DisplayMessageDialog(
        const CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~DisplayMessageDialog() override;

    QComboBox& numberField();
    QCheckBox& masterOption();
    QCheckBox& slavesOption();
    QPushButton& displayButton();
    QString detailsText() const;

private:
    void showDetails();
    void display();

    const CQVRProApp& m_app;
    std::unique_ptr<Ui::DisplayMessageDialog> m_ui;
};
