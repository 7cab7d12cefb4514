// The frame monitor against a virtual panel on 127.0.0.1 whose first reply has a damaged
// checksum: the window lists the request, the bad reply, the retry and the request sent again,
// decodes the selected frame, keeps only its newest frames, and saves them as text.
#include "app/FrameLogModel.h"
#include "app/FrameMonitorWindow.h"
#include "linkcomm/ProtocolCodes.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/transfer/TransferFixture.h"

#include <QFile>
#include <QTest>

#include <array>

using namespace qvr;
using qvr::test::TransferWorld;
using qvr::test::Wire;

namespace {

// Drives FrameMonitorWindow over a TCP link to a virtual panel by running Status ID requests
// directly on the link and then calling refresh(), which is when the window's FrameLogModel picks
// up the link's logged frames. firstReplyCorrupted damages reply 1 only, so the link logs the bad
// reply, a retry notice and the request sent again before the good reply. column reads one column
// of every row as text, so whole columns can be compared at once. The second test gives the window
// room for three frames and checks trimming, pausing, resuming and clearing.
sim::PanelSimConfig firstReplyCorrupted()
{
    sim::PanelSimConfig config;
    config.faults.corruptReplies = {1};
    return config;
}

QStringList column(FrameLogModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, column).data().toString();
    return cells;
}

// Runs one Status ID request with no request data and room for a 32-byte reply, and returns
// whether the link ended with a good answer, retries included.
bool askStatusId(TransferWorld& world)
{
    // The reply bytes are never checked; the buffer only gives the reply a place to land.
    std::array<uint8_t, 32> reply {};
    uint32_t received = 0;
    return world.link.runRequest(code::kStatusId, false, nullptr, 0, reply.data(), reply.size(), &received);
}

} // namespace

class FrameMonitorTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheRetryAfterACorruptedChecksum()
    {
        TransferWorld world(firstReplyCorrupted());
        QVERIFY(world.connect(Wire::Tcp));
        FrameMonitorWindow window(world.link, world.prompt);
        // Succeeds despite the damaged first reply because the link retries; the window sees none
        // of it until refresh().
        QVERIFY(askStatusId(world));
        window.refresh();

        FrameLogModel& model = window.model();
        // Five rows: the request, the corrupt reply, the retry notice, the request sent again and
        // the good reply.
        QCOMPARE(column(model, FrameLogModel::Direction),
            QStringList({"Sent", "Received", "Retry", "Sent", "Received"}));
        QCOMPARE(column(model, FrameLogModel::Remark),
            QStringList({"", "bad checksum", "reply with a bad checksum, try 2 of 3", "retry 2 of 3", ""}));
        QCOMPARE(model.index(0, FrameLogModel::Code).data().toString(), QStringLiteral("0x12 Status ID"));
        QCOMPARE(model.index(0, FrameLogModel::Address).data().toString(), QStringLiteral("1:1"));
        // Besides its remark, the bad reply is marked by a background colour in its cells.
        QVERIFY(model.index(1, FrameLogModel::Code).data(Qt::BackgroundRole).isValid());

        // Selecting the bad reply fills the decoded fields pane and the hex pane from that frame.
        window.selectRow(1);
        QVERIFY2(window.fieldsText().contains(QStringLiteral("Code: 0x12 Status ID")),
            qPrintable(window.fieldsText()));
        QVERIFY(window.fieldsText().contains(QStringLiteral("Status: bad checksum")));
        // A hex line starts with a four-digit offset, and the frame's first byte is AA.
        QVERIFY(window.hexText().startsWith(QStringLiteral("0000  AA ")));
        guitest::screenshot(window, QStringLiteral("frame-monitor"));

        const auto folder = guitest::freshFolder(QStringLiteral("frame-monitor"));
        const QString path = QString::fromStdString((folder / "frames.txt").string());
        QString error;
        QVERIFY2(window.saveText(path, error), qPrintable(error));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved text has one line per frame; empty lines are dropped before counting.
        const QStringList lines = QString::fromLatin1(saved.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        // A remark is written in square brackets at the end of its frame's line.
        QVERIFY2(lines[1].contains(QStringLiteral("Received  AA "))
                && lines[1].endsWith(QStringLiteral("[bad checksum]")),
            qPrintable(lines[1]));
        QVERIFY2(lines[3].endsWith(QStringLiteral("[retry 2 of 3]")), qPrintable(lines[3]));

        // Saving into a folder that does not exist fails and fills in error.
        QVERIFY(
            !window.saveText(QString::fromStdString((folder / "missing" / "frames.txt").string()), error));
        QVERIFY(!error.isEmpty());
    }

    void keepsOnlyTheNewestFramesAndPauses()
    {
        TransferWorld world;
        QVERIFY(world.connect(Wire::Tcp));
        // The third argument limits the window to its three newest frames.
        FrameMonitorWindow window(world.link, world.prompt, 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(askStatusId(world));
        window.refresh();
        FrameLogModel& model = window.model();
        QCOMPARE(model.rowCount(), 3);
        // Three requests with their replies make six frames, numbered 1 to 6, and only 4 to 6
        // remain.
        QCOMPARE(column(model, FrameLogModel::Number), QStringList({"4", "5", "6"}));

        // Paused, the list stands still while the link goes on; Resume brings the newest.
        window.setPaused(true);
        // While paused, a fourth request and its reply still reach the link's log.
        QVERIFY(askStatusId(world));
        window.refresh();
        QCOMPARE(column(model, FrameLogModel::Number), QStringList({"4", "5", "6"}));
        window.setPaused(false);
        // Resuming takes the three newest of 8 frames, 6 to 8, with no refresh() needed, and the
        // log counts the other five as dropped.
        QCOMPARE(column(model, FrameLogModel::Number), QStringList({"6", "7", "8"}));
        QCOMPARE(window.log().droppedCount(), 5u);

        window.clear();
        // Clearing empties the list even though the link's log had frames.
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(FrameMonitorTest)
#include "FrameMonitorTest.moc"
