/*
 * Sorts and filters a grid in front of its source model, leaving the source rows as they are. The
 * filters live in one map from source column to the exact text wanted; a change to the map has to
 * be followed by invalidateFilter(), which makes Qt ask filterAcceptsRow() again. The header menu
 * fills that map from texts found in the source, while lessThan() decides the order.
 */
#include "lookup/GridFilterModel.h"

#include "controls/HandlerGuard.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QTableView>

namespace r209 {

GridFilterModel::GridFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Sort by the values, so that 9 comes before 10.
    setSortRole(Qt::EditRole);
}

void GridFilterModel::setColumnFilter(int column, const QString &text)
{
    m_filters.insert(column, text);
    invalidateFilter();
}

void GridFilterModel::clearColumnFilter(int column)
{
    m_filters.remove(column);
    invalidateFilter();
}

void GridFilterModel::clearAll()
{
    m_filters.clear();
    invalidateFilter();
    // Column -1 puts the rows back in the source model's order.
    sort(-1);
}

bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Filters on several columns add up: a row stays only if it matches each one, and with an
    // empty map every row stays.
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QModelIndex cell = sourceModel()->index(sourceRow, it.key(), sourceParent);
        if (cell.data(Qt::DisplayRole).toString() != it.value())
            return false;
    }
    return true;
}

bool GridFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const bool leftEmpty = isEmpty(left);
    const bool rightEmpty = isEmpty(right);
    // Two empty values give false either way round and so count as equal, as a sort needs. Qt
    // swaps the arguments for a descending sort, which brings the empty values to the front.
    if (leftEmpty || rightEmpty)
        return !leftEmpty;
    return QSortFilterProxyModel::lessThan(left, right);
}

bool GridFilterModel::isEmpty(const QModelIndex &cell) const
{
    const QVariant value = cell.data(sortRole());
    if (value.isNull())
        return true;
    return m_emptyTextIsEmpty && value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

void GridFilterModel::attachHeaderMenu(QTableView *view)
{
    QHeaderView *header = view->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { showHeaderMenu(view, pos); });
}

void GridFilterModel::showHeaderMenu(QTableView *view, const QPoint &pos)
{
    QHeaderView *header = view->horizontalHeader();
    const int column = header->logicalIndexAt(pos);
    if (column < 0 || !sourceModel())
        return;
    QStringList values;
    QSet<QString> seen;
    // Reads the source, not the filtered rows, so that values hidden by the current filter can
    // still be picked.
    for (int row = 0; row < sourceModel()->rowCount(); ++row) {
        const QString text = sourceModel()->index(row, column).data(Qt::DisplayRole).toString();
        if (!seen.contains(text)) {
            seen.insert(text);
            values.append(text);
        }
    }
    values.sort(Qt::CaseInsensitive);

    QMenu menu(view);
    QAction *all = menu.addAction(QStringLiteral("(Todos)"));
    connectGuarded(all, &QAction::triggered, this, [this, column] { clearColumnFilter(column); });
    menu.addSeparator();
    for (const QString &value : std::as_const(values)) {
        QAction *action = menu.addAction(value.isEmpty() ? QStringLiteral("(Vazios)") : value);
        action->setCheckable(true);
        // value() gives an empty text for a column without a filter, so without contains() the
        // (Vazios) entry would look checked.
        action->setChecked(m_filters.contains(column) && m_filters.value(column) == value);
        connectGuarded(action, &QAction::triggered, this, [this, column, value] { setColumnFilter(column, value); });
    }
    menu.exec(header->mapToGlobal(pos));
}

} // namespace r209
