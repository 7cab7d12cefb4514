#pragma once
// What the transfer and read-back windows share: the transfer mode, the step marks, the status
// line with its bar, and Start / Cancel / Communication Setup. Start runs the operation as the
// program's modal operation (app/PanelRun.h): the window stays painted, Cancel aborts the
// running request and the window closes when the operation has stopped; after a success the
// window closes, after a failure it stays with the outcome in its status line. Cancel (or
// closing the window) while nothing runs closes the window.
// [UI thread]
#include "app/PanelRun.h"
#include "app/TextProgressCtrl.h"
#include "panelops/TransferMode.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace Ui {
class PanelOperationDialog;
}

class PanelOperationDialog : public QDialog {
    Q_OBJECT
public:
    ~PanelOperationDialog() override;

    qvr::TransferMode mode() const;
    void setMode(qvr::TransferMode mode);
    // Whether step mark `index` (0-based) is showing.
    bool stepMarked(int index) const;
    bool running() const { return m_run->running(); }
    QString statusLine() const;
    CTextProgressCtrl& bar();
    QPushButton& startButton();
    QPushButton& cancelButton();

    // Cancel, Escape and the window's close button.
    void reject() override;

protected:
    // `stepTexts` are the step marks' captions; `startText` the start button's. `prompt` shows
    // the operation's texts; a subclass tells through outcomePrompt().
    PanelOperationDialog(const QString& title, const std::vector<const char*>& stepTexts,
        const QString& startText, std::function<void()> communicationSetup, qvr::IUserPrompt& prompt,
        QWidget* parent);

    // The place above the modes for a subclass's own fields.
    QBoxLayout& topArea();
    // Puts a subclass's options under the bar; Tab reaches them after the modes.
    void addOptions(QWidget& options);
    qvr::IProgressSink& sink() { return m_run->progress(); }
    // The prompt the operation tells through: one failure is one box, and the window keeps the
    // last text as its outcome.
    qvr::IUserPrompt& outcomePrompt() { return m_run->prompt(); }

    // The operation itself: true when it succeeded (the window then closes).
    virtual bool runOperation() = 0;
    // Shows step mark `index` (0-based).
    void markStep(int index);
    void clearMarks();
    // Called whenever the mode changes (a subclass enables its options).
    virtual void modeChanged() { }

private:
    void addStepMarks(const std::vector<const char*>& stepTexts);
    void onStart();
    // Start, Communication Setup (when there is one) and the modes.
    void setControlsEnabled(bool enabled);

    std::unique_ptr<Ui::PanelOperationDialog> m_ui;
    std::vector<QLabel*> m_marks;
    std::unique_ptr<PanelRun> m_run;
    bool m_hasSetup = false;
};
