/*
 * Applies two sets of view settings to a table grid, both on top of a shared base that forbids
 * editing and selects one whole row at a time. multipleSelection keeps to one selected row as
 * well, so picking several rows has to happen through marks in the data, not through the view's
 * selection.
 */
#include "lookup/SearchGridStyle.h"

#include <QHeaderView>
#include <QTableView>

namespace r209::SearchGridStyle {

namespace {

void readOnlyRows(QTableView *grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
}

} // namespace

void singleSelection(QTableView *grid)
{
    readOnlyRows(grid);
    grid->setTabKeyNavigation(true);
    grid->setShowGrid(true);
    QHeaderView *titles = grid->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(true); // the last column (a name, mostly) takes the free width
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setFixedWidth(12);
}

void multipleSelection(QTableView *grid)
{
    readOnlyRows(grid);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Enabling sorting sorts at once by the header's indicator, so section -1 is set first;
    // otherwise the rows would start out sorted by a column.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
}

} // namespace r209::SearchGridStyle
