#pragma once
// "Message Preview": the message drawn by the core's renderer as the chosen slave would show it,
// moving on a timer whose interval follows the message's scroll rate; "Group" and "Unit" pick the
// slave whose display model applies, the model's details are shown beside them, and scroll bars
// look over a display larger than the 4 x 20 field. Modeless: the message list and the editor
// hand it the message to show.
// [UI thread]
#include "document/QVRProApp.h"
#include "message/PreviewRenderer.h"
#include "message/PreviewSetup.h"

#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>

class QTimer;

namespace Ui {
class PreviewWindow;
}

// The 480 x 128 field of LED dots with the centre tick above it.
class PreviewField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickHeight = 7;
    static constexpr int kMargin = 6;

    explicit PreviewField(QWidget* parent = nullptr);
    void setPicture(const qvr::PixelBuffer& pixels);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(const CQVRProApp& app, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Shows this message (a copy is kept) from the start, on its own target unit when it goes to
    // slaves, else on the generic slave.
    void showMessage(const CMessage& message);
    // One timer tick and the redraw it brings (the timer calls it).
    void tick();
    // Picks the slave (nullopt: the generic slave) and starts the message again on its display.
    void chooseUnit(std::optional<qvr::SlaveAddress> unit);

    const qvr::DisplaySimulation* simulation() const { return m_simulation.get(); }
    int timerInterval() const;

private:
    void fillGroups();
    void fillUnits(int group);
    void rebuild();
    void redraw();
    void onUnitPicked();

    const CQVRProApp& m_app;
    CMessage m_message;
    std::optional<qvr::SlaveAddress> m_unit;
    std::unique_ptr<qvr::DisplaySimulation> m_simulation;
    std::unique_ptr<Ui::PreviewWindow> m_ui;
    QTimer* m_timer = nullptr;
    bool m_filling = false;
};
