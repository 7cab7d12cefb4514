// The message text box: stored text in and out with every kind of formatting and token, tokens
// as units (the caret skips them, Backspace and Delete take them whole, formatting refused
// inside), characters the panel cannot show refused when typed or pasted, Enter and Ctrl+Enter.
#include "app/MsgTextCtrl.h"
#include "message/EditorText.h"
#include "message/MessageText.h"
#include "tests/gui/EditorTyping.h"
#include "tests/gui/GuiTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace qvr;

namespace {

// Every colour and size, a blinking word, clock fields, a dataset digit and a control
// character over three lines.
std::string richStoredText()
{
    EditorState s;
    const auto type = [&](const char* text) { guitest::typeText(s, text); };
    guitest::typeColoursSizesAndBlink(s);
    insertTimeToken(s, 1);
    type(" ");
    insertDateToken(s, 0);
    type(" T=");
    insertDatasetToken(s, 7);
    insertControlToken(s, 6);
    return editorToStoredText(s.document);
}

std::string plain(const CMsgTextCtrl& box)
{
    return editorPlainText(box.editorState().document);
}

// Through the clipboard and the box's own paste, as Ctrl+V does.
void pasteText(CMsgTextCtrl& box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    box.paste();
}

void place(CMsgTextCtrl& box, int anchor, int position)
{
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

// Types into the box as a user does: keys for the text, Ctrl+Enter for "\n".
void typeInto(CMsgTextCtrl& box, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n')
            QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
        else
            QTest::keyClicks(&box, QString(QChar::fromLatin1(*c)));
    }
}

// The height the box lays a line out at.
qreal lineHeight(CMsgTextCtrl& box, int line)
{
    QTextDocument* document = box.QTextEdit::document();
    return document->documentLayout()->blockBoundingRect(document->findBlockByNumber(line)).height();
}

} // namespace

class MsgTextCtrlTest : public QObject {
    Q_OBJECT

private slots:
    void storedTextComesBackAsItWent()
    {
        CMsgTextCtrl box;
        const std::string stored = richStoredText();
        QSignalSpy changes(&box, &CMsgTextCtrl::contentChanged);
        box.setStoredText(stored);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(box.storedText(), stored);
        QCOMPARE(plain(box), std::string("RED GREEN YELLOW\nSSSSS\nPUMP <HH:MM> <DD:MMM:YY> T=<2.3><0x07>"));
        box.setStoredText("\xFF");
        QCOMPARE(box.toPlainText(), QString());
        QCOMPARE(box.storedText(), std::string("\xFF"));

        box.setStoredText(stored);
        box.resize(900, 330);
        guitest::screenshot(box, "message-text-box");
    }

    void typedAttributesReadBackAsTheyWereGiven()
    {
        // The same words and commands through the core's model and through the box's keys.
        EditorState expected;
        guitest::typeColoursSizesAndBlink(expected);
        CMsgTextCtrl box;
        typeInto(box, "RED ");
        QVERIFY(box.applyColour(TextColour::Green));
        typeInto(box, "GREEN ");
        QVERIFY(box.applyColour(TextColour::Yellow));
        typeInto(box, "YELLOW\n");
        for (int size = 1; size <= 5; ++size) {
            QVERIFY(box.applySize(size));
            typeInto(box, "S");
        }
        QVERIFY(box.applySize(1));
        QVERIFY(box.applyColour(TextColour::Red));
        typeInto(box, "\n");
        QVERIFY(box.toggleBlink());
        typeInto(box, "PUMP");
        QVERIFY(box.toggleBlink());
        typeInto(box, " ");
        const std::string stored = editorToStoredText(expected.document);
        QCOMPARE(storedTextToCodeForm(box.storedText()), storedTextToCodeForm(stored));
        // Character by character (a line break carries no attribute of its own).
        const EditorDocument typed = box.editorState().document;
        QCOMPARE(typed.size(), expected.document.size());
        for (size_t i = 0; i < typed.size(); ++i)
            if (typed[i].ch != kEditorLineBreak)
                QVERIFY2(typed[i] == expected.document[i], qPrintable(QString::number(i)));

        // Another desktop font redraws the text; what it says stays.
        const QFont desktop = QApplication::font();
        QFont larger = desktop;
        larger.setPointSizeF(desktop.pointSizeF() * 2);
        const qreal before = box.twoInchPointSize();
        QApplication::setFont(larger);
        QVERIFY(box.twoInchPointSize() > before * 1.5);
        QCOMPARE(box.storedText(), stored);
        QApplication::setFont(desktop);
        QCOMPARE(box.twoInchPointSize(), before);
        QCOMPARE(box.storedText(), stored);
    }

