#pragma once

#include <QHash>
#include <QSortFilterProxyModel>

class QTableView;

namespace r209 {

// The grid's own sorting and filtering, on top of the rows held in memory:
// a header click sorts by that column, a header's context menu keeps only
// the rows that show one value in it. Neither touches the result set.
class GridFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridFilterModel(QObject *parent = nullptr);

    // Keeps the rows whose displayed text in `column` is `text`.
    void setColumnFilter(int column, const QString &text);
    void clearColumnFilter(int column);
    // No filter, no sort: the rows in the result set's order.
    void clearAll();

    // Offers the filter of a column in the context menu of `view`'s header.
    void attachHeaderMenu(QTableView *view);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void showHeaderMenu(QTableView *view, const QPoint &pos);

    QHash<int, QString> m_filters;
};

} // namespace r209
