#pragma once
// A list of differences as a table: where (the message number, or what the row is about), what
// differs, and the two values - the panel's and the project's when a panel is compared.
// [UI thread]
#include "document/ProjectDiff.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class DiffListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The captions of the two value columns ("Panel", "Project").
    DiffListModel(QString beforeCaption, QString afterCaption, QObject* parent = nullptr);

    void setItems(std::vector<qvr::DiffItem> items);
    const std::vector<qvr::DiffItem>& items() const { return m_items; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_captions;
    std::vector<qvr::DiffItem> m_items;
};
