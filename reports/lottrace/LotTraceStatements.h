#pragma once

#include <QString>

namespace r209 {

// Where the lot recall trace keeps its statements: resources of its library,
// a statement folder as SqlCatalog reads it (reports/lottrace/sql/ in the
// tree). Its statements read the R209 report's parts (R209Statements).
struct LotTraceStatements
{
    static inline const QString Folder = QStringLiteral(":/reports/lottrace/sql");
};

} // namespace r209
