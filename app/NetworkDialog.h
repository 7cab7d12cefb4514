#pragma once
// "Design Slave Network": the network as a tree ("Entire Network", its groups, their units),
// the buttons OK, Print, Help, To Excel, Add Group, Add Unit and the tree's context menu. Every
// change goes through the core's network rules and rebuilds the tree. The dialog edits the
// project's network in place, as the changes are made.
// [UI thread]
#include "project/Network.h"
#include "project/NetworkRules.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <functional>
#include <memory>

class QMenu;
class QStandardItemModel;

namespace Ui {
class NetworkDialog;
}

class NetworkDialog : public QDialog {
    Q_OBJECT
public:
    NetworkDialog(CNetwork& network, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~NetworkDialog() override;

    // The Print button (the network design printout); without it the button is disabled.
    void setPrintHandler(std::function<void()> print);
    // The To Excel button (the network exported as a workbook); without it the button is disabled.
    void setExcelHandler(std::function<void()> toExcel);

    // The tree's selection in the core's terms.
    qvr::NetworkSelection selection() const;
    void select(const qvr::NetworkSelection& selection);
    // The context menu's commands, by their menu texts ("Delete Group" ...).
    QMenu& contextMenu() { return *m_menu; }
    QStandardItemModel& model() { return *m_model; }

private:
    void rebuild();
    void addEditGroup();
    void addGroup();
    void deleteGroup();
    void renameGroup();
    void deleteAllGroups();
    void addEditUnit();
    void addUnit();
    void deleteUnit();
    void deleteAllUnits();
    void properties();
    void changed(bool didChange);
    uint16_t freeGroupNumber() const;
    uint16_t freeUnitNumber(uint16_t group) const;

    std::unique_ptr<Ui::NetworkDialog> m_ui;
    CNetwork& m_network;
    qvr::IUserPrompt& m_prompt;
    QStandardItemModel* m_model;
    QMenu* m_menu;
    std::function<void()> m_print;
    std::function<void()> m_toExcel;
};