    void textIsDrawnAtAReadableSizeInProportion()
    {
        // One line per size, 2" to 8" narrow.
        std::string stored;
        for (int size = 1; size <= 5; ++size)
            stored += std::string("\x1B") + char('0' + size - 1) + "W\xFF";
        CMsgTextCtrl box;
        box.setStoredText(stored);
        const qreal desktopHeight = QFontMetricsF(QApplication::font()).height();
        QVERIFY2(lineHeight(box, 0) >= desktopHeight,
            qPrintable(QStringLiteral("2\" line %1 px, desktop text %2 px")
                           .arg(lineHeight(box, 0))
                           .arg(desktopHeight)));
        // 4", 6" and 8" are two, three and four times as tall; 8" narrow as tall as 8".
        for (int line = 1; line <= 3; ++line)
            QVERIFY2(lineHeight(box, line) >= lineHeight(box, 0) * (line + 1) * 0.9,
                qPrintable(QString::number(line)));
        QCOMPARE(lineHeight(box, 4), lineHeight(box, 3));

        box.setStoredText(richStoredText());
        box.resize(900, 420);
        guitest::screenshot(box, "message-text-sizes-colours");
    }

    void caretSkipsTokensAndDeletionTakesThemWhole()
    {
        CMsgTextCtrl box;
        box.setStoredText("AB\xFF");
        place(box, 2, 2);
        QVERIFY(box.insertTime(1)); // AB<HH:MM>
        box.textCursor().insertText("CD");
        QCOMPARE(plain(box), std::string("AB<HH:MM>CD"));
        place(box, 2, 2);
        QTest::keyClick(&box, Qt::Key_Right);
        QCOMPARE(box.textCursor().position(), 9);
        QTest::keyClick(&box, Qt::Key_Left);
        QCOMPARE(box.textCursor().position(), 2);
        place(box, 5, 5); // a click inside the token lands after it
        QCOMPARE(box.textCursor().position(), 9);

        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(plain(box), std::string("ABCD"));
        QVERIFY(box.insertDataset(0));
        place(box, 2, 2);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(plain(box), std::string("ABCD"));
        QTest::keyClick(&box, Qt::Key_Delete); // a plain character goes alone
        QCOMPARE(plain(box), std::string("ABD"));
    }

    void formattingIsRefusedInsideTokens()
    {
        CMsgTextCtrl box;
        box.setStoredText("AB\xFF");
        QVERIFY(box.insertControl(6)); // AB<0x07>
        const std::string before = box.storedText();
        place(box, 1, 8); // B and the token: neither plain text nor one whole token
        QVERIFY(!box.applyColour(TextColour::Green));
        QVERIFY(!box.toggleBlink());
        QVERIFY(!box.insertTime(0));
        QCOMPARE(box.storedText(), before);
        place(box, 2, 8); // the whole token
        QVERIFY(box.applySize(3));
        QVERIFY(!box.toggleBlink());
        QVERIFY(box.storedText() != before);
        place(box, 0, 2);
        QVERIFY(box.toggleBlink());
        QVERIFY(box.editorState().document[0].format.blink);
    }

    void charactersThePanelCannotShowAreRefused()
    {
        CMsgTextCtrl box;
        QSignalSpy refusals(&box, &CMsgTextCtrl::refused);
        // Key by key with the text a keyboard would send (keyClicks takes ASCII only).
        for (const QChar c : QStringLiteral("A<B>\u00C9C\u20ACD")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&box, &key);
        }
        QCOMPARE(plain(box), std::string("ABCD"));
        QCOMPARE(refusals.count(), 4);
        QVERIFY(box.lastNotice().contains(QStringLiteral("not a character the panel can show")));

        pasteText(box, QStringLiteral("L\u00C4RM"));
        QCOMPARE(plain(box), std::string("ABCD"));
        QVERIFY(box.lastNotice().startsWith(QStringLiteral("Not pasted")));
        pasteText(box, QStringLiteral("<EOL>"));
        QCOMPARE(plain(box), std::string("ABCD"));

        pasteText(box, QStringLiteral("X\r\nT <HH>"));
        QCOMPARE(plain(box), std::string("ABCDX\nT <HH>"));
        QCOMPARE(refusals.count(), 6);
    }

    void enterConfirmsAndCtrlEnterBreaksTheLine()
    {
        CMsgTextCtrl box;
        QSignalSpy confirms(&box, &CMsgTextCtrl::confirmRequested);
        QTest::keyClicks(&box, QStringLiteral("AB"));
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(confirms.count(), 1);
        QCOMPARE(plain(box), std::string("AB"));
        QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(&box, QStringLiteral("C"));
        QCOMPARE(box.storedText(),
            std::string("AB\xFF"
                        "C\xFF"));
    }
};

QTEST_MAIN(MsgTextCtrlTest)
#include "MsgTextCtrlTest.moc"
