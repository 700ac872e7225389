#include "searchtext/SearchSql.h"

#include "searchtext/WordSearch.h"

namespace r209 {

QString SearchSql::inlineViewEnd(SqlDialect dialect)
{
    return dialect == SqlDialect::PostgreSql ? QStringLiteral(") pesquisa") : QStringLiteral(")");
}

QString SearchSql::ordering(SqlDialect dialect, const QString &field)
{
    const QString quoted = WordSearch::quotedName(field);
    // Empty values go last. The server keeps empty texts apart from nulls; the
    // user sees both as blank cells, so both go last there.
    if (dialect == SqlDialect::PostgreSql)
        return QStringLiteral("ORDER BY NULLIF(") + asText(dialect, quoted) + QStringLiteral(", '') IS NULL, ") + quoted;
    return QStringLiteral("ORDER BY ") + quoted + QStringLiteral(" NULLS LAST");
}

QString SearchSql::asText(SqlDialect dialect, const QString &quotedField)
{
    return dialect == SqlDialect::PostgreSql ? QStringLiteral("CAST(") + quotedField + QStringLiteral(" AS TEXT)")
                                             : quotedField;
}

} // namespace r209
