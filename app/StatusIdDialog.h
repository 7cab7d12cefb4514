#pragma once
// "Status ID": what the master panel says about itself, read-only, with the interface board
// details in their own group.
// [UI thread]
#include "panelops/StatusId.h"

#include <QDialog>

#include <memory>

namespace Ui {
class StatusIdDialog;
}

class StatusIdDialog final : public QDialog {
    Q_OBJECT
public:
    explicit StatusIdDialog(const qvr::StatusId& id, QWidget* parent = nullptr);
    ~StatusIdDialog() override;
    // The value shown for a caption ("" when there is no such field).
    QString value(const QString& caption) const;

private:
    std::unique_ptr<Ui::StatusIdDialog> m_ui;
};
