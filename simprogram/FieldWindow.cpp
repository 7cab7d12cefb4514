/*
 * FieldView keeps its own copy of the driver's picture and paints it centred on black, enlarged by
 * a whole factor. FieldWindow drives a cycle on a single-shot timer: refresh asks the driver to
 * advance to now, shows its picture and three status lines, and restarts the timer with the delay
 * the driver returned. The constructor calls refresh once to start that cycle.
 */
#include "simprogram/FieldWindow.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace qvr::simprogram {

FieldView::FieldView(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName("LED field");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FieldView::setPicture(const PixelBuffer& picture)
{
    // The buffer's rows are packed RGB: the image is copied so that it owns its bytes.
    m_image = QImage(
        picture.rgb().data(), picture.width(), picture.height(), picture.width() * 3, QImage::Format_RGB888)
                  .copy();
    update();
}

QSize FieldView::sizeHint() const
{
    // 960x256 before the first picture, then twice the picture's size.
    return m_image.isNull() ? QSize(960, 256) : m_image.size() * 2;
}

QSize FieldView::minimumSizeHint() const
{
    // Twice the field: its dots are 4 pixels, too small to read at 1:1 on most screens.
    return m_image.isNull() ? QSize(960, 256) : m_image.size() * 2;
}

void FieldView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    // Whole steps keep every LED dot the same shape.
    const int scale = std::max(1, std::min(width() / m_image.width(), height() / m_image.height()));
    const QSize size = m_image.size() * scale;
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_image);
}

FieldWindow::FieldWindow(
    const sim::PanelSimulator& panel, simview::FieldDriver& driver, simview::PanelLinks links)
    : m_panel(panel)
    , m_driver(driver)
    , m_links(std::move(links))
    , m_view(new FieldView(this))
    , m_linkLine(new QLabel(this))
    , m_shownLine(new QLabel(this))
    , m_requestsLine(new QLabel(this))
    , m_timer(new QTimer(this))
{
    // The title shows the address as group:unit, its top four bits and its low twelve.
    const sim::PanelSimConfig config = m_panel.config();
    setWindowTitle(QStringLiteral("Virtual panel %1:%2 - qvrpanel-sim")
                       .arg(config.address >> 12)
                       .arg(config.address & 0x0FFF));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    for (QLabel* line : {m_linkLine, m_shownLine, m_requestsLine}) {
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    // Single-shot, so each refresh sets its own delay from the driver instead of a fixed period.
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
    refresh();
}

void FieldWindow::refresh()
{
    // The returned milliseconds are how long the driver wants to wait before it is advanced again.
    const int nextMs = m_driver.advance(simview::FieldDriver::Clock::now());
    m_view->setPicture(m_driver.picture());
    const QString shown = QString::fromStdString("Showing " + m_driver.field().shownText());
    m_view->setAccessibleDescription(shown);
    m_linkLine->setText(QString::fromStdString(simview::panelLinkLine(m_panel.config(), m_links)));
    m_shownLine->setText(shown);
    m_requestsLine->setText(QString::fromStdString(simview::lastRequestsLine(m_panel.recentRequests())));
    m_timer->start(nextMs);
}

} // namespace qvr::simprogram
