/*
 * Supplies the SQL fragments whose form depends on the database: PostgreSQL gets a named inline
 * view, an explicit place for nulls and a cast to text, while other dialects get the plain form.
 */
#include "lookup/SearchSql.h"

#include "lookup/WordSearch.h"

namespace r209 {

QString SearchSql::inlineViewEnd(SqlDialect dialect)
{
    return dialect == SqlDialect::PostgreSql ? QStringLiteral(") pesquisa") : QStringLiteral(")");
}

QString SearchSql::ordering(SqlDialect dialect, const QString &field)
{
    const QString line = QStringLiteral("ORDER BY ") + WordSearch::quotedName(field);
    // PostgreSQL sorts nulls last in ascending order and SQLite sorts them first; the suffix makes
    // both list the rows alike.
    return dialect == SqlDialect::PostgreSql ? line + QStringLiteral(" NULLS FIRST") : line;
}

QString SearchSql::asText(SqlDialect dialect, const QString &quotedField)
{
    return dialect == SqlDialect::PostgreSql ? QStringLiteral("CAST(") + quotedField + QStringLiteral(" AS TEXT)")
                                             : quotedField;
}

} // namespace r209
