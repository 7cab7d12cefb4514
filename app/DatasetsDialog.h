#pragma once
// The datasets window of "Write Data Sets to Master": the four values (filled with what the
// master holds), where they go (master, slaves), "Send Dataset to Master" and "Refresh".
// [UI thread]
#include "app/PanelCommandDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace Ui {
class DatasetsDialog;
}

class DatasetsDialog final : public PanelCommandDialog {
    Q_OBJECT
public:
    DatasetsDialog(qvr::PanelLink& link, qvr::IUserPrompt& prompt, const qvr::Datasets& values,
        QWidget* parent = nullptr);
    ~DatasetsDialog() override;

    qvr::Datasets values() const;
    void setValues(const qvr::Datasets& values);
    QSpinBox& field(int index) { return *m_fields[static_cast<size_t>(index)]; }
    QCheckBox& masterOption();
    QCheckBox& slavesOption();
    QPushButton& sendButton();
    QPushButton& refreshButton();

private:
    void send();
    void refresh();

    std::unique_ptr<Ui::DatasetsDialog> m_ui;
    std::array<QSpinBox*, 4> m_fields {};
};
