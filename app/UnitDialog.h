#pragma once
// "Add/Edit Unit Details": group, unit number 0-4095, name, the model from the catalogue's
// slave families with its description, character count and display size, and notes. The
// button runs the core's unit rule; the dialog closes when the unit was added.
// [UI thread]
#include "project/Network.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <memory>

namespace Ui {
class UnitDialog;
}

class UnitDialog : public QDialog {
    Q_OBJECT
public:
    UnitDialog(CNetwork& network, qvr::IUserPrompt& prompt, uint16_t group, uint16_t unit,
        QWidget* parent = nullptr);
    ~UnitDialog() override;

private:
    void fillGroups(uint16_t select);
    void showUnit();
    void showFamily(const QString& family, const QString& model);
    void showModel();
    uint16_t groupNumber() const;
    void onAddGroup();
    void onApply();

    std::unique_ptr<Ui::UnitDialog> m_ui;
    CNetwork& m_network;
    qvr::IUserPrompt& m_prompt;
};
