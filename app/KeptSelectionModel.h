#pragma once
// A selection model that, while its guard answers true, refuses any change that would leave
// nothing selected: a click on empty space, Ctrl+click on the last selected row, Ctrl+Space.
// The message list keeps one message selected this way while the message editor follows it.
// [UI thread]
#include <QItemSelectionModel>

#include <functional>

class KeptSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    KeptSelectionModel(QAbstractItemModel* model, std::function<bool()> keepSelection, QObject* parent);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    // What the selection would be after the command.
    QItemSelection resultOf(
        const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) const;

    std::function<bool()> m_keepSelection;
};
