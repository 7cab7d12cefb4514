#pragma once
// A cursor that writes headings and "label: value" rows down the pages of a paged device,
// starting a new page (with the running title and "Page %d" at its foot) when a row does not
// fit. Values wrap within their column.
// [UI thread]
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

class PrintoutPage {
public:
    // Begins painting; isActive() is false when the device refused.
    PrintoutPage(QPagedPaintDevice& device, const QString& title, const QString& projectName);
    ~PrintoutPage();
    bool isActive() const { return m_painter.isActive(); }

    void heading(const QString& text); // large, bold
    void subHeading(const QString& text); // bold, a rule above it
    void field(const QString& label, const QString& value, int indent = 0);
    void space(double lines = 0.5);
    int pageNumber() const { return m_page; }

private:
    void startPage();
    void finishPage();
    void ensureRoom(int height);
    int lineHeight(const QFont& font) const;

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QString m_title;
    QString m_projectName;
    QFont m_headingFont;
    QFont m_subHeadingFont;
    QFont m_labelFont;
    QFont m_textFont;
    QFont m_footFont;
    int m_top = 0;
    int m_bottom = 0;
    int m_y = 0;
    int m_page = 0;
};
