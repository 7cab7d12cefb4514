/*
 * Keeps non-Latin-1 characters out of line edits through a validator and out of plain text edits
 * through overridden input handlers. Both paths report a refusal through showRefusal, which beeps,
 * shows a tooltip below the field and stores the notice in a dynamic property. lastLatin1Refusal
 * reads that property back; for a combo box it reads the property of the line edit, where
 * keepLatin1 put the validator.
 */
#include "app/Latin1Field.h"

#include "app/Latin1Text.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QToolTip>
#include <QValidator>

#include <functional>

namespace {

// The property is shared by showRefusal and lastLatin1Refusal; nothing here clears it, so it keeps
// the last notice after later accepted edits.
constexpr const char* kRefusalProperty = "latin1Refusal";

void showRefusal(QWidget& field, const QString& character)
{
    const QString notice = latin1RefusalNotice(character);
    field.setProperty(kRefusalProperty, notice);
    QApplication::beep();
    // The tooltip sits at the field's bottom-left corner, mapped to global coordinates.
    QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), notice, &field);
}

// Refuses a whole edit (a key, a paste, a composed text) whose result would hold a character
// without a Latin-1 byte: QLineEdit keeps its text as it was before an Invalid edit.
class Latin1Validator : public QValidator {
public:
    // Parented to the field, so the validator is destroyed with it.
    Latin1Validator(QLineEdit& field)
        : QValidator(&field)
        , m_field(field)
    {
    }

    // Answers only Acceptable or Invalid, never Intermediate; the cursor position is not used.
    State validate(QString& input, int&) const override
    {
        const auto refused = firstNonLatin1(input);
        if (!refused)
            return Acceptable;
        showRefusal(m_field, refused->character);
        return Invalid;
    }

private:
    QLineEdit& m_field;
};

} // namespace

QString latin1RefusalNotice(const QString& character)
{
    return QObject::tr("'%1' is not a character the project file can hold").arg(character);
}

void keepLatin1(QLineEdit& field)
{
    // Replaces any validator the field already had.
    field.setValidator(new Latin1Validator(field));
}

void keepLatin1(QComboBox& field)
{
    // A combo box that is not editable has no line edit, and nothing happens.
    if (QLineEdit* line = field.lineEdit())
        keepLatin1(*line);
}

QString lastLatin1Refusal(const QWidget& field)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(&field); combo && combo->lineEdit())
        return combo->lineEdit()->property(kRefusalProperty).toString();
    return field.property(kRefusalProperty).toString();
}

Latin1PlainTextEdit::Latin1PlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

bool Latin1PlainTextEdit::accepts(const QString& text)
{
    const auto refused = firstNonLatin1(text);
    if (refused)
        showRefusal(*this, refused->character);
    return !refused;
}

void Latin1PlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Navigation and modifier keys carry empty text, which firstNonLatin1 accepts, so they always
    // pass.
    if (!accepts(event->text()))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void Latin1PlainTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!accepts(event->commitString())) {
        // The composition ends without leaving its text.
        QInputMethodEvent cleared;
        QPlainTextEdit::inputMethodEvent(&cleared);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void Latin1PlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Only the text part is checked; data without text goes straight to the base class.
    if (source->hasText() && !accepts(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
