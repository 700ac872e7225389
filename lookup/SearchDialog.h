#pragma once

#include "searchtext/QueryText.h"
#include "base/SqlDialect.h"

#include <QDialog>
#include <QSize>

class QTableView;
class QVBoxLayout;

namespace r209 {

class ResultSetModel;
class SearchCommands;
class SearchPanel;
class TGlobal_Library;

// What the two search dialogs have in common: the toolbar and its menus, the
// search panel, a grid over the in-memory result set of a query text run on
// the data module's main connection, Enter in the word box searching, and the
// end of a search: one row found confirms the dialog, two or more stop the
// command quietly with the grid on the first row. Each dialog builds its own
// query, condition and grid (their grids differ: see SearchGridStyle).
class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    ~SearchDialog() override;

    // The data module whose main connection runs the queries; the library
    // sets it right after creating the dialog.
    void setDataModule(TGlobal_Library *dataModule) { m_dataModule = dataModule; }
    TGlobal_Library *dataModule() const { return m_dataModule; }

    // The query text as it stands: wrapper, markers, condition, ordering.
    const QStringList &queryLines() const { return m_query.lines(); }
    const ResultSetModel &resultSet() const { return *cdsMain; }

protected:
    // `gridName` names the grid; the grid gets its model and style from the dialog.
    SearchDialog(TGlobal_Library *dataModule, const QString &name, const QString &gridName, QSize size,
                 QWidget *parent);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    virtual void B_OKClick();
    // A double click anywhere in the grid: on a row, below the last one, on
    // the row indicators.
    virtual void gridDoubleClicked() { B_OKClick(); }
    void B_CancelaClick();
    virtual void B_LocalizaClick() = 0;
    void Localizar1Click();
    void Word_SearchChange();
    virtual void FormShow() = 0;

    // Places a panel between the search panel and the grid, or below the grid.
    void addAboveGrid(QWidget *panel);
    void addBelowGrid(QWidget *panel);
    // The key routing of the menus; call once every control of the dialog exists.
    void attachMenus();

    // Shows or hides the search panel, the Localizar button and F3.
    void offerWordSearch(bool offered);
    // The panel's condition line after the query's WHERE marker.
    void setConditionFromPanel();
    // Closes the result set and runs the query text again.
    void runQuery();
    // The dialect of the data module's connection (SQLite without one).
    SqlDialect dialect() const;
    // Ends a search: one row confirms the dialog, two or more stop the command.
    void confirmOrStop();
    // The grid's current cell to the first row's first shown column (among
    // the columns before `columnLimit`).
    void goToFirstRow(int columnLimit);

    TGlobal_Library *m_dataModule = nullptr;
    SearchCommands *m_commands;
    SearchPanel *Panel1;
    QTableView *m_grid;
    ResultSetModel *cdsMain;
    QueryText m_query;

private:
    QVBoxLayout *m_layout;
};

} // namespace r209
