#pragma once
// A progress bar that draws a centred text over itself: the status of a panel operation, or
// the percentage when no text is set. Where the bar ends, the text changes colour, so it stays
// readable over the filled and the empty part alike.
// [UI thread]
#include <QColor>
#include <QString>
#include <QWidget>

class CTextProgressCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CTextProgressCtrl(QWidget* parent = nullptr);
    ~CTextProgressCtrl() override;

    // Stores both bounds; the bar is not redrawn until the position changes.
    void SetRange(int lower, int upper);
    int lowerBound() const { return m_lower; }
    int upperBound() const { return m_upper; }
    // A position above the upper bound wraps to the lower bound (the bar starts again from
    // empty). Redraws at once when the filled width changes. Returns the previous position.
    int SetPos(int position);
    int GetPos() const { return m_position; }
    int StepIt() { return SetPos(m_position + m_step); }
    int OffsetPos(int delta) { return SetPos(m_position + delta); }
    // Returns the previous step.
    int SetStep(int step);

    void SetShowText(bool show);
    bool showText() const { return m_showText; }
    // The text shown instead of the percentage (empty: the percentage).
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // What is drawn over the bar when show text is set.
    QString displayedText() const;

    void SetForeColour(const QColor& colour) { m_fore = colour; }
    void SetBkColour(const QColor& colour) { m_background = colour; }
    void SetTextForeColour(const QColor& colour) { m_textFore = colour; }
    void SetTextBkColour(const QColor& colour) { m_textBackground = colour; }
    QColor GetForeColour() const { return m_fore; }
    QColor GetBkColour() const { return m_background; }
    QColor GetTextForeColour() const { return m_textFore; }
    QColor GetTextBkColour() const { return m_textBackground; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double fraction() const;

    int m_position = 0;
    int m_step = 1;
    int m_upper = 100;
    int m_lower = 0;
    QString m_text;
    bool m_showText = false;
    int m_barWidth = -1;
    QColor m_fore;
    QColor m_background {192, 192, 192};
    QColor m_textFore;
    QColor m_textBackground;
};
