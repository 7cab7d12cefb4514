/*
 * Presents a vector of DiffItem as a flat, read-only table. The captions fixed at construction
 * give both the column count (four) and the header texts, and setItems swaps the whole list inside
 * a model reset so that every attached view reloads all rows.
 */
#include "app/DiffListModel.h"

#include "app/Latin1Text.h"

DiffListModel::DiffListModel(QString beforeCaption, QString afterCaption, QObject* parent)
    : QAbstractTableModel(parent)
    , m_captions {tr("Message"), tr("What differs"), std::move(beforeCaption), std::move(afterCaption)}
{
}

void DiffListModel::setItems(std::vector<qvr::DiffItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int DiffListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent gets no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int DiffListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant DiffListModel::data(const QModelIndex& index, int role) const
{
    // The tooltip carries the same text as the cell, so a long value can be read in full.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const qvr::DiffItem& item = m_items[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case 0:
        // A row with no message number shows its subject in this column instead.
        return item.messageNumber ? QString::number(*item.messageNumber) : fromLatin1(item.subject);
    case 1:
        return fromLatin1(item.what);
    case 2:
        return fromLatin1(item.before);
    // Column 3 lands here; columnCount keeps the columns at 0 to 3.
    default:
        return fromLatin1(item.after);
    }
}

QVariant DiffListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= m_captions.size())
        return {};
    return m_captions[section];
}
