#include "app/MessageListModel.h"

#include "app/Latin1Text.h"
#include "message/MessageText.h"
#include "project/MessageSortKeys.h"

#include <algorithm>
#include <array>

namespace {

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

bool validColumn(int column)
{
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
    for (size_t column = 0; column < kColumns.size(); ++column)
        if (kColumns[column].sortKey == key)
            return static_cast<int>(column);
    return NumberColumn;
}

MessageListModel::MessageListModel(CQVRProApp& app, QObject* parent)
    : QAbstractTableModel(parent)
    , m_app(app)
{
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_app.GetMessages().GetCount());
}

int MessageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CMessage* message = m_app.GetMessages().GetAt(static_cast<size_t>(index.row()));
    if (message == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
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
        return fromLatin1(qvr::storedTextToPlainForm(message.GetText()));
    case GroupColumn: {
        const CGroup* group = network.FindGroup(attributes.GetTargetGroup());
        return group != nullptr ? fromLatin1(group->GetGroupName()) : QString();
    }
    case UnitColumn: {
        const CUnit* unit = network.FindUnit(attributes.GetTargetGroup(), attributes.GetTargetUnit());
        return unit != nullptr ? fromLatin1(unit->GetUnitName()) : QString();
    }
    default:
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
    beginResetModel();
    endResetModel();
}

bool MessageListModel::sortByColumn(int column)
{
    const int key = sortKeyOfColumn(column);
    if (key < 0 || rowCount() < 2)
        return false;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes follow their message: remember each by number, find it again after.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& index : before)
        numbers.push_back(numberAt(index.row()));
    const bool sorted = m_app.SortMessages(key);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int number = numbers[static_cast<size_t>(i)];
        const int row = number < 0 ? -1 : rowOfNumber(static_cast<uint16_t>(number));
        after.push_back(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    return sorted;
}

Qt::SortOrder MessageListModel::sortOrder() const
{
    return m_app.GetMessages().IsAscending() ? Qt::AscendingOrder : Qt::DescendingOrder;
}

int MessageListModel::numberAt(int row) const
{
    const CMessage* message = row < 0 ? nullptr : m_app.GetMessages().GetAt(static_cast<size_t>(row));
    return message != nullptr ? message->GetNumber() : -1;
}

int MessageListModel::rowOfNumber(uint16_t number) const
{
    return static_cast<int>(m_app.GetMessages().IndexOfNumber(number));
}

void MessageListModel::removeRowsOf(std::span<const int> rows)
{
    std::vector<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::erase_if(sorted, [this](int row) { return row < 0 || row >= rowCount(); });
    // From the bottom up, one contiguous run at a time, so the rows above keep their indexes.
    CMessageList& messages = m_app.GetMessages();
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] - 1)
            ++j;
        const int last = sorted[i];
        const int first = sorted[j];
        beginRemoveRows({}, first, last);
        for (int row = last; row >= first; --row)
            messages.RemoveAt(static_cast<size_t>(row));
        endRemoveRows();
        i = j + 1;
    }
}
