#pragma once
// Long work of the core (saving, loading, importing) shown in a modal progress dialog with a
// status line and Cancel. The dialog appears only when the work lasts; cancelRequested() lets
// Qt handle pending events so the window repaints and Cancel is seen.
// [UI thread]
#include "project/ProgressSink.h"

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <memory>

class ProgressDialogSink final : public qvr::IProgressSink {
public:
    explicit ProgressDialogSink(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    ~ProgressDialogSink() override;
    void setParent(QWidget* parent) { m_parent = parent; }

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void setText(const std::string& text) override;
    bool cancelRequested() override;
    // Closes the dialog; the next setRange opens a new one.
    void finish();

private:
    QProgressDialog& dialog();

    QPointer<QWidget> m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
};
