#pragma once
// A driver dialog over one PlcPage: the Designer form, the binder, OK that runs the page's
// checks, Cancel, and Help at the driver's topic of the user manual.
// [UI thread]
#include "drivers/common/PlcPage.h"
#include "drivers/widgets/PlcPageBinder.h"

#include <QDialog>

#include <functional>

namespace qvr::plc {

// Lays a Designer form out on the dialog (the setupUi of a uic class).
using FormSetup = std::function<void(QDialog*)>;

template<class Ui> FormSetup formOf()
{
    return [](QDialog* dialog) {
        Ui ui;
        ui.setupUi(dialog);
    };
}

class PlcPageDialog : public QDialog {
    Q_OBJECT
public:
    PlcPageDialog(PlcPage& page, bool isQVRD, const FormSetup& setup, const char* helpTopic, QWidget* parent);
    PlcPageBinder& binder() { return *m_binder; }

    // OK: the page's checks; closes with Accepted only when they pass.
    void tryAccept();

private:
    PlcPageBinder* m_binder;
};

// Whether the host runs a QApplication: without one no dialog may be created.
bool canShowDialogs();

} // namespace qvr::plc
