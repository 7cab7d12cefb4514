/*
 * A monitor window built around a FrameLog shared with the link's trace hook, which records frames
 * from the link's worker. A QTimer runs only while the window is shown and calls refresh(), which
 * moves new frames into the FrameLogModel unless paused. The current row drives showFrame(), which
 * fills the field tree and the hex pane. The current field drives highlightField(), which marks
 * that field's bytes using the offset and length stored on its tree item. The hex layout from
 * hexDump and the position arithmetic in highlightField must agree, and updateCount() rewrites the
 * status line after each change.
 */
#include "app/FrameMonitorWindow.h"

#include "app/FrameLogModel.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "panelops/FrameTrace.h"
#include "ui_FrameMonitorWindow.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

using namespace qvr;

namespace {

// New frames reach the list at most this often: a transfer sends dozens a second, and one
// repaint per batch keeps watching cheap.
constexpr int kBatchMs = 200;
// hexDump starts a new line after this many bytes, and highlightField divides byte offsets by it
// to find the hex line.
constexpr int kBytesPerLine = 16;
// "0000  " before the bytes of a hex line.
constexpr int kOffsetWidth = 6;
// These roles on column 0 of a field item hold the field's byte offset and length, which
// highlightField reads back.
constexpr int kRoleOffset = Qt::UserRole;
constexpr int kRoleLength = Qt::UserRole + 1;

// Each line is a four-digit uppercase hex offset, two spaces, then up to 16 bytes. For example, 20
// bytes give a "0000  " line of 16 and a "0010  " line of 4. There is no trailing newline, and a
// frame without bytes gives empty text.
QString hexDump(const std::vector<uint8_t>& bytes)
{
    QString text;
    for (size_t line = 0; line * kBytesPerLine < bytes.size(); ++line) {
        if (line > 0)
            text += QLatin1Char('\n');
        // toUpper applies to the whole piece, which turns the offset's hex letters uppercase.
        text += QStringLiteral("%1  ").arg(line * kBytesPerLine, 4, 16, QLatin1Char('0')).toUpper();
        const size_t end = std::min(bytes.size(), (line + 1) * kBytesPerLine);
        const std::span<const uint8_t> row(bytes.data() + line * kBytesPerLine, end - line * kBytesPerLine);
        text += QString::fromLatin1(hexBytes(row));
    }
    return text;
}

} // namespace

FrameMonitorWindow::FrameMonitorWindow(PanelLink& link, IUserPrompt& prompt, size_t capacity, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_link(link)
    , m_prompt(prompt)
    , m_log(std::make_shared<FrameLog>(capacity))
    , m_ui(std::make_unique<Ui::FrameMonitorWindow>())
    , m_model(new FrameLogModel(*m_log, this))
    , m_tick(new QTimer(this))
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kFrameMonitor);
    setObjectName(QStringLiteral("FrameMonitorWindow"));
    m_ui->frames->setModel(m_model);
    QHeaderView* header = m_ui->frames->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // These are widths for the first eight columns; the ninth, Bytes, is the last one and
    // stretches.
    const int widths[] = {60, 80, 80, 170, 60, 60, 60, 260};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        m_ui->frames->setColumnWidth(column, widths[column]);
    m_ui->frames->verticalHeader()->hide();
    m_ui->frames->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // All rows get one fixed height, the font height plus 6 pixels.
    m_ui->frames->verticalHeader()->setDefaultSectionSize(m_ui->frames->fontMetrics().height() + 6);
    m_ui->hex->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->fields->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_ui->panes->setStretchFactor(0, 3);
    m_ui->panes->setStretchFactor(1, 2);
    resize(980, 620);

    // Toggling the button goes through setPaused, so the button label and the list follow.
    connect(m_ui->pause, &QPushButton::toggled, this, &FrameMonitorWindow::setPaused);
    connect(m_ui->clear, &QPushButton::clicked, this, &FrameMonitorWindow::clear);
    connect(m_ui->save, &QPushButton::clicked, this, &FrameMonitorWindow::askAndSave);
    connect(m_ui->frames->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { showFrame(current.row()); });
    connect(m_ui->fields, &QTreeWidget::currentItemChanged, this, &FrameMonitorWindow::highlightField);
    connect(m_tick, &QTimer::timeout, this, &FrameMonitorWindow::refresh);
    m_tick->setInterval(kBatchMs);

    // The hook runs on the link's worker: it only copies the frame into the log.
    m_link.setTraceHook(
        [log = m_log, &link = m_link](const TraceEvent& event) { log->record(event, link.usedChecksum()); });
    updateCount();
}

