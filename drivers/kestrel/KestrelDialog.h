#pragma once
// The Allen-Bradley dialog: the mode page "AB Plcs" with its three modes, the question on a
// mode change, and "Edit Attributes", which opens the selected mode's attribute page on the
// same attribute set.
// [UI thread]
#include "drivers/common/PlcDrivers.h"

#include <QDialog>

#include <vector>

class QRadioButton;

namespace qvr::plc {

class KestrelDialog : public QDialog {
    Q_OBJECT
public:
    KestrelDialog(PlcEditor& editor, QWidget* parent);

    kestrel::Mode confirmedMode() const { return m_confirmed; }

private:
    void modeClicked(int mode);
    void editAttributes();
    void finish();
    void selectConfirmed();

    PlcEditor& m_editor;
    kestrel::Mode m_confirmed;
    std::vector<QRadioButton*> m_modes;
};

} // namespace qvr::plc
