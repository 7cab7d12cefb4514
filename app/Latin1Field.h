#pragma once
// Fields whose text the project keeps as Latin-1 bytes - group and unit names, notes, the
// blink delimiters - refuse a character that has no Latin-1 byte as it is typed, pasted or
// composed, as the message text box does: the field stays as it was and a notice beside it
// names the character. What such a field holds can then be taken with toLatin1 unchanged.
// [UI thread]
#include <QPlainTextEdit>
#include <QString>

class QComboBox;
class QLineEdit;

// "'€' is not a character the project file can hold".
QString latin1RefusalNotice(const QString& character);

// The field refuses such input (an editable combo box: its line edit).
void keepLatin1(QLineEdit& field);
void keepLatin1(QComboBox& field);

// The notice the field showed last; empty when it has refused nothing.
QString lastLatin1Refusal(const QWidget& field);

// A notes box that refuses such input.
class Latin1PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Latin1PlainTextEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // False (and the notice shown) when the text holds a character without a Latin-1 byte.
    bool accepts(const QString& text);
};