FrameMonitorWindow::~FrameMonitorWindow()
{
    // The hook is removed before the window's members go away; the hook's captured log pointer
    // stays valid as long as the hook itself exists.
    m_link.setTraceHook({});
}

void FrameMonitorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refreshing before the timer starts shows frames recorded while hidden at once, not one tick
    // later.
    refresh();
    m_tick->start();
}

void FrameMonitorWindow::hideEvent(QHideEvent* event)
{
    // Frames go on being recorded (bounded); the list catches up when the window shows again.
    m_tick->stop();
    QWidget::hideEvent(event);
}

void FrameMonitorWindow::refresh()
{
    if (!paused()) {
        QScrollBar* bar = m_ui->frames->verticalScrollBar();
        // atEnd is measured before the update, so Follow scrolls only a user already at the bottom
        // and does not pull a user who scrolled up.
        const bool atEnd = bar->value() >= bar->maximum();
        if (m_model->update() > 0 && m_ui->follow->isChecked() && atEnd)
            m_ui->frames->scrollToBottom();
        // The rows may have moved up under the selection: show what is selected now.
        const int current = m_ui->frames->currentIndex().row();
        // The check avoids rebuilding the field tree on every tick when the same row is still
        // current.
        if (current != m_shownRow)
            showFrame(current);
    }
    // The count is updated even while paused, so the "new waiting" number grows.
    updateCount();
}

void FrameMonitorWindow::setPaused(bool paused)
{
    // setPaused is also called from code; setChecked then emits toggled, and the re-entered call
    // finds the states equal, which ends the loop.
    if (m_ui->pause->isChecked() != paused)
        m_ui->pause->setChecked(paused);
    m_ui->pause->setText(paused ? tr("&Resume") : tr("&Pause"));
    // On resume this takes the frames that waited; while paused it only updates the count.
    refresh();
}

bool FrameMonitorWindow::paused() const
{
    return m_ui->pause->isChecked();
}

void FrameMonitorWindow::clear()
{
    m_model->clear();
    // Row -1 clears both the field tree and the hex pane.
    showFrame(-1);
    updateCount();
}

void FrameMonitorWindow::updateCount()
{
    const qsizetype kept = static_cast<qsizetype>(m_log->frames().size());
    // Example result: "1000 frame(s), 37 older ones dropped (the list keeps 1000) - paused, 5 new
    // waiting".
    QString text = tr("%n frame(s)", nullptr, static_cast<int>(kept));
    if (m_log->droppedCount() > 0)
        text += tr(", %1 older ones dropped (the list keeps %2)")
                    .arg(m_log->droppedCount())
                    .arg(m_log->capacity());
    if (paused()) {
        // Pending frames are those recorded by the hook but not yet taken into the model.
        const size_t waiting = m_log->pendingCount();
        text += waiting > 0 ? tr(" - paused, %1 new waiting").arg(waiting) : tr(" - paused");
    }
    m_ui->count->setText(text);
}

void FrameMonitorWindow::selectRow(int row)
{
    // Setting the current index emits currentRowChanged when the row changes; the explicit
    // showFrame also covers a row that is already current.
    m_ui->frames->setCurrentIndex(m_model->index(row, 0));
    showFrame(row);
}

