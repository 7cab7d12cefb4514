#pragma once
// "Display Message on Panel": asks the master (and, when chosen, the slaves) to show one of
// the project's messages by its number; the chosen message's text is shown below for checking.
// [UI thread]
#include "app/PanelCommandDialog.h"
#include "document/QVRProApp.h"

class DestinationRow;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class DisplayMessageDialog final : public PanelCommandDialog {
    Q_OBJECT
public:
    DisplayMessageDialog(
        const CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~DisplayMessageDialog() override;

    QComboBox& numberField() { return *m_number; }
    QCheckBox& masterOption();
    QCheckBox& slavesOption();
    QPushButton& displayButton() { return *m_display; }
    QString detailsText() const;

private:
    void showDetails();
    void display();

    const CQVRProApp& m_app;
    QComboBox* m_number = nullptr;
    QLabel* m_details = nullptr;
    DestinationRow* m_destinations = nullptr;
    QPushButton* m_display = nullptr;
};
