#pragma once
// The window of `qvrpanel-sim --display`: the panel's LED field as the panel shows it, and under
// it the panel's address and links, what the field shows and the last requests. It only shows
// what the field driver (simview) has drawn; a timer asks the driver to bring the field up to
// date when it wants to be asked again.
// [UI thread]
#include "simview/FieldDriver.h"
#include "simview/StatusLine.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

namespace qvr::simprogram {

// The LED field, scaled by whole steps to the room it has, on black.
class FieldView final : public QWidget {
public:
    explicit FieldView(QWidget* parent = nullptr);
    void setPicture(const PixelBuffer& picture);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

class FieldWindow final : public QWidget {
public:
    FieldWindow(const sim::PanelSimulator& panel, simview::FieldDriver& driver, simview::PanelLinks links);

    // Brings the field and the lines up to date now (the timer does so by itself).
    void refresh();

private:
    const sim::PanelSimulator& m_panel;
    simview::FieldDriver& m_driver;
    simview::PanelLinks m_links;
    FieldView* m_view = nullptr;
    QLabel* m_linkLine = nullptr;
    QLabel* m_shownLine = nullptr;
    QLabel* m_requestsLine = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace qvr::simprogram
