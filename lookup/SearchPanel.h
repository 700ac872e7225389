#pragma once

#include "searchtext/WordSearch.h"

#include <QFrame>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace r209 {

// The search line of the search dialogs (Panel1): the search column, the
// operator, the word and, at the right end, the letter-case options.
class SearchPanel : public QFrame
{
    Q_OBJECT
public:
    explicit SearchPanel(QWidget *parent = nullptr);

    QComboBox *ComboBox1;      // search column, one entry per offered field
    QComboBox *ComboBox2;      // the nine operators
    QLineEdit *Word_Search;    // the word, kept from one use to the next
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;

    CaseOption caseOption() const;
    // The condition line for the current column, operator, case option and
    // word; `dateFields` and `numberFields` name the fields that hold dates
    // and numbers.
    SqlComparison condition(const QStringList &dateFields = {}, const QStringList &numberFields = {},
                            SqlDialect dialect = SqlDialect::Sqlite) const;

    // Selects entry `index` of `combo`, or none when it lies outside the list.
    static void selectEntry(QComboBox *combo, int index);
};

} // namespace r209
