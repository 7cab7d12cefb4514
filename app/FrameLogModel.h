#pragma once
// The frame monitor's list: one row per frame or retry of a FrameLog, oldest first. The model
// takes the log's new arrivals in one batch (update()), telling the view which rows went and
// which came, so a selection and the scroll position survive a busy link. Failed attempts,
// replies with a bad checksum and requests sent again are coloured.
// [UI thread]
#include "panelops/FrameLog.h"

#include <QAbstractTableModel>

class FrameLogModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Time, Direction, Code, Address, Record, Length, Remark, Bytes, ColumnCount };

    explicit FrameLogModel(qvr::FrameLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes what the link recorded since the last call; returns how many rows came.
    int update();
    void clear();
    const qvr::LoggedFrame* frameAt(int row) const;

private:
    QString cellText(const qvr::LoggedFrame& frame, int column) const;

    qvr::FrameLog& m_log;
};
