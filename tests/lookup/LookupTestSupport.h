#pragma once

#include "FixtureDatabase.h"
#include "ModalCatcher.h"
#include "WidgetPicture.h"
#include "session/TGlobal_Library.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QComboBox;
class QDialog;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

// A fresh database of the current backend (FixtureDatabase) holding the table
// zovek_fin.item_teste, whose rowid is its code, and a data module logged on
// to it:
//   codigo  descricao           grupo   ativo
//   1       Alcatra             Bovino  1
//   2       Picanha             Bovino  1
//   3       Cupim               Bovino  0
//   4       Lombo               Suíno   1
//   5       Pernil              Suíno   0
//   6       caça                Outros  1
//   7       Olho d'água         Bovino  1
//   8       ALCATRA ESPECIAL    Bovino  1
//   9       (null)              Outros  0
class LookupDatabase
{
public:
    LookupDatabase();

    FixtureDatabase fixture;
    r209::TGlobal_Library library;
};

// The controls both search dialogs have, found by their names; `gridName`
// names the dialog's grid.
struct SearchControls
{
    SearchControls(QDialog &dialog, const QString &gridName);

    QComboBox *fields;
    QComboBox *operators;
    QLineEdit *word;
    QRadioButton *upper;
    QRadioButton *lower;
    QRadioButton *identical;
    QTableView *grid;
    QToolButton *localiza;
    QToolButton *ok;
    QToolButton *cancel;
    QWidget *panel;
};

// Runs `steps` once `dialog` runs its own modal loop (no message box above
// it), then cancels the dialog if the steps left it open.
void whenShown(QDialog &dialog, std::function<void()> steps);

// The lines of the single-selection dialog that the server needs written
// otherwise: the inline view takes a name there, and empty texts sort last
// with the nulls.
QString inlineViewEnd();
QString orderingLine(const QString &field);

// The codes (first field named CODIGO) of the rows the result set holds.
template<typename ResultSet>
QList<int> codesOf(const ResultSet &resultSet)
{
    QList<int> codes;
    const int field = resultSet.fieldIndex(QStringLiteral("CODIGO"));
    for (qsizetype row = 0; row < resultSet.recordCount(); ++row)
        codes.append(resultSet.value(row, field).toInt());
    return codes;
}
