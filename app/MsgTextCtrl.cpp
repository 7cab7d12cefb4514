/*
 * Holds the message text box's editing behaviour: it converts between the Qt document and the
 * core's editor model, guards typed and pasted text, and keeps tokens whole. document() and fill()
 * translate in each direction, and editorState() and setEditorState() add the selection and typing
 * format on top of them. Every command reads the whole state, lets the core change it and rebuilds
 * the box from the result. m_filling is set while the box is filled or redrawn so that
 * contentChanged reports only edits by the user or a command. A caret that moves inside a token is
 * pushed out by keepCaretOutOfTokens, using m_lastCaret to tell the direction.
 */
#include "app/MsgTextCtrl.h"

#include "app/Latin1Text.h"
#include "app/MsgTextCtrlFormat.h"
#include "message/TextValidation.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

using namespace qvr;

namespace {

// Why the panel could not show this typed or pasted text as it stands; empty when it can.
// Tokens typed out in full ("<HH:MM>") are accepted: the box keeps them as tokens.
QString problemOf(const QString& text)
{
    // Non-Latin-1 characters are checked first, because the later checks work on Latin-1 bytes and
    // toLatin1() would otherwise change the characters silently.
    if (const auto refused = firstNonLatin1(text))
        return QObject::tr("'%1' is not a character the panel can show").arg(refused->character);
    // Line endings are normalised the same way a paste is, so each line is checked as it will be
    // inserted.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    for (const QString& line : normalized.split(QLatin1Char('\n'))) {
        // Each line is checked separately because line breaks are not characters the code-form
        // check deals with.
        const std::string bytes = line.toLatin1().toStdString();
        if (const auto problem = findCodeFormProblem(bytes))
            return QString::fromLatin1(describeTextProblem(*problem));
        // What the core keeps of it must read back the same (a code such as "<EOL>" would not).
        const EditorDocument typed = makeEditorDocument(bytes);
        // A round trip through the stored form: the typed bytes are built into a document, stored,
        // read back and compared as plain text. Any line that changes on the way is refused.
        if (editorPlainText(storedTextToEditor(editorToStoredText(typed))) != bytes)
            return QObject::tr("\"%1\" would not be kept as typed").arg(line);
    }
    // An empty string means the text can be accepted.
    return {};
}

} // namespace

CMsgTextCtrl::CMsgTextCtrl(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("messageText"));
    setAccessibleName(tr("Message text"));
    // A fixed-width font, so characters and tokens line up as they would on the panel.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::NoWrap);
    // The panel's colours are lights on a dark face: red, green and yellow read best on black.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::red);
    setPalette(colours);
    // Must be computed before setCurrentCharFormat just below, because charFormatFor uses it to
    // draw the 2-inch size.
    m_twoInchPoints = msgtextformat::twoInchPointSize(font(), QApplication::font());
    setCurrentCharFormat(charFormatFor(EditorFormat {}));
    // textChanged also fires during fill() and redraws; m_filling filters those out so only user
    // edits are reported.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_filling)
            emit contentChanged();
    });
    // Runs after every caret move, including the move made by setTextCursor inside
    // keepCaretOutOfTokens itself.
    connect(this, &QTextEdit::cursorPositionChanged, this, &CMsgTextCtrl::keepCaretOutOfTokens);
    // The desktop's font (its size, its scaling) sets the size the text is drawn at: the
    // application hears of its change first, whatever widget the box sits in.
    qApp->installEventFilter(this);
}

void CMsgTextCtrl::setStoredText(const std::string& stored)
{
    EditorState state;
    state.document = storedTextToEditor(stored);
    // Both ends of the selection at the document's size put an empty selection after the last
    // character.
    state.selection.start = state.selection.end = state.document.size(); // ready to type on
    setEditorState(state);
}

std::string CMsgTextCtrl::storedText() const
{
    // Built from the attributes carried in the document, not from the fonts or colours the box
    // draws with.
    return editorToStoredText(document());
}

