// The message list's figure, measured and reported (not asserted, so a slow or sanitized run
// never fails on it): 65,534 messages filled into the shown list, then sorted by every column
// both ways, each with the selection kept; then the edit history on that list: deleting every
// message, undo and redo, and a Replace-All-sized edit of every tenth message.
#include "app/MessageEdits.h"
#include "app/MessageListForm.h"
#include "app/MessageListModel.h"
#include "tests/gui/GuiTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <functional>

class MessageListFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void fillAndSortSixtyFiveThousandMessages()
    {
        CQVRProApp app;
        for (uint16_t n = 0; n < 65534; ++n) {
            CMessage message = app.MakeNewMessage(n);
            // Texts in another order than the numbers, so that every text sort moves rows.
            message.SetText("LINE " + std::to_string((n * 7919) % 65534) + " RUNNING\xFF");
            message.GetAttributes().SetBlink(n % 3 == 0);
            message.GetAttributes().SetCenter(n % 5 == 0);
            QVERIFY(app.GetMessages().Add(message) != nullptr);
        }
        qvr::test::ScriptedPrompt prompt;
        MessageEdits edits(app);
        MessageListForm form(app, edits, prompt);
        form.resize(1000, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QElapsedTimer clock;
        clock.start();
        form.reload();
        form.selectNumbers({40000});
        QApplication::processEvents();
        const qint64 fill = clock.elapsed();
        qInfo("fill 65,534 messages: %lld ms", fill);
        qint64 worst = 0;
        for (int column = 0; column < MessageListModel::ColumnCount; ++column) {
            if (column == MessageListModel::UnitColumn)
                continue;
            for (int click = 0; click < 2; ++click) {
                clock.restart();
                form.sortByColumn(column);
                QApplication::processEvents();
                const qint64 took = clock.elapsed();
                worst = std::max(worst, took);
                qInfo("sort by column %d (%s): %lld ms", column,
                    form.model().sortOrder() == Qt::AscendingOrder ? "ascending" : "descending", took);
                QCOMPARE(form.selectedNumbers(), std::vector<uint16_t> {40000});
            }
        }
        qInfo("65,534 messages: fill %lld ms, slowest sort %lld ms (target under 200 ms each)", fill, worst);

        const auto timed = [&](const char* what, const std::function<void()>& work) {
            clock.restart();
            work();
            QApplication::processEvents();
            qInfo("%s: %lld ms", what, clock.elapsed());
        };
        std::vector<uint16_t> all;
        for (const CMessage& m : app.GetMessages().Messages())
            all.push_back(m.GetNumber());
        timed("edit every tenth message (one step)", [&] {
            edits.record(
                QStringLiteral("Replace All"),
                [&] {
                    for (size_t i = 0; i < all.size(); i += 10) {
                        CMessage changed = *app.GetMessages().GetAt(i);
                        changed.SetText("CHANGED\xFF");
                        app.GetMessages().ReplaceAt(i, changed);
                    }
                    return true;
                },
                true);
        });
        timed("undo it", [&] { edits.undoStack().undo(); });
        timed("delete all 65,534 messages", [&] { edits.deleteMessages(all); });
        QCOMPARE(form.model().rowCount(), 0);
        timed("undo the delete", [&] { edits.undoStack().undo(); });
        QCOMPARE(form.model().rowCount(), 65534);
        timed("redo the delete", [&] { edits.undoStack().redo(); });
        timed("undo again", [&] { edits.undoStack().undo(); });
    }
};

QTEST_MAIN(MessageListFiguresTest)
#include "MessageListFiguresTest.moc"
