#pragma once
// The message editor's text box: a rich-text box over the core's neutral editor model. Every
// character carries its colour, size and blink mark as attributes of its own (MsgTextCtrlFormat.h)
// and is drawn from them: in its colour, at a height in proportion to its size that follows the
// desktop's font, blinking underlined;
// clock fields, control characters and dataset digits are tokens ("<HH:MM>", "<0x07>", "<2.3>")
// that behave as one unit: the caret never stops inside one, and Backspace or Delete next to
// one removes it whole. Characters the panel cannot show are refused as they are typed or
// pasted, with a short notice: nothing is turned into another character. Enter asks the dialog
// to confirm; Ctrl+Enter breaks the line.
// [UI thread]
#include "message/EditorCommands.h"

#include <QTextCharFormat>
#include <QTextEdit>

#include <memory>
#include <string>

class QMenu;

class CMsgTextCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit CMsgTextCtrl(QWidget* parent = nullptr);

    // Fill from a stored text (an empty box for a chained message: pass "\xFF"), and back.
    void setStoredText(const std::string& stored);
    std::string storedText() const;

    // The box as the core's model: document, selection and typing format; and back (the box is
    // rebuilt, the selection and typing format restored).
    qvr::EditorState editorState() const;
    void setEditorState(const qvr::EditorState& state);

    // The editing commands under the core's rules; false (box unchanged) when refused.
    bool applyColour(qvr::TextColour colour);
    bool applySize(int size);
    bool toggleBlink();
    bool insertTime(int index);
    bool insertDate(int index);
    bool insertControl(int index);
    bool insertDataset(int index);

    // The box's context menu: "Color", "Font Size", "Blink", "Insert Date and Time", "Insert
    // Dataset" and "Show Toolbar" above the usual editing entries.
    std::unique_ptr<QMenu> createCommandMenu();

    // The main window's editing toolbars that "Show Toolbar" asks for.
    enum class EditingToolbar { ColourSize, DataSet };

    // The point size the 2-inch size is drawn at (the others are multiples of it).
    qreal twoInchPointSize() const;

    // The text of the last refusal notice (empty when nothing was refused yet).
    const QString& lastNotice() const { return m_lastNotice; }

signals:
    // The content changed through the user or a command (not through setStoredText).
    void contentChanged();
    // Enter: the dialog's confirm button.
    void confirmRequested();
    // A character or a paste was refused; the text says why.
    void refused(const QString& notice);
    // "Show Toolbar" in the context menu.
    void toolbarRequested(CMsgTextCtrl::EditingToolbar toolbar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    template<typename Command> bool runCommand(Command command);
    QTextCharFormat charFormatFor(const qvr::EditorFormat& format) const;
    // A new desktop or box font: every character drawn again from its attributes.
    void redrawForDesktopFont();
    void fill(const qvr::EditorDocument& document);
    qvr::EditorDocument document() const;
    // Removes the token that ends before (backwards) or starts at (forwards) the caret; false
    // when there is none.
    bool deleteTokenAtCaret(bool backwards);
    // Moves a caret that landed inside a token out of it, in the direction it was moving.
    void keepCaretOutOfTokens();
    void refuse(const QString& notice);

    bool m_filling = false;
    qreal m_twoInchPoints = 0;
    int m_lastCaret = 0;
    QString m_lastNotice;
};
