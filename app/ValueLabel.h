#pragma once
// A label that shows a value (the master's PLC, a model's character count) tells a screen
// reader the value too: its accessible name is the caption with the value after it, never the
// caption alone in place of the value. Labels whose text already says what it is ("Total
// Bytes: 12 (Max: 240)") need nothing: without an accessible name a label is read as its text.
// [UI thread]
#include <QLabel>

inline void showValue(QLabel& label, const QString& caption, const QString& value)
{
    label.setText(value);
    label.setAccessibleName(value.isEmpty() ? caption : caption + QStringLiteral(": ") + value);
}
