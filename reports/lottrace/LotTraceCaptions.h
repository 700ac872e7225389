#pragma once

#include "reports/lottrace/LotTraceCriteria.h"

#include <QString>

namespace r209 {

// The criteria of a lot trace as the report's header prints them, one
// line: "Rastreabilidade: A; B   Abate: 01/03/2026 a 05/03/2026   ...".
// Open ends read "até"/"a partir de"; no billing window reads "todo o
// histórico".
class LotTraceCaptions
{
public:
    static QString criteria(const LotTraceCriteria &criteria);
    // The name a saved report gets: "Rastreio de Lote <code>" for one code,
    // else "Rastreio de Lote <dd-MM-yyyy>" (the day it was asked for).
    static QString fileBaseName(const LotTraceCriteria &criteria);
    // A window of days as the header prints it; empty when both ends are open.
    static QString window(const QDate &from, const QDate &to);
};

} // namespace r209
