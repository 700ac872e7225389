/*
 * Runs a caller's SELECT inside an outer SELECT, shows the rows in a modal grid and returns one
 * field of the current row. Open builds the query text and runs it before the dialog appears;
 * searches and title clicks then change that same text and run it again through reopen. The grid
 * shows the result set directly, with no filter model between, so a grid row or column number is
 * also the record or field number. Tag carries the chosen style from Open to FormShow, which
 * decides where the focus goes.
 */
#include "lookup/TF_PesquisaGlobal7.h"

#include "controls/HandlerGuard.h"
#include "lookup/BusyCursor.h"
#include "lookup/ResultSetModel.h"
#include "lookup/SearchGridStyle.h"
#include "lookup/SearchPanel.h"
#include "searchtext/SearchSql.h"
#include "base/Error.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace r209 {

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget *parent)
    : TF_PesquisaGlobal7(nullptr, parent)
{
}

TF_PesquisaGlobal7::TF_PesquisaGlobal7(TGlobal_Library *dataModule, QWidget *parent)
    : SearchDialog(dataModule, QStringLiteral("F_PesquisaGlobal7"), QStringLiteral("DBGrid1"), QSize(506, 360),
                   parent)
{
    m_grid->setModel(cdsMain);
    SearchGridStyle::singleSelection(m_grid);

    connectGuarded(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   &TF_PesquisaGlobal7::DBGrid1TitleClick);
    connectGuarded(cdsMain, &ResultSetModel::opened, this, &TF_PesquisaGlobal7::cdsMainAfterOpen);
    attachMenus();
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

// The result set is closed at the start, before the error for a wrong ResultField and at the end.
// Field numbers count from 1, so ResultField 3 reads index 2, and ROWID counts although its column
// is hidden. A cancelled dialog or a grid without a current row gives a null QVariant.
QVariant TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    cdsMain->close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, SearchSql::inlineViewEnd(dialect()),
                      QueryText::WhereMarker, QueryText::OrderByMarker};
    const QString order = WordSearch::trimmed(OrderField);
    if (!order.isEmpty())
        lines.append(SearchSql::ordering(dialect(), order));
    m_query.setLines(lines);
    reopen();
    m_grid->resizeColumnsToContents();

    const bool wordSearch = Style == pgWordSearch;
    offerWordSearch(wordSearch);
    if (wordSearch) {
        // The list of search columns is read from the open result set, so this has to come after
        // reopen.
        fillSearchFields(DefaultField);
        SearchPanel::selectEntry(Panel1->ComboBox2, DefaultOperator - 1);
    }
    Tag = wordSearch ? 1 : 0;

    QVariant result;
    if (exec() == QDialog::Accepted && cdsMain->isActive()) {
        if (ResultField < 1 || ResultField > cdsMain->fieldCount()) {
            cdsMain->close();
            throw Error(QStringLiteral("Campo de retorno %1 inexistente na pesquisa.").arg(ResultField));
        }
        const QModelIndex current = m_grid->currentIndex();
        result = current.isValid() ? cdsMain->value(current.row(), ResultField - 1) : QVariant();
    }
    cdsMain->close();
    return result;
}

void TF_PesquisaGlobal7::fillSearchFields(int DefaultField)
{
    QComboBox *fields = Panel1->ComboBox1;
    fields->clear();
    fields->addItems(cdsMain->fieldNames());
    int rowid = -1;
    for (int i = 0; i < fields->count(); ++i) {
        if (fields->itemText(i).toUpper() == QLatin1String("ROWID"))
            rowid = i;
    }
    // The default counts ROWID among the fields, so it is chosen before ROWID goes.
    SearchPanel::selectEntry(fields, DefaultField - 1);
    // With ROWID, CODE, NAME and a DefaultField of 2, CODE is selected first and stays selected
    // when ROWID goes. With a DefaultField of 1, ROWID itself is selected; the combo box would
    // move to a neighbour on its removal, so the selection is cleared instead.
    if (rowid >= 0) {
        const bool rowidSelected = fields->currentIndex() == rowid;
        fields->removeItem(rowid);
        if (rowidSelected)
            fields->setCurrentIndex(-1);
    }
}

SqlComparison TF_PesquisaGlobal7::Predicado(const QString &operador, const QString &valor)
{
    return WordSearch::Predicado(operador, valor);
}

void TF_PesquisaGlobal7::B_LocalizaClick()
{
    {
        // The block ends the busy cursor before confirmOrStop, which may close the dialog or leave
        // this method early.
        BusyCursor busy;
        setConditionFromPanel();
        reopen();
    }
    confirmOrStop();
}

// The database does the sorting: the ordering goes into the query text and the query runs again.
// No direction is ever added, so a second click on the same title sorts the same way again and
// does not reverse the list.
void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    BusyCursor busy;
    const QString fieldName = cdsMain->fieldNames().value(column);
    m_query.setOrdering(SearchSql::ordering(dialect(), fieldName));
    reopen();
}

void TF_PesquisaGlobal7::FormShow()
{
    if (Tag == 1) {
        Panel1->Word_Search->setFocus();
        Panel1->Word_Search->selectAll();
    } else {
        m_grid->setFocus();
    }
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    const QStringList &names = cdsMain->fieldNames();
    // Sets the hidden state both ways, because a column position that held ROWID for one statement
    // may hold an ordinary field for the next.
    for (int i = 0; i < names.size(); ++i)
        m_grid->setColumnHidden(i, names[i].toUpper() == QLatin1String("ROWID"));
}

void TF_PesquisaGlobal7::reopen()
{
    runQuery();
    goToFirstRow(cdsMain->columnCount());
}

} // namespace r209
