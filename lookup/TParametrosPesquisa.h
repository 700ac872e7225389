#pragma once

#include "lookup/pgStyle.h"

#include <QString>
#include <QVariant>

namespace r209 {

// The call parameters of the multiple-selection search dialog. The member
// initialisers are the reset values: every call starts from them plus what
// the caller sets.
struct TParametrosPesquisa
{
    QString Sql;                        // the caller's SELECT
    QVariant ResultField = 1;           // kept for callers; the dialog's own ResultField decides
    QVariant DefaultField = 2;          // from 1, among the offered search fields
    QVariant DefaultOperator = 3;       // from 1: "Contendo"
    QString nomeCampoAtivo;             // the active-flag field; looked for when empty
    pgStyle Style = pgWordSearch;       // kept for callers; the word search is always offered
    bool utilizaMultiplasSelecao = false; // check boxes and several rows, or a single pick
};

} // namespace r209
