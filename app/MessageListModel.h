#pragma once
// The project's message database as an eleven-column table for the message list: one row per
// message in the database's own order, cells read on demand from the records (no copies).
// The database sends no notifications: whoever changes it through the project calls reload()
// (or goes through this model's own changes, which announce themselves).
// [UI thread]
#include "document/QVRProApp.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <span>
#include <vector>

class MessageListModel : public QAbstractTableModel {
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The whole list again from the database (after a change made elsewhere).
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
    // Removes the messages of these rows from the database (rows in any order, duplicates and
    // rows outside the list ignored).
    void removeRowsOf(std::span<const int> rows);

private:
    QString cellText(const CMessage& message, int column) const;

    CQVRProApp& m_app;
};
