#pragma once
// The project's message database as an eleven-column table for the message list: one row per
// message in the database's own order, cells read on demand from the records (no copies).
// The model watches the database: insertions, removals and replaced messages become the same
// row changes, a sort a layout change (persistent indexes follow their message), a whole-list
// change or a bulk change (a load, an import, a long undo) one reset. reload() is left for
// what the database does not hold itself: group names, the master model.
// [UI thread]
#include "document/QVRProApp.h"
#include "project/MessageListObserver.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

class MessageListModel : public QAbstractTableModel, private qvr::IMessageListObserver {
    Q_OBJECT
public:
    enum Column : int {
        NumberColumn = 0,
        TextColumn,
        GroupColumn,
        UnitColumn,
        ChainColumn,
        ScrollColumn,
        ClearDisplayColumn,
        CenterColumn,
        BlinkColumn,
        DisplayOnMasterColumn,
        LogColumn,
        ColumnCount
    };
    // Initial widths in dialog units (a quarter of the average character width each).
    static int columnWidthDialogUnits(int column);
    // The database's sort key of a column (-1 for "Unit Name", which does not sort), and back.
    static int sortKeyOfColumn(int column);
    static int columnOfSortKey(int key);

    explicit MessageListModel(CQVRProApp& app, QObject* parent = nullptr);
    ~MessageListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every row again (after a change of what the cells show besides the messages: the network,
    // the master model).
    void reload();
    // Header click: sorts the database by the column's key (the same key again flips the
    // direction). False, and nothing changes, for "Unit Name" or a list of fewer than two rows.
    bool sortByColumn(int column);
    // The column that carries the sort mark and its direction, from the database's state.
    int sortColumn() const { return columnOfSortKey(m_app.GetMessages().GetSortKey()); }
    Qt::SortOrder sortOrder() const;

    // The message number of a row (-1 outside the list) and the row of a number (-1: absent).
    int numberAt(int row) const;
    int rowOfNumber(uint16_t number) const;

private:
    QString cellText(const CMessage& message, int column) const;

    void MessagesAboutToBeInserted(size_t first, size_t count) override;
    void MessagesInserted(size_t first, size_t count) override;
    void MessagesAboutToBeRemoved(size_t first, size_t count) override;
    void MessagesRemoved(size_t first, size_t count) override;
    void MessageChanged(size_t index) override;
    void MessagesAboutToBeReordered() override;
    void MessagesReordered() override;
    void ListAboutToBeReset() override;
    void ListReset() override;
    void BulkChangeBegun() override;
    void BulkChangeEnded() override;

    CQVRProApp& m_app;
    // Inside a bulk change the rows are being rebuilt: finer news is not passed on.
    bool m_inBulk = false;
    // Across a sort: the persistent indexes and the numbers of their messages.
    QModelIndexList m_sortedIndexes;
    std::vector<int> m_sortedNumbers;
};