void FrameMonitorWindow::showFrame(int row)
{
    // The row is remembered so refresh can tell when the current row differs from what the panes
    // show.
    m_shownRow = row;
    m_ui->fields->clear();
    const LoggedFrame* frame = m_model->frameAt(row);
    if (frame == nullptr) {
        m_ui->hex->clear();
        return;
    }
    m_ui->hex->setPlainText(hexDump(frame->bytes));
    // A frame without bytes gets only a Status line, with length 0, so selecting it highlights
    // nothing.
    if (frame->bytes.empty()) {
        auto* item
            = new QTreeWidgetItem(m_ui->fields, {tr("Status"), QString::fromStdString(frame->remark())});
        item->setData(0, kRoleLength, 0);
        return;
    }
    // Fields are decoded with the checksum recorded with the frame.
    for (const FrameField& field : frameFields(frame->bytes, frame->direction, frame->checksum)) {
        auto* item = new QTreeWidgetItem(
            m_ui->fields, {QString::fromStdString(field.name), QString::fromStdString(field.value)});
        item->setData(0, kRoleOffset, static_cast<int>(field.offset));
        item->setData(0, kRoleLength, static_cast<int>(field.length));
    }
    const std::string remark = frame->remark();
    // This Status line has no offset or length data, so both read back as 0 and nothing is
    // highlighted.
    if (!remark.empty())
        new QTreeWidgetItem(m_ui->fields, {tr("Status"), QString::fromStdString(remark)});
}

void FrameMonitorWindow::highlightField()
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTreeWidgetItem* item = m_ui->fields->currentItem();
    // With no current item, offset and length are 0, the loop does nothing, and the old highlight
    // is cleared.
    const int offset = item != nullptr ? item->data(0, kRoleOffset).toInt() : 0;
    const int length = item != nullptr ? item->data(0, kRoleLength).toInt() : 0;
    QTextDocument* document = m_ui->hex->document();
    // One selection per hex line the field touches.
    for (int byte = offset; byte < offset + length;) {
        const int line = byte / kBytesPerLine;
        const int last = std::min(offset + length, (line + 1) * kBytesPerLine) - 1;
        const QTextBlock block = document->findBlockByNumber(line);
        // The loop stops when the field runs past the last hex line.
        if (!block.isValid())
            break;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        // Byte k of a line starts at kOffsetWidth + 3k; the end position adds 2, so the mark
        // covers the last byte's two digits but not the space after them.
        mark.cursor.setPosition(block.position() + kOffsetWidth + (byte % kBytesPerLine) * 3);
        mark.cursor.setPosition(
            block.position() + kOffsetWidth + (last % kBytesPerLine) * 3 + 2, QTextCursor::KeepAnchor);
        mark.format.setBackground(palette().highlight());
        mark.format.setForeground(palette().highlightedText());
        marks.append(mark);
        byte = last + 1;
    }
    m_ui->hex->setExtraSelections(marks);
}

QString FrameMonitorWindow::fieldsText() const
{
    QStringList lines;
    for (int i = 0; i < m_ui->fields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_ui->fields->topLevelItem(i);
        // Each top-level field becomes one "name: value" line.
        lines << item->text(0) + QStringLiteral(": ") + item->text(1);
    }
    return lines.join(QLatin1Char('\n'));
}

QString FrameMonitorWindow::hexText() const
{
    return m_ui->hex->toPlainText();
}

bool FrameMonitorWindow::saveText(const QString& path, QString& error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    const std::string text = m_log->text();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)
        || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void FrameMonitorWindow::askAndSave()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Frames As Text"),
        QStringLiteral("frames.txt"), tr("Text files (*.txt);;All files (*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!saveText(path, error))
        m_prompt.Error(tr("Unable to save the frames to %1\n%2").arg(path, error).toStdString());
}
