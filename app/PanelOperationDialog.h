#pragma once
// What the transfer and read-back windows share: the transfer mode, the step marks, the status
// line with its bar, and Start / Cancel / Communication Setup. The operation runs on the GUI
// thread inside the window; while it waits for the panel, the window's progress sink lets Qt
// handle pending events, so the window repaints and Cancel aborts the running request. Cancel
// (or closing the window) while nothing runs closes the window; while a request runs it aborts
// the request and the window closes when the operation has stopped.
// [UI thread]
#include "app/TextProgressCtrl.h"
#include "panelops/TransferMode.h"
#include "project/ProgressSink.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace Ui {
class PanelOperationDialog;
}

// The window's bar and status line as the core's progress sink; Cancel is a flag the window sets.
// A transfer reports every message; the bar and the line take the newest values only when the
// window gets its turn (at most every few tens of milliseconds), so the window costs little more
// than the transfer itself while staying current to the eye.
class PanelRunSink final : public qvr::IProgressSink {
public:
    PanelRunSink(CTextProgressCtrl& bar, QLabel& status)
        : m_bar(bar)
        , m_status(status)
    {
    }
    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void setText(const std::string& text) override;
    bool cancelRequested() override;

    void requestCancel() { m_cancel = true; }
    void reset() { m_cancel = false; }
    // Shows the newest bar position and status line now.
    void flush();

private:
    CTextProgressCtrl& m_bar;
    QLabel& m_status;
    bool m_cancel = false;
    std::optional<int> m_value;
    std::optional<QString> m_text;
    QElapsedTimer m_sinceEvents;
    QElapsedTimer m_sinceShown;
};

class PanelOperationDialog : public QDialog {
    Q_OBJECT
public:
    ~PanelOperationDialog() override;

    qvr::TransferMode mode() const;
    void setMode(qvr::TransferMode mode);
    // Whether step mark `index` (0-based) is showing.
    bool stepMarked(int index) const;
    bool running() const { return m_running; }
    QString statusLine() const;
    CTextProgressCtrl& bar();
    QPushButton& startButton();
    QPushButton& cancelButton();

    // Cancel, Escape and the window's close button.
    void reject() override;

protected:
    // `stepTexts` are the step marks' captions; `startText` the start button's.
    PanelOperationDialog(const QString& title, const std::vector<const char*>& stepTexts,
        const QString& startText, std::function<void()> communicationSetup, QWidget* parent);

    // The place above the modes for a subclass's own fields.
    QBoxLayout& topArea();
    // Puts a subclass's options under the bar; Tab reaches them after the modes.
    void addOptions(QWidget& options);
    PanelRunSink& sink() { return m_sink; }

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
    PanelRunSink m_sink;
    bool m_hasSetup = false;
    bool m_running = false;
    bool m_closeAfterRun = false;
};
