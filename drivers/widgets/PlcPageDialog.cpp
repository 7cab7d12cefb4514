/*
 * Builds a dialog from a form-setup callback and binds the page's fields to its controls. It then
 * wires the buttonBox so that OK goes through tryAccept, and the dialog closes only when the
 * binder's checks pass. canShowDialogs lets callers find out first whether widgets may be created
 * at all.
 */
#include "drivers/widgets/PlcPageDialog.h"

#include "help/HelpWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

namespace qvr::plc {

PlcPageDialog::PlcPageDialog(
    PlcPage& page, bool isQVRD, const FormSetup& setup, const char* helpTopic, QWidget* parent)
    : QDialog(parent)
{
    // The form must exist before the binder is made, because binding looks its controls up by
    // name.
    setup(this);
    // Parented to the dialog, so Qt deletes the binder along with it.
    m_binder = new PlcPageBinder(page, isQVRD, this);
    // Missing controls are only logged; the dialog still opens with the fields it could bind.
    if (!m_binder->missingControls().isEmpty())
        qWarning("The form of \"%s\" lacks the controls %s", page.title(),
            qPrintable(m_binder->missingControls().join(", ")));
    // A form without a child named buttonBox gets no OK, Cancel or Help wiring.
    if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox")) {
        connect(buttons, &QDialogButtonBox::accepted, this, &PlcPageDialog::tryAccept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        help::attachHelp(this, buttons->button(QDialogButtonBox::Help), QString::fromLatin1(helpTopic));
    }
}

void PlcPageDialog::tryAccept()
{
    if (m_binder->acceptValues())
        accept();
}

bool canShowDialogs()
{
    // Without an instance, or with only a non-GUI QCoreApplication, the cast yields null and the
    // answer is false.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace qvr::plc
