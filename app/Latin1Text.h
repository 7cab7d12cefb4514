#pragma once
// The project's strings are Latin-1 bytes: shown with fromLatin1, taken back with toLatin1
// after the field has refused what Latin-1 cannot hold (firstNonLatin1 is that one rule; the
// fields of Latin1Field.h and the message text box apply it as the user types or pastes).
// File names are not project text: they go through FileNameText.h.
// [any thread]
#include <QString>

#include <optional>
#include <string>

inline QString fromLatin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toLatin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

// True when every character of the text has a Latin-1 byte.
inline bool isLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// The first character of a text that has no Latin-1 byte: where it is and the character as
// typed (a character beyond U+FFFF whole, both halves of its surrogate pair).
struct NonLatin1Character {
    qsizetype position = 0;
    QString character;
};

// The one rule for text kept as Latin-1 bytes; nullopt when every character has a byte.
inline std::optional<NonLatin1Character> firstNonLatin1(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() <= 0xFF)
            continue;
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return NonLatin1Character {i, text.mid(i, pair ? 2 : 1)};
    }
    return std::nullopt;
}
