#pragma once
// The window of long work that is not panel work: the CSV and workbook commands and the project
// file's loads and saves. A title, the caption line, the status line and a bar, with Cancel
// where the work can stop. The window owns the work's operation (app/ModalOperation.h): it is
// the work's progress sink, keeps the window painted, answers Cancel (the work stops at its next
// row) and hides the window when the work ends. For work that is usually short the window shows
// only once the work has lasted a while; it never shows after the work ended.
// [UI thread]
#include "app/ModalOperation.h"
#include "interchange/TableFlows.h"

#include <QDialog>

#include <chrono>
#include <functional>
#include <memory>

namespace Ui {
class ProgressWindow;
}

class ProgressWindow final : public QDialog, public qvr::IProgressCaption {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // The work's progress sink.
    ModalOperation& operation() { return m_operation; }
    // Runs `work` (true on success) with this window as its progress; false also when it could
    // not start because another operation runs.
    bool run(const std::function<bool()>& work);
    // The window shows by itself once work has run this long (without it, the caller shows it).
    void showWhenLasting(std::chrono::milliseconds after);
    // Whether Cancel is offered (work that never asks about it offers none).
    void setCancellable(bool cancellable);

    void setTitle(const std::string& title) override;
    void setCaption(const std::string& caption) override;

    QString caption() const;
    QString status() const;
    int value() const;
    // Cancel, Escape and the close button: running work stops at its next row.
    void reject() override;
    bool cancelled() const { return m_operation.cancelled(); }

private:
    ModalOperation::Display display();

    std::unique_ptr<Ui::ProgressWindow> m_ui;
    ModalOperation m_operation;
};
