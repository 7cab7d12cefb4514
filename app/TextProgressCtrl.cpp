/*
 * Draws a progress bar as two rectangles split at the fraction of the range reached. The optional
 * centred text is drawn twice under complementary clips, so each part gets its own text colour.
 * SetPos stores the position, reports changes to assistive technology, and repaints only when the
 * filled width in pixels changes; m_barWidth caches that width, and a resize clears it. Screen
 * readers see the widget through TextProgressAccessible, whose factory the first constructed bar
 * installs.
 */
#include "app/TextProgressCtrl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

// What a screen reader hears of the bar: a progress bar whose value is what the bar shows (the
// percentage or its text), with its position between its bounds.
class TextProgressAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TextProgressAccessible(CTextProgressCtrl* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // This object answers the value interface itself, giving the reader the position and the
        // bounds; other interfaces fall back to the widget's own.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return bar().displayedText();
        return QAccessibleWidget::text(type);
    }
    QVariant currentValue() const override { return bar().GetPos(); }
    void setCurrentValue(const QVariant&) override { } // the work moves it, not the reader
    QVariant maximumValue() const override { return bar().upperBound(); }
    QVariant minimumValue() const override { return bar().lowerBound(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    // The cast holds because the factory builds this interface only for objects whose class name
    // is CTextProgressCtrl.
    const CTextProgressCtrl& bar() const { return *static_cast<const CTextProgressCtrl*>(widget()); }
};

QAccessibleInterface* accessibleTextProgress(const QString& className, QObject* object)
{
    // Qt asks the factory about every accessible object; returning nullptr lets Qt use its other
    // factories for the rest.
    if (className == QLatin1String("CTextProgressCtrl") && object != nullptr && object->isWidgetType())
        return new TextProgressAccessible(static_cast<CTextProgressCtrl*>(object));
    return nullptr;
}

} // namespace

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent)
    : QWidget(parent)
    , m_fore(palette().color(QPalette::Highlight))
    , m_textFore(palette().color(QPalette::Highlight))
    , m_textBackground(palette().color(QPalette::Window))
{
    // Every pixel is painted each time: nothing to erase first, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A function-local static runs its initialiser once per process, so only the first bar
    // installs the factory.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleTextProgress);
        return true;
    }();
    Q_UNUSED(accessible);
}

CTextProgressCtrl::~CTextProgressCtrl() = default;

void CTextProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

double CTextProgressCtrl::fraction() const
{
    // An empty or inverted range, such as SetRange(5, 5), yields 0 instead of dividing by zero.
    // Range 0..200 at position 50 gives 0.25.
    if (m_lower >= m_upper)
        return 0.0;
    return static_cast<double>(m_position - m_lower) / static_cast<double>(m_upper - m_lower);
}

int CTextProgressCtrl::SetPos(int position)
{
    const int previous = m_position;
    // With range 0..100, SetPos(101) sets 0, while SetPos(100) keeps 100.
    m_position = position > m_upper ? m_lower : position;
    if (m_position != previous && QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, m_position);
        QAccessible::updateAccessibility(&changed);
    }
    // A 240-pixel bar at fraction 0.5 is 120 pixels wide, and later positions that still give 120
    // skip the repaint. repaint() draws immediately instead of waiting for the event loop.
    const int width = static_cast<int>(fraction() * rect().width());
    if (width != m_barWidth) {
        m_barWidth = width;
        repaint();
    } else if (m_showText && m_text.isEmpty()) {
        // The percentage may change while the filled width does not.
        update();
    }
    return previous;
}

int CTextProgressCtrl::SetStep(int step)
{
    const int previous = m_step;
    // StepIt adds this step to the position.
    m_step = step;
    return previous;
}

void CTextProgressCtrl::SetShowText(bool show)
{
    // update() only schedules a paint, so that paint sees m_showText as set on the next line.
    if (show != m_showText)
        update();
    m_showText = show;
}

void CTextProgressCtrl::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The text is also given as the accessible description.
    setAccessibleDescription(text);
    update();
}

QString CTextProgressCtrl::displayedText() const
{
    if (!m_text.isEmpty())
        return m_text;
    // The percentage is truncated: fraction 0.999 shows 99%, and only the upper bound shows 100%.
    return QStringLiteral("%1%").arg(static_cast<int>(fraction() * 100.0));
}

QSize CTextProgressCtrl::sizeHint() const
{
    // The height is one text line plus 8 pixels. The width of 240 is only a preference, since the
    // Expanding policy lets the bar stretch horizontally.
    return {240, fontMetrics().height() + 8};
}

void CTextProgressCtrl::paintEvent(QPaintEvent*)
{
    // An empty range paints nothing: what was there stays.
    if (m_lower >= m_upper)
        return;
    const QRect client = rect();
    // This width uses the same calculation as SetPos, so the painted edge matches the cached
    // m_barWidth.
    const int filledWidth = static_cast<int>(client.width() * fraction());
    const QRect filled(client.left(), client.top(), filledWidth, client.height());
    const QRect empty(
        client.left() + filledWidth, client.top(), client.width() - filledWidth, client.height());

    // Qt paints a widget into its back buffer and shows it in one go.
    QPainter painter(this);
    painter.fillRect(filled, m_fore);
    painter.fillRect(empty, m_background);
    if (!m_showText)
        return;
    const QString shown = displayedText();
    // Both passes draw across the whole rect, so a letter crossing the edge takes m_textBackground
    // over the filled part and m_textFore over the empty part.
    painter.setClipRect(filled);
    painter.setPen(m_textBackground);
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.setClipRect(empty);
    painter.setPen(m_textFore);
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void CTextProgressCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // After a resize the same fraction gives a different width, so the cache is cleared and the
    // next SetPos repaints.
    m_barWidth = -1;
}
