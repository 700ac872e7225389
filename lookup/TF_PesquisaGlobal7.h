#pragma once

#include "lookup/QueryText.h"
#include "lookup/WordSearch.h"
#include "lookup/pgStyle.h"

#include <QDialog>
#include <QVariant>

class QTableView;

namespace r209 {

class ResultSetModel;
class SearchCommands;
class SearchPanel;
class TGlobal_Library;

// The single-selection search dialog: lists the rows of a caller's SELECT,
// narrows them by a word on any column, re-sorts them by a column title and
// hands back one field of the row the user confirms. One hidden instance
// lives from load to LibExit and is reused; the word and the case option
// carry over from one call to the next.
class TF_PesquisaGlobal7 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget *parent = nullptr);
    explicit TF_PesquisaGlobal7(TGlobal_Library *dataModule, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // The data module whose main connection runs the queries; the library
    // sets it right after creating the dialog.
    void setDataModule(TGlobal_Library *dataModule) { m_dataModule = dataModule; }
    TGlobal_Library *dataModule() const { return m_dataModule; }

    // Runs `SQL` (wrapped, so its column aliases are the field names), shows
    // the dialog modally and returns field `ResultField` (from 1, over every
    // field) of the confirmed row, or null on cancel. `DefaultField` (from 1,
    // over every field) and `DefaultOperator` (from 1) preselect the search
    // in pgWordSearch style; a non-empty `OrderField` sorts the first list.
    // A statement the database rejects throws r209::Error before showing.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    // The comparison of a word search (see WordSearch::Predicado).
    static SqlComparison Predicado(const QString &operador, const QString &valor);

    // The query text as it stands: wrapper, markers, condition, ordering.
    const QStringList &queryLines() const { return m_query.lines(); }
    const ResultSetModel &resultSet() const { return *cdsMain; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void Localizar1Click();
    void DBGrid1TitleClick(const QString &fieldName);
    void Word_SearchChange();
    void FormShow();
    void cdsMainAfterOpen();

    // Closes and re-runs the query text; the grid goes to the first row.
    void reopen();

    TGlobal_Library *m_dataModule = nullptr;
    SearchCommands *m_commands;
    SearchPanel *Panel1;
    QTableView *DBGrid1;
    ResultSetModel *cdsMain;
    QueryText m_query;
    int Tag = 0; // 1 while the word search is offered
};

} // namespace r209
