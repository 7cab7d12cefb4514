#pragma once
// "Frame Monitor" (View menu): every frame the panel link sends and receives, as it happens -
// the list of frames (time, direction, code, address, record type, length, status, bytes) with
// failed attempts, bad checksums and retries coloured, the decoded fields of the selected frame,
// and its bytes in hex with the selected field highlighted. Pause stops the list moving (frames
// are still recorded), Clear forgets them, Save As Text writes them one line each.
// The link's trace hook records each frame on the link's worker; the window takes them in
// batches on a timer, so watching never slows a transfer. At most a bounded number of frames is
// kept: the oldest go first.
// [UI thread]
#include "panelops/FrameLog.h"
#include "panelops/PanelLink.h"
#include "project/UserPrompt.h"

#include <QWidget>

#include <memory>

class FrameLogModel;
class QTimer;
namespace Ui {
class FrameMonitorWindow;
}

class FrameMonitorWindow final : public QWidget {
    Q_OBJECT
public:
    // Installs the trace hook on `link` for as long as the window lives; `capacity` frames kept.
    FrameMonitorWindow(qvr::PanelLink& link, qvr::IUserPrompt& prompt,
        size_t capacity = qvr::FrameLog::kDefaultCapacity, QWidget* parent = nullptr);
    ~FrameMonitorWindow() override;

    FrameLogModel& model() { return *m_model; }
    const qvr::FrameLog& log() const { return *m_log; }
    // Takes what arrived now instead of at the next tick (tests, and the window on showing).
    void refresh();
    void setPaused(bool paused);
    bool paused() const;
    void clear();
    // Writes every kept frame as text; false with `error` filled when the file could not be written.
    bool saveText(const QString& path, QString& error) const;
    // Selects a row and shows its fields and bytes.
    void selectRow(int row);
    QString fieldsText() const;
    QString hexText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void askAndSave();
    void showFrame(int row);
    void highlightField();
    void updateCount();

    qvr::PanelLink& m_link;
    qvr::IUserPrompt& m_prompt;
    std::shared_ptr<qvr::FrameLog> m_log;
    std::unique_ptr<Ui::FrameMonitorWindow> m_ui;
    FrameLogModel* m_model;
    QTimer* m_tick;
    int m_shownRow = -1;
};
