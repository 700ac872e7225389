#pragma once

#include <QHash>
#include <QSortFilterProxyModel>

class QTableView;

namespace r209 {

// The grid's own sorting and filtering, on top of the rows held in memory:
// a header click sorts by that column (empty values last going up, first
// going down), a header's context menu keeps only the rows that show one
// value in it. Neither touches the result set.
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

    // Whether an empty text sorts with the nulls, as on a server that keeps
    // the two apart while the user sees blank cells for both.
    void setEmptyTextIsEmpty(bool empty) { m_emptyTextIsEmpty = empty; }

    // Offers the filter of a column in the context menu of `view`'s header.
    void attachHeaderMenu(QTableView *view);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Empty values after every other one when ascending, before them when
    // descending.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void showHeaderMenu(QTableView *view, const QPoint &pos);
    bool isEmpty(const QModelIndex &cell) const;

    QHash<int, QString> m_filters;
    bool m_emptyTextIsEmpty = false;
};

} // namespace r209
