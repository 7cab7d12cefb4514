#pragma once
// "Compare with Panel": reads the master panel's memory (nothing is saved) and lists what differs
// from what a transfer of the project would write - a row per difference with the message number,
// what differs, the panel's value and the project's value - and offers the transfer.
// [UI thread]
#include "app/PanelCommandDialog.h"
#include "document/QVRProApp.h"

#include <memory>

class DiffListModel;
class QPushButton;
class QTableView;

namespace Ui {
class ComparePanelDialog;
}

class ComparePanelDialog final : public PanelCommandDialog {
    Q_OBJECT
public:
    ComparePanelDialog(
        const CQVRProApp& project, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~ComparePanelDialog() override;

    // Reads the panel and fills the list; true when the panel could be read and compared.
    bool compare();
    // Whether the user chose to transfer the project (the window has closed for it).
    bool transferChosen() const { return m_transferChosen; }

    QString summary() const;
    DiffListModel& model() { return *m_model; }
    QTableView& list();
    QPushButton& compareButton();
    QPushButton& transferButton();

private:
    void chooseTransfer();

    std::unique_ptr<Ui::ComparePanelDialog> m_ui;
    const CQVRProApp& m_project;
    qvr::PanelLink& m_link;
    qvr::IUserPrompt& m_prompt;
    DiffListModel* m_model = nullptr;
    bool m_transferChosen = false;
};
