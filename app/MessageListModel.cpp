/*
 * Presents the application's message list as a Qt table model whose cells are read from the stored
 * records each time a view asks. One table indexed by column holds each column's header text,
 * initial width and database sort key, and the static lookups map between columns and sort keys in
 * both directions. For its whole lifetime the model observes the message list and turns each
 * notification into the matching Qt row, data, layout or reset signal. Between BulkChangeBegun and
 * BulkChangeEnded it stays inside a single reset and drops the finer notifications.
 */
#include "app/MessageListModel.h"

#include "app/Latin1Text.h"
#include "message/MessageText.h"
#include "project/MessageSortKeys.h"

#include <algorithm>
#include <array>

namespace {

// One column's fixed facts; sortKey is the key passed to SortMessages, or -1 where the column
// cannot be sorted.
struct ColumnSpec {
    const char* header;
    int widthDialogUnits;
    int sortKey;
};

// clang-format off
constexpr std::array<ColumnSpec, MessageListModel::ColumnCount> kColumns {{
    {"Msg #",             50,  qvr::kSortByNumber},
    {"Message",           150, qvr::kSortByText},
    {"Group Name",        100, qvr::kSortByGroupName},
    {"Unit Name",         105, -1},
    {"Chain",             40,  qvr::kSortByChain},
    {"Scroll",            38,  qvr::kSortByScroll},
    {"Clear Display",     75,  qvr::kSortByClearDisplay},
    {"Center",            45,  qvr::kSortByCenter},
    {"Blink",             35,  qvr::kSortByBlink},
    {"Display on master", 50,  qvr::kSortByDisplayOnMaster},
    {"Log",               35,  qvr::kSortByLog},
}};
// clang-format on

QString chainText(const std::vector<uint16_t>& numbers)
{
    // The chained numbers are listed in stored order, so a chain of 3, 7 and 12 reads "Chain: 3,
    // 7, 12", and an empty chain reads just "Chain: ".
    QStringList parts;
    for (const uint16_t number : numbers)
        parts << QString::number(number);
    return QStringLiteral("Chain: ") + parts.join(QStringLiteral(", "));
}

bool validColumn(int column)
{
    // Guards every kColumns lookup, since headerData and the static helpers receive arbitrary
    // ints.
    return column >= 0 && column < MessageListModel::ColumnCount;
}

} // namespace

int MessageListModel::columnWidthDialogUnits(int column)
{
    return validColumn(column) ? kColumns[static_cast<size_t>(column)].widthDialogUnits : 0;
}

int MessageListModel::sortKeyOfColumn(int column)
{
    return validColumn(column) ? kColumns[static_cast<size_t>(column)].sortKey : -1;
}

int MessageListModel::columnOfSortKey(int key)
{
    // Linear search where the first match wins, so -1 finds the Unit Name column, whose entry
    // carries -1; a key that no column carries falls back to the number column.
    for (size_t column = 0; column < kColumns.size(); ++column)
        if (kColumns[column].sortKey == key)
            return static_cast<int>(column);
    return NumberColumn;
}

MessageListModel::MessageListModel(CQVRProApp& app, QObject* parent)
    : QAbstractTableModel(parent)
    , m_app(app)
{
    // Observing starts at construction so no change to the list is missed; the destructor
    // unregisters the same pointer.
    m_app.GetMessages().AddObserver(this);
}

MessageListModel::~MessageListModel()
{
    m_app.GetMessages().RemoveObserver(this);
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    // The row count is the database's live count; a valid parent would mean a child level, which
    // this flat table does not have.
    return parent.isValid() ? 0 : static_cast<int>(m_app.GetMessages().GetCount());
}

int MessageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the live count because a view may still ask with an index from
    // before a change.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CMessage* message = m_app.GetMessages().GetAt(static_cast<size_t>(index.row()));
    if (message == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Tooltips repeat the cell text, so text cut off by a narrow column can still be read in
        // full.
        return cellText(*message, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QString MessageListModel::cellText(const CMessage& message, int column) const
{
    const CMessageAttributes& attributes = message.GetAttributes();
    const CNetwork& network = m_app.GetNetwork();
    switch (column) {
    case NumberColumn:
        return QString::number(message.GetNumber());
    case TextColumn:
        // A chained message has no text of its own: it shows what it chains.
        if (attributes.GetChained())
            return chainText(message.GetChainList());
        return fromLatin1(qvr::storedTextToPlainForm(message.GetText()));
    case GroupColumn: {
        // A target group that the network does not hold shows an empty cell.
        const CGroup* group = network.FindGroup(attributes.GetTargetGroup());
        return group != nullptr ? fromLatin1(group->GetGroupName()) : QString();
    }
    case UnitColumn: {
        // The unit is looked up within the message's target group, so the same unit number in
        // another group is not matched.
        const CUnit* unit = network.FindUnit(attributes.GetTargetGroup(), attributes.GetTargetUnit());
        return unit != nullptr ? fromLatin1(unit->GetUnitName()) : QString();
    }
    default:
        // Every remaining column is a flag cell whose text depends on the master's main type, so a
        // change of master needs reload().
        return QString::fromLatin1(qvr::messageFlagCell(message, column, m_app.GetMasterMainType()));
    }
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !validColumn(section))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kColumns[static_cast<size_t>(section)].header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void MessageListModel::reload()
{
    // An empty reset: the rows stay the same, but attached views re-read every cell, including the
    // group names and master-dependent flags.
    beginResetModel();
    endResetModel();
}

bool MessageListModel::sortByColumn(int column)
{
    const int key = sortKeyOfColumn(column);
    // For Unit Name (key -1), or with fewer than two rows, the database is not asked at all.
    if (key < 0 || rowCount() < 2)
        return false;
    const bool sorted = m_app.SortMessages(key);
    // The header is refreshed whatever SortMessages answers, so the sort mark follows the
    // database's current key and direction.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    return sorted;
}

Qt::SortOrder MessageListModel::sortOrder() const
{
    return m_app.GetMessages().IsAscending() ? Qt::AscendingOrder : Qt::DescendingOrder;
}

int MessageListModel::numberAt(int row) const
{
    // A negative row gives -1 without calling GetAt.
    const CMessage* message = row < 0 ? nullptr : m_app.GetMessages().GetAt(static_cast<size_t>(row));
    return message != nullptr ? message->GetNumber() : -1;
}

int MessageListModel::rowOfNumber(uint16_t number) const
{
    return static_cast<int>(m_app.GetMessages().IndexOfNumber(number));
}

void MessageListModel::MessagesAboutToBeInserted(size_t first, size_t count)
{
    // Inside a bulk change the enclosing reset already covers this row change, so both the begin
    // and the matching end are skipped. For example, inserting 2 messages at index 5 announces
    // rows 5 to 6.
    if (!m_inBulk)
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void MessageListModel::MessagesInserted(size_t, size_t)
{
    if (!m_inBulk)
        endInsertRows();
}

void MessageListModel::MessagesAboutToBeRemoved(size_t first, size_t count)
{
    if (!m_inBulk)
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void MessageListModel::MessagesRemoved(size_t, size_t)
{
    if (!m_inBulk)
        endRemoveRows();
}

void MessageListModel::MessageChanged(size_t index)
{
    if (!m_inBulk)
        emit dataChanged(
            this->index(static_cast<int>(index), 0), this->index(static_cast<int>(index), ColumnCount - 1));
}

// Persistent indexes (the selection, the current row) follow their message: each is remembered
// by number and found again after the sort.
void MessageListModel::MessagesAboutToBeReordered()
{
    if (m_inBulk)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is paired with the number of the message at its row before the
    // database moves anything; an index on no message records -1.
    m_sortedIndexes = persistentIndexList();
    m_sortedNumbers.clear();
    m_sortedNumbers.reserve(static_cast<size_t>(m_sortedIndexes.size()));
    for (const QModelIndex& index : m_sortedIndexes)
        m_sortedNumbers.push_back(numberAt(index.row()));
}

void MessageListModel::MessagesReordered()
{
    if (m_inBulk)
        return;
    QModelIndexList after;
    after.reserve(m_sortedIndexes.size());
    for (qsizetype i = 0; i < m_sortedIndexes.size(); ++i) {
        const int number = m_sortedNumbers[static_cast<size_t>(i)];
        // A recorded -1, or a number no longer found, becomes an invalid index and drops out of
        // the selection. For example, message 42 at row 3 that sorts to row 0 moves its index to
        // row 0 in the same column.
        const int row = number < 0 ? -1 : rowOfNumber(static_cast<uint16_t>(number));
        after.push_back(row < 0 ? QModelIndex() : index(row, m_sortedIndexes[i].column()));
    }
    changePersistentIndexList(m_sortedIndexes, after);
    // Both lists are emptied so the next sort starts fresh.
    m_sortedIndexes.clear();
    m_sortedNumbers.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MessageListModel::ListAboutToBeReset()
{
    if (!m_inBulk)
        beginResetModel();
}

void MessageListModel::ListReset()
{
    if (!m_inBulk)
        endResetModel();
}

void MessageListModel::BulkChangeBegun()
{
    // The reset begins before the flag is raised, and the flag is lowered before the reset ends,
    // so the reset itself always runs while every notification in between is swallowed.
    beginResetModel();
    m_inBulk = true;
}

void MessageListModel::BulkChangeEnded()
{
    m_inBulk = false;
    endResetModel();
}
