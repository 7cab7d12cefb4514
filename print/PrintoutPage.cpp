/*
 * Writes rows down a paged device with a vertical cursor m_y that stays between m_top and
 * m_bottom, which startPage derives from the foot font's line height. The header band holds the
 * title on the left, the project name on the right and a rule. A footer band is kept free for the
 * page number. Each writer measures its height first, lets ensureRoom break the page if needed,
 * draws, then advances m_y. finishPage stamps the page number, and the destructor calls it for the
 * last page.
 */
#include "print/PrintoutPage.h"

#include <QFontMetrics>

namespace {

QFont arial(double points, bool bold)
{
    // The SansSerif style hint lets Qt fall back to some sans font when Arial is not installed.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// On a device 2000 px wide, labels get 640 px and values the remaining 1360.
constexpr double kLabelColumn = 0.32; // share of the width taken by the labels

} // namespace

PrintoutPage::PrintoutPage(QPagedPaintDevice& device, const QString& title, const QString& projectName)
    : m_device(device)
    , m_title(title)
    , m_projectName(projectName)
    , m_headingFont(arial(16, true))
    , m_subHeadingFont(arial(11, true))
    , m_labelFont(arial(9.5, true))
    , m_textFont(arial(9.5, false))
    , m_footFont(arial(8, false))
{
    // When painting cannot begin, no page is started and the destructor skips finishing; callers
    // check isActive().
    if (!m_painter.begin(&m_device))
        return;
    startPage();
}

PrintoutPage::~PrintoutPage()
{
    if (!m_painter.isActive())
        return;
    finishPage();
    m_painter.end();
}

int PrintoutPage::lineHeight(const QFont& font) const
{
    // Measured against the device, so heights are in its pixels at its resolution, not the
    // screen's.
    return QFontMetrics(font, &m_device).lineSpacing();
}

void PrintoutPage::startPage()
{
    ++m_page;
    const int width = m_device.width();
    m_painter.setFont(m_footFont);
    const int head = lineHeight(m_footFont);
    m_painter.drawText(QRect(0, 0, width, head), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    m_painter.drawText(QRect(0, 0, width, head), Qt::AlignRight | Qt::AlignVCenter, m_projectName);
    // With head = 40, the title band spans 0–40, the rule sits at 50, content starts at 80, and
    // content ends 80 px above the page's foot, where the page number takes the last 40.
    m_painter.drawLine(0, head + head / 4, width, head + head / 4);
    m_top = head * 2;
    m_bottom = m_device.height() - head * 2;
    m_y = m_top;
}

void PrintoutPage::finishPage()
{
    const int foot = lineHeight(m_footFont);
    m_painter.setFont(m_footFont);
    m_painter.drawText(QRect(0, m_device.height() - foot, m_device.width(), foot), Qt::AlignCenter,
        QString::asprintf("Page %d", m_page));
}

void PrintoutPage::ensureRoom(int height)
{
    // The m_y == m_top test lets a row taller than a whole page draw on a fresh page and run past
    // the bottom, instead of breaking pages without end.
    if (m_y + height <= m_bottom || m_y == m_top)
        return;
    finishPage();
    m_device.newPage();
    startPage();
}

void PrintoutPage::heading(const QString& text)
{
    const int height = lineHeight(m_headingFont) * 3 / 2;
    ensureRoom(height);
    m_painter.setFont(m_headingFont);
    m_painter.drawText(QRect(0, m_y, m_device.width(), height), Qt::AlignLeft | Qt::AlignTop, text);
    m_y += height;
}

void PrintoutPage::subHeading(const QString& text)
{
    const int line = lineHeight(m_subHeadingFont);
    // Three lines are reserved although the subheading advances only about 2.1 (line/2 + line/3 +
    // line + line/4), so it is not stranded at a page's foot without room for a row after it.
    ensureRoom(line * 3);
    m_y += line / 2;
    m_painter.drawLine(0, m_y, m_device.width(), m_y);
    m_y += line / 3;
    m_painter.setFont(m_subHeadingFont);
    m_painter.drawText(QRect(0, m_y, m_device.width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
    m_y += line + line / 4;
}

void PrintoutPage::field(const QString& label, const QString& value, int indent)
{
    const int width = m_device.width();
    const int indentPx = indent * lineHeight(m_textFont) * 2;
    const int labelWidth = static_cast<int>(width * kLabelColumn) - indentPx;
    const int valueLeft = indentPx + labelWidth;
    const int valueWidth = width - valueLeft;
    // The near-unbounded height lets wrapping grow freely; only the wrapped height of the value is
    // used.
    const QRect valueBox = QFontMetrics(m_textFont, &m_device)
                               .boundingRect(QRect(0, 0, valueWidth, 1 << 20), Qt::TextWordWrap, value);
    const int height = std::max(lineHeight(m_labelFont), valueBox.height());
    ensureRoom(height);
    m_painter.setFont(m_labelFont);
    m_painter.drawText(QRect(indentPx, m_y, labelWidth, height), Qt::AlignLeft | Qt::AlignTop, label);
    m_painter.setFont(m_textFont);
    m_painter.drawText(
        QRect(valueLeft, m_y, valueWidth, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
    m_y += height;
}

void PrintoutPage::space(double lines)
{
    // No ensureRoom here; the next row's own check breaks the page if the gap pushed m_y past the
    // bottom.
    m_y += static_cast<int>(lineHeight(m_textFont) * lines);
}