EditorDocument CMsgTextCtrl::document() const
{
    EditorDocument result;
    EditorFormat last;
    // Each block after the first begins with a line break that carries the format of the last
    // fragment before it. For example, the blocks "AB" and "C" give A, B, break, C.
    for (QTextBlock block = QTextEdit::document()->begin(); block.isValid(); block = block.next()) {
        // No break before the first block, so the model has exactly one break per block boundary.
        if (block != QTextEdit::document()->begin())
            result.push_back(EditorChar {kEditorLineBreak, last});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            last = msgtextformat::editorFormat(fragment.charFormat());
            // A character above 0xFF becomes '?'. The key and paste checks normally keep such
            // characters out.
            for (const QChar c : fragment.text())
                result.push_back(
                    EditorChar {c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?', last});
        }
    }
    return result;
}

void CMsgTextCtrl::fill(const EditorDocument& content)
{
    // While set, textChanged does not emit contentChanged, so filling the box does not count as an
    // edit.
    m_filling = true;
    // Repaints are held off until the whole document is rebuilt.
    setUpdatesEnabled(false);
    clear();
    QTextCursor cursor(QTextEdit::document());
    size_t i = 0;
    while (i < content.size()) {
        if (content[i].ch == kEditorLineBreak) {
            // A line break in the model becomes a new block, inserted with that break's own
            // format.
            cursor.insertBlock(QTextBlockFormat(), charFormatFor(content[i].format));
            ++i;
            continue;
        }
        // A run of characters in one format goes in as one piece.
        size_t j = i;
        QString run;
        // Gathers consecutive characters that share the same format and are not line breaks. For
        // example, red "AB" followed by green "C" goes in as two insertText calls.
        while (
            j < content.size() && content[j].ch != kEditorLineBreak && content[j].format == content[i].format)
            run += QChar::fromLatin1(content[j++].ch);
        cursor.insertText(run, charFormatFor(content[i].format));
        i = j;
    }
    setUpdatesEnabled(true);
    m_filling = false;
}

EditorState CMsgTextCtrl::editorState() const
{
    EditorState state;
    state.document = document();
    const QTextCursor cursor = textCursor();
    // The anchor and the position are kept as they are, so after a selection made backwards the
    // start lies after the end.
    state.selection = {static_cast<size_t>(cursor.anchor()), static_cast<size_t>(cursor.position())};
    state.typingFormat = msgtextformat::editorFormat(currentCharFormat());
    return state;
}

void CMsgTextCtrl::setEditorState(const EditorState& state)
{
    // fill() replaces the whole content, which is why the selection and typing format are set
    // again afterwards.
    fill(state.document);
    QTextCursor cursor(QTextEdit::document());
    const int end = static_cast<int>(state.document.size());
    // Both selection ends are clamped to the document's length, so a stale selection cannot point
    // past the end.
    cursor.setPosition(std::min(static_cast<int>(state.selection.start), end));
    cursor.setPosition(std::min(static_cast<int>(state.selection.end), end), QTextCursor::KeepAnchor);
    // Recorded before setTextCursor, so the keepCaretOutOfTokens call it triggers measures
    // direction from this restored caret.
    m_lastCaret = cursor.position();
    setTextCursor(cursor);
    // Set last, because clearing, inserting and moving the cursor replace the current char format.
    setCurrentCharFormat(charFormatFor(state.typingFormat));
}

QTextCharFormat CMsgTextCtrl::charFormatFor(const EditorFormat& format) const
{
    return msgtextformat::charFormat(format, m_twoInchPoints);
}

qreal CMsgTextCtrl::twoInchPointSize() const
{
    return m_twoInchPoints;
}

void CMsgTextCtrl::redrawForDesktopFont()
{
    const qreal points = msgtextformat::twoInchPointSize(font(), QApplication::font());
    // Nothing to redraw when the computed size has not changed; this also stops repeated font
    // events from rebuilding formats.
    if (qFuzzyCompare(points, m_twoInchPoints))
        return;
    m_twoInchPoints = points;
    // Each run is drawn again from the attributes it carries; the attributes stay as they are.
    // The runs are listed first: giving one a new format may merge the fragments being walked.
    struct Run {
        int start, end;
        EditorFormat format;
    };
    std::vector<Run> runs;
    for (QTextBlock block = QTextEdit::document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runs.push_back({fragment.position(), fragment.position() + fragment.length(),
                msgtextformat::editorFormat(fragment.charFormat())});
        }
    // The previous value is restored rather than cleared, so a redraw that happens during a fill
    // leaves the fill's suppression in place.
    const bool wasFilling = m_filling;
    m_filling = true;
    QTextCursor cursor(QTextEdit::document());
    // Each run keeps its attributes; only the drawn point size, stretch and colour are
    // recalculated from them.
    for (const Run& run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(charFormatFor(run.format));
    }
    // The typing format is rebuilt at the new size too, so the next typed character matches the
    // redrawn text.
    setCurrentCharFormat(charFormatFor(msgtextformat::editorFormat(currentCharFormat())));
    m_filling = wasFilling;
}

bool CMsgTextCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the application, so it sees desktop font changes whichever window
    // holds the box. It only listens and never swallows the event.
    if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
        redrawForDesktopFont();
    return QTextEdit::eventFilter(watched, event);
}

void CMsgTextCtrl::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    // Handles a change of the box's own font, because the 2-inch size is measured with that font.
    if (event->type() == QEvent::FontChange)
        redrawForDesktopFont();
}

template<typename Command> bool CMsgTextCtrl::runCommand(Command command)
{
    // The command works on a full copy of the box's state, and the box is not touched unless the
    // command accepts.
    EditorState state = editorState();
    if (!command(state))
        return false;
    // Rebuilding goes through fill(), which does not emit contentChanged, so the signal is emitted
    // here explicitly.
    setEditorState(state);
    emit contentChanged();
    return true;
}

bool CMsgTextCtrl::applyColour(TextColour colour)
{
    return runCommand([&](EditorState& s) { return qvr::applyColour(s, colour); });
}

