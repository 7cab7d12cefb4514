/*
 * Gives each command of the export/import toolbar a name and a drawn icon, built from the flags in
 * kButtons. utilitiesName() builds the name from the three flags. utilitiesIcon() paints on one
 * transparent square: a file picture from the resources, a CSV mark for non-workbooks, a badge for
 * messages or network, then the direction arrow. decorateUtilitiesBar() looks up each command's
 * action in the main frame and sets its icon and tooltip, and sets the accessible name when the
 * toolbar has a widget for the action.
 */
#include "app/UtilitiesToolbar.h"

#include "app/MainFrame.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

namespace {

// These are the eight combinations of the three flags, one per command, in the order command,
// isExport, messages, workbook.
constexpr UtilitiesButton kButtons[] = {
    {Command::ExportMessagesExcel, true, true, true},
    {Command::ExportMessagesCsv, true, true, false},
    {Command::ImportMessagesExcel, false, true, true},
    {Command::ImportMessagesCsv, false, true, false},
    {Command::ExportNetworkExcel, true, false, true},
    {Command::ExportNetworkCsv, true, false, false},
    {Command::ImportNetworkExcel, false, false, true},
    {Command::ImportNetworkCsv, false, false, false},
};

constexpr int kSide = 48; // drawn large, scaled down by the toolbar

// An arrow along the bottom: pointing right, out of the file, for an export (green); pointing
// left, into the file, for an import (blue).
void drawArrow(QPainter& p, bool isExport)
{
    const QColor colour = isExport ? QColor(0x2e, 0x7d, 0x32) : QColor(0x15, 0x65, 0xc0);
    // With kSide 48 the arrow's axis is at y 37.44 and runs from x 17.28 to 47.04.
    const qreal y = kSide * 0.78;
    const qreal left = kSide * 0.36;
    const qreal right = kSide * 0.98;
    QPainterPath arrow;
    const qreal head = kSide * 0.2;
    const qreal shaft = kSide * 0.07;
    // Seven points run from the shaft around the head and back. Export puts the tip at the right
    // and import mirrors it to the left; the head half-height is 9.6 and the shaft half-height
    // 3.36 at kSide 48.
    if (isExport) {
        arrow.moveTo(left, y - shaft);
        arrow.lineTo(right - head, y - shaft);
        arrow.lineTo(right - head, y - head);
        arrow.lineTo(right, y);
        arrow.lineTo(right - head, y + head);
        arrow.lineTo(right - head, y + shaft);
        arrow.lineTo(left, y + shaft);
    } else {
        arrow.moveTo(right, y - shaft);
        arrow.lineTo(left + head, y - shaft);
        arrow.lineTo(left + head, y - head);
        arrow.lineTo(left, y);
        arrow.lineTo(left + head, y + head);
        arrow.lineTo(left + head, y + shaft);
        arrow.lineTo(right, y + shaft);
    }
    arrow.closeSubpath();
    // The arrow is drawn last, and its white outline separates it from the file picture beneath.
    p.setPen(QPen(Qt::white, kSide * 0.04));
    p.setBrush(colour);
    p.drawPath(arrow);
}

// A round badge at the top right: "M" for messages (orange), "N" for the network (purple).
void drawBadge(QPainter& p, bool messages)
{
    // At kSide 48 the badge spans x 24.96 to 48 and y 0 to 23.04, the top-right corner.
    const QRectF circle(kSide * 0.52, 0, kSide * 0.48, kSide * 0.48);
    p.setPen(QPen(Qt::white, kSide * 0.04));
    p.setBrush(messages ? QColor(0xe6, 0x51, 0x00) : QColor(0x6a, 0x1b, 0x9a));
    p.drawEllipse(circle);
    QFont font;
    font.setBold(true);
    // At kSide 48 this is 15 pixels, since 15.36 is truncated.
    font.setPixelSize(static_cast<int>(kSide * 0.32));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(circle, Qt::AlignCenter, messages ? QStringLiteral("M") : QStringLiteral("N"));
}

} // namespace

QIcon utilitiesIcon(const UtilitiesButton& button)
{
    QPixmap pixmap(kSide, kSide);
    // The transparent fill lets only the drawn shapes show against the toolbar.
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QIcon file(button.workbook ? QStringLiteral(":/icons/x-office-spreadsheet.png")
                                         : QStringLiteral(":/icons/text-x-generic.png"));
        // The file picture takes the left three quarters: 36 by 36 at (0, 4) when kSide is 48.
        file.paint(&p, QRect(0, kSide / 10, kSide * 3 / 4, kSide * 3 / 4));
        if (!button.workbook) {
            // The CSV file's own mark, so that it differs from the workbook without colour too.
            QFont font;
            font.setBold(true);
            font.setPixelSize(kSide / 5);
            p.setFont(font);
            p.setPen(QColor(0x37, 0x47, 0x4f));
            // The mark is centred in a band 36 wide and 16 high, starting 12 down, in a 9-pixel
            // bold font.
            p.drawText(QRect(0, kSide / 4, kSide * 3 / 4, kSide / 3), Qt::AlignCenter, QStringLiteral("CSV"));
        }
        // Later drawing covers earlier drawing, so the arrow lies over the file picture.
        drawBadge(p, button.messages);
        drawArrow(p, button.isExport);
    }
    return QIcon(pixmap);
}

QString utilitiesName(const UtilitiesButton& button)
{
    const QString verb = button.isExport ? QStringLiteral("Export") : QStringLiteral("Import");
    const QString what = button.messages ? QStringLiteral("Messages") : QStringLiteral("Network");
    const QString preposition = button.isExport ? QStringLiteral("to") : QStringLiteral("from");
    const QString format = button.workbook ? QStringLiteral("Excel") : QStringLiteral("CSV");
    // The four parts are joined by spaces: export, network and CSV give "Export Network to CSV".
    return QStringLiteral("%1 %2 %3 %4").arg(verb, what, preposition, format);
}

void decorateUtilitiesBar(MainFrame& frame, QToolBar& bar)
{
    for (const UtilitiesButton& button : kButtons) {
        QAction* action = frame.action(button.command);
        const QString name = utilitiesName(button);
        action->setIcon(utilitiesIcon(button));
        action->setToolTip(name);
        // widgetForAction gives null when the action has no button on this bar, and then only the
        // icon and tooltip are set.
        if (QWidget* widget = bar.widgetForAction(action))
            widget->setAccessibleName(name);
    }
}
