#pragma once

#include <QString>
#include <QStringList>

namespace r209 {

// The database dialects the library can speak. Each dialect keeps all of its
// statement texts in one folder (session/sql/<dialect>/), one file a statement,
// so that the same statement of two dialects can be read side by side.
enum class SqlDialect {
    Sqlite,
};

class SqlCatalog
{
public:
    // The text of statement `name` in `dialect`; throws r209::Error when absent.
    static QString text(SqlDialect dialect, const QString &name);
    // The same text as its list of lines (the form in which forms append SQL).
    static QStringList lines(SqlDialect dialect, const QString &name);
};

} // namespace r209