bool CMsgTextCtrl::applySize(int size)
{
    return runCommand([&](EditorState& s) { return qvr::applySize(s, size); });
}

bool CMsgTextCtrl::toggleBlink()
{
    return runCommand([](EditorState& s) { return qvr::toggleBlink(s); });
}

bool CMsgTextCtrl::insertTime(int index)
{
    return runCommand([&](EditorState& s) { return insertTimeToken(s, index); });
}

bool CMsgTextCtrl::insertDate(int index)
{
    return runCommand([&](EditorState& s) { return insertDateToken(s, index); });
}

bool CMsgTextCtrl::insertControl(int index)
{
    return runCommand([&](EditorState& s) { return insertControlToken(s, index); });
}

bool CMsgTextCtrl::insertDataset(int index)
{
    return runCommand([&](EditorState& s) { return insertDatasetToken(s, index); });
}

bool CMsgTextCtrl::deleteTokenAtCaret(bool backwards)
{
    QTextCursor cursor = textCursor();
    // With a selection, normal deletion of the selected text applies.
    if (cursor.hasSelection())
        return false;
    const EditorDocument content = document();
    const size_t pos = static_cast<size_t>(cursor.position());
    size_t start = pos;
    size_t end = pos;
    if (backwards) {
        // Backspace acts only when the character before the caret is '>' and the core counts it as
        // part of a token.
        if (pos == 0 || content[pos - 1].ch != '>' || !isInsideToken(content, pos - 1))
            return false;
        start = pos - 1;
        // Walks back while the core's test says the position is inside the token. The range from
        // there up to the caret is then removed.
        while (start > 0 && isInsideToken(content, start))
            --start;
    } else {
        // Delete acts only when the caret sits on a '<' whose next position is inside a token.
        if (pos >= content.size() || content[pos].ch != '<' || !isInsideToken(content, pos + 1))
            return false;
        end = pos + 1;
        // Walks forward over the positions inside the token, so the removal runs from the caret to
        // the first position after it.
        while (end < content.size() && isInsideToken(content, end))
            ++end;
    }
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    // The removal emits textChanged, and so contentChanged, because m_filling is not set.
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void CMsgTextCtrl::keepCaretOutOfTokens()
{
    QTextCursor cursor = textCursor();
    size_t pos = static_cast<size_t>(cursor.position());
    const EditorDocument content = document();
    if (isInsideToken(content, pos)) {
        // The direction comes from the previous caret: a caret at or past the last position moves
        // on forwards, and one before it goes back.
        const bool forwards = static_cast<int>(pos) >= m_lastCaret;
        // The walk stops at either end of the document even if that position still tests as
        // inside.
        while (isInsideToken(content, pos) && (forwards ? pos < content.size() : pos > 0))
            forwards ? ++pos : --pos;
        // A caret that is extending a selection keeps its anchor, so selections grow over whole
        // tokens.
        const auto mode = cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        cursor.setPosition(static_cast<int>(pos), mode);
        setTextCursor(cursor); // comes back here once, outside any token
    }
    // Also updated when nothing moved, so the next call measures direction from this caret.
    m_lastCaret = static_cast<int>(pos);
}

void CMsgTextCtrl::refuse(const QString& notice)
{
    m_lastNotice = notice;
    // The notice appears as a tooltip just below the caret and is also reported through the
    // signal.
    QToolTip::showText(mapToGlobal(cursorRect().bottomLeft()), notice, this);
    emit refused(notice);
}

void CMsgTextCtrl::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        // Inserting through a copy of textCursor() still edits the box's own document.
        if (event->modifiers() & Qt::ControlModifier)
            textCursor().insertBlock();
        else
            emit confirmRequested();
        return;
    }
    // Keypad presses of Backspace or Delete count as plain too; any other modifier leaves the key
    // to QTextEdit.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // If there is no token to delete, the key falls through to QTextEdit's ordinary deletion.
    if (plain && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        && deleteTokenAtCaret(event->key() == Qt::Key_Backspace))
        return;
    const QString text = event->text();
    // Only keys that produce printable text are checked. Control characters, DEL and Ctrl or Alt
    // shortcuts go straight to QTextEdit.
    const bool typesText = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7F;
    if (typesText) {
        // A refused key is dropped completely; nothing is inserted in its place.
        if (const QString problem = problemOf(text); !problem.isEmpty()) {
            refuse(problem);
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

bool CMsgTextCtrl::canInsertFromMimeData(const QMimeData* source) const
{
    // Only text is accepted, so rich text is never inserted as such; it arrives through
    // insertFromMimeData as plain text.
    return source->hasText();
}

void CMsgTextCtrl::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    const QString text = source->text();
    // The paste is accepted or refused as a whole, and the notice says it was not pasted.
    if (const QString problem = problemOf(text); !problem.isEmpty()) {
        refuse(tr("Not pasted: %1").arg(problem));
        return;
    }
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Inserted as plain text, in the caret's current format.
    textCursor().insertText(lines);
}
