/*
 * Shows core progress in a QProgressDialog created on the first call that needs it and destroyed
 * by finish. setValue calls finish once the value reaches the maximum, so a later setter opens a
 * new dialog. The dialog is window-modal, and auto close and reset are off, so only this class
 * decides when the dialog goes.
 */
#include "app/ProgressDialogSink.h"

#include <QCoreApplication>

namespace {
// Work shorter than this shows no dialog at all.
constexpr int kShowAfterMs = 400;
} // namespace

ProgressDialogSink::~ProgressDialogSink() = default;

QProgressDialog& ProgressDialogSink::dialog()
{
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_parent);
        m_dialog->setWindowTitle(QStringLiteral("QVRPro"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(kShowAfterMs);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumWidth(360);
    }
    return *m_dialog;
}

void ProgressDialogSink::setRange(int minimum, int maximum)
{
    dialog().setRange(minimum, maximum);
    dialog().setValue(minimum);
}

void ProgressDialogSink::setValue(int value)
{
    dialog().setValue(value);
    // Example: after setRange(0, 10), setValue(10) closes the dialog.
    if (value >= dialog().maximum())
        finish();
}

void ProgressDialogSink::setText(const std::string& text)
{
    dialog().setLabelText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

bool ProgressDialogSink::cancelRequested()
{
    // Before any dialog exists there is nothing to cancel, and no events are handled.
    if (!m_dialog)
        return false;
    // The modal-progress idiom: pending events (repaint, the Cancel click) are handled here.
    QCoreApplication::processEvents();
    // Checked again because the events just handled may have led to finish resetting the dialog.
    return m_dialog && m_dialog->wasCanceled();
}

void ProgressDialogSink::finish()
{
    m_dialog.reset();
}
