#pragma once
// The window of the CSV and workbook commands while they run: a title, the caption line, the
// status line and a bar, with Cancel. It is the core's progress sink and caption: the command
// asks about Cancel between rows, which lets the window repaint and see the click (at most every
// few tens of milliseconds, so a fast import is not slowed by repainting).
// [UI thread]
#include "interchange/TableFlows.h"
#include "project/ProgressSink.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

namespace Ui {
class TableProgressWindow;
}

class TableProgressWindow final : public QDialog, public qvr::IProgressSink, public qvr::IProgressCaption {
    Q_OBJECT
public:
    explicit TableProgressWindow(QWidget* parent = nullptr);
    ~TableProgressWindow() override;

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void setText(const std::string& text) override;
    bool cancelRequested() override;
    void setTitle(const std::string& title) override;
    void setCaption(const std::string& caption) override;

    QString caption() const;
    QString status() const;
    int value() const;
    // Cancel, Escape and the close button: the command stops at its next row.
    void reject() override;
    bool cancelled() const { return m_cancelled; }

private:
    std::unique_ptr<Ui::TableProgressWindow> m_ui;
    QElapsedTimer m_sinceEvents;
    bool m_cancelled = false;
};
