#pragma once
// Shows a PlcPage in the controls of a Designer form and feeds the user's changes back into
// it: every field's control is found by its object name (a combo box for a list, a check box,
// radio buttons named control_0, control_1 ..., a line edit for a number). After each change the
// page's rules run and every control is brought up to date: its items, its value, whether it is
// enabled. The rules themselves live in the page.
// [UI thread]
#include "drivers/common/PlcPage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace qvr::plc {

class PlcPageBinder : public QObject {
    Q_OBJECT
public:
    PlcPageBinder(PlcPage& page, bool isQVRD, QWidget* form);

    // Object names of fields whose control the form lacks (empty for a complete form).
    QStringList missingControls() const { return m_missing; }
    // Brings every control up to date with the page.
    void refresh();
    // The checks of OK: every number field read and in range, then the page's rules. On a
    // failure the message is shown, the field's control gets the focus, and false is returned.
    bool acceptValues();

    // How a message is shown (a warning box by default; tests record it instead).
    std::function<void(const QString&)> showMessage;

private:
    struct Control {
        QComboBox* combo = nullptr;
        QCheckBox* check = nullptr;
        std::vector<QRadioButton*> radios;
        QLineEdit* edit = nullptr;
        QWidget* focusWidget() const;
    };

    void bind(size_t field);
    void userChanged(size_t field, int value);
    void editChanged(size_t field, const QString& text);
    void octalFinished(size_t field);
    // The number in a line edit, or nullopt with the field's message shown.
    std::optional<int> readEdit(size_t field, bool showError);
    void fail(size_t field, const std::string& message);

    PlcPage& m_page;
    bool m_isQVRD;
    QWidget* m_form;
    std::vector<Control> m_controls;
    QStringList m_missing;
    bool m_refreshing = false;
    bool m_inMessage = false;
};

} // namespace qvr::plc
