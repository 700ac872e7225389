#pragma once

#include "lookup/SearchDialog.h"
#include "searchtext/WordSearch.h"
#include "lookup/pgStyle.h"

#include <QVariant>

namespace r209 {

// The single-selection search dialog: lists the rows of a caller's SELECT,
// narrows them by a word on any column, re-sorts them by a column title and
// hands back one field of the row the user confirms. One hidden instance
// lives from load to LibExit and is reused; the word and the case option
// carry over from one call to the next.
class TF_PesquisaGlobal7 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget *parent = nullptr);
    explicit TF_PesquisaGlobal7(TGlobal_Library *dataModule, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7() override;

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

private:
    void B_LocalizaClick() override;
    void FormShow() override;
    void DBGrid1TitleClick(int column);
    void cdsMainAfterOpen();

    // Offers every field but ROWID as the search column.
    void fillSearchFields(int DefaultField);
    // Closes and re-runs the query text; the grid goes to the first row.
    void reopen();

    int Tag = 0; // 1 while the word search is offered
};

} // namespace r209
