/*
 * Replaces select so that, while the guard exists and answers true and something is already
 * selected, a command whose predicted result is empty is dropped whole. Every other command goes
 * to the base class unchanged. resultOf predicts the result by widening the ranges the way the
 * base class does and merging them into the current selection.
 */
#include "app/KeptSelectionModel.h"

KeptSelectionModel::KeptSelectionModel(
    QAbstractItemModel* model, std::function<bool()> keepSelection, QObject* parent)
    : QItemSelectionModel(model, parent)
    , m_keepSelection(std::move(keepSelection))
{
}

void KeptSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    // hasSelection lets an empty selection still take any command, so the first selection is never
    // blocked.
    if (m_keepSelection && m_keepSelection() && hasSelection() && resultOf(selection, command).isEmpty())
        return;
    QItemSelectionModel::select(selection, command);
}

QItemSelection KeptSelectionModel::resultOf(
    const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) const
{
    // Whole rows or columns, as the base class widens them before it applies the command.
    QItemSelection widened;
    for (const QItemSelectionRange& range : selection) {
        const QModelIndex parent = range.parent();
        const QAbstractItemModel* items = range.model();
        if (command.testFlag(QItemSelectionModel::Rows))
            widened.append(QItemSelectionRange(items->index(range.top(), 0, parent),
                items->index(range.bottom(), items->columnCount(parent) - 1, parent)));
        else if (command.testFlag(QItemSelectionModel::Columns))
            widened.append(QItemSelectionRange(items->index(0, range.left(), parent),
                items->index(items->rowCount(parent) - 1, range.right(), parent)));
        else
            widened.append(range);
    }
    QItemSelection result;
    // Without Clear, the change applies over what is selected now; with Clear, it starts from
    // nothing.
    if (!command.testFlag(QItemSelectionModel::Clear))
        result = this->selection();
    // Only the Select, Deselect and Toggle bits are kept. For example, Clear alone gives NoUpdate,
    // so the result is empty and the command is refused while the guard holds.
    const auto change = command
        & (QItemSelectionModel::Select | QItemSelectionModel::Deselect | QItemSelectionModel::Toggle);
    if (change != QItemSelectionModel::NoUpdate)
        result.merge(widened, change);
    return result;
}
