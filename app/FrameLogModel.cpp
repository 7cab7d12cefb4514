/*
 * Table model over a FrameLog's kept frames, where row i is m_log.frames()[i] and each cell is
 * built by decoding that frame's bytes. update() brings in the log's pending frames in three
 * steps. It first removes rows from the top when the log needs room, then inserts the arrivals at
 * the end, and finally repaints the few rows just before them. The kept frames are changed only
 * between the matching begin and end notifications, so views keep their selection.
 */
#include "app/FrameLogModel.h"

#include "linkcomm/LinkTrace.h"
#include "panelops/FrameTrace.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>

#include <algorithm>

using namespace qvr;

namespace {

// The last rows of a batch may change after it (a failed attempt marks the reply before it).
constexpr int kRowsMarkedLate = 4;

// A frame is a failure when its checksum was bad or the link gave it up or discarded it; such rows
// get the red background.
bool isFailure(const LoggedFrame& frame)
{
    return frame.badChecksum || frame.direction == TraceDirection::GiveUp
        || frame.direction == TraceDirection::Discarded;
}

} // namespace

FrameLogModel::FrameLogModel(FrameLog& log, QObject* parent)
    : QAbstractTableModel(parent)
    , m_log(log)
{
}

int FrameLogModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_log.frames().size());
}

int FrameLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const LoggedFrame* FrameLogModel::frameAt(int row) const
{
    const auto& frames = m_log.frames();
    // An out-of-range row, including -1 for "no selection", gives null, and callers read that as
    // "nothing to show".
    return row >= 0 && row < static_cast<int>(frames.size()) ? &frames[static_cast<size_t>(row)] : nullptr;
}

QString FrameLogModel::cellText(const LoggedFrame& frame, int column) const
{
    // Every cell request decodes the frame again; nothing is cached between calls.
    const FrameSummary s = summarizeFrame(frame.bytes, frame.direction);
    switch (column) {
    case Number:
        return QString::number(frame.sequence);
    case Time:
        // Time is the seconds since the log's start with three decimals; for example, 1.25 s shows
        // as "1.250".
        return QString::number(std::chrono::duration<double>(frame.time - m_log.start()).count(), 'f', 3);
    case Direction:
        return QString::fromLatin1(traceDirectionName(frame.direction, TraceNameForm::Display));
    case Code: {
        // When the bytes do not decode, the code recorded with the frame is shown instead.
        const uint8_t code = s.valid ? s.code : frame.code;
        const char* name = codeName(code);
        // The Code cell is blank only for a byteless frame that is neither a retry nor a give-up;
        // those two still show frame.code.
        if (!s.valid && frame.bytes.empty() && frame.direction != TraceDirection::Retry
            && frame.direction != TraceDirection::GiveUp)
            return {};
        // When codeName gives an empty string only the code text is shown; otherwise the name
        // follows after a space.
        return QString::fromStdString(codeText(code))
            + (*name ? QStringLiteral(" ") + QLatin1String(name) : QString());
    }
    case Address:
        return s.valid ? QString::fromStdString(addressText(s.address)) : QString();
    case Record:
        return s.recordType ? QString::fromStdString(codeText(*s.recordType)) : QString();
    case Length:
        return frame.bytes.empty() ? QString() : QString::number(frame.bytes.size());
    case Remark:
        return QString::fromStdString(frame.remark());
    case Bytes:
        return QString::fromLatin1(hexBytes(frame.bytes));
    default:
        return {};
    }
}

QVariant FrameLogModel::data(const QModelIndex& index, int role) const
{
    const LoggedFrame* frame = index.isValid() ? frameAt(index.row()) : nullptr;
    if (frame == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the cell text, so a truncated cell can still be read in full.
    case Qt::ToolTipRole:
        return cellText(*frame, index.column());
    case Qt::BackgroundRole:
        // Failure is checked first, so a resent frame with a bad checksum is red, not yellow.
        if (isFailure(*frame))
            return QBrush(QColor(0xF8, 0xD0, 0xD0));
        if (frame->direction == TraceDirection::Retry || frame->resent)
            return QBrush(QColor(0xFC, 0xE9, 0xB8));
        return {};
    case Qt::ForegroundRole:
        // Black text is forced on every coloured row so it stays readable on the light backgrounds
        // whatever the palette.
        return isFailure(*frame) || frame->direction == TraceDirection::Retry || frame->resent
            ? QVariant(QBrush(Qt::black))
            : QVariant();
    case Qt::FontRole:
        if (index.column() == Bytes)
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Number || index.column() == Time || index.column() == Length)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant FrameLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles are indexed by Column and must stay in the enum's order; the Remark column is
    // titled "Status".
    static const char* const kTitles[ColumnCount]
        = {"No.", "Time (s)", "Direction", "Code", "Address", "Record", "Length", "Status", "Bytes"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
}

int FrameLogModel::update()
{
    // At most capacity rows are taken in one call.
    const size_t arriving = std::min(m_log.pendingCount(), m_log.capacity());
    if (arriving == 0)
        return 0;
    // The rows roomFor reports are removed from the top before anything is inserted, so the view
    // never holds more than the log keeps.
    if (const size_t room = m_log.roomFor(arriving); room > 0) {
        beginRemoveRows({}, 0, static_cast<int>(room) - 1);
        m_log.dropOldest(room);
        endRemoveRows();
    }
    // first is read after the removal, so the inserted range starts right after the rows that
    // remain.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(arriving) - 1);
    m_log.takeArrivals(arriving);
    endInsertRows();
    if (first > 0) {
        // Example: with 10 rows before the batch, rows 6 to 9 are repainted; with 2 rows, rows 0
        // and 1.
        const int from = std::max(0, first - kRowsMarkedLate);
        emit dataChanged(index(from, 0), index(first - 1, ColumnCount - 1));
    }
    return static_cast<int>(arriving);
}

void FrameLogModel::clear()
{
    // A model reset is used rather than a row removal, since every row goes.
    beginResetModel();
    m_log.clear();
    endResetModel();
}
