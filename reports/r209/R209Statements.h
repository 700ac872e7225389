#pragma once

#include <QString>

namespace r209 {

// Where the R209 report keeps its statements: resources of the report's
// library, a statement folder as SqlCatalog reads it (reports/r209/sql/ in
// the tree).
struct R209Statements
{
    static inline const QString Folder = QStringLiteral(":/reports/r209/sql");
};

} // namespace r209
