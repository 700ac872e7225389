#include "reports/lottrace/LotTraceSearches.h"

#include "reports/lottrace/LotTraceStatements.h"
#include "reports/r209/R209Statements.h"
#include "session/DatabaseConnection.h"
#include "base/SqlDialect.h"
#include "session/SqlCatalog.h"
#include "session/SqlLiterals.h"

namespace r209 {

QString LotTraceSearches::codes(DatabaseConnection &connection, double company, const QDate &from, const QDate &to)
{
    QString statement = SqlCatalog::assembled({LotTraceStatements::Folder, R209Statements::Folder}, connection.dialect(),
                                              QStringLiteral("lottrace_pesquisa_rastreabilidade"));
    // The shared parts name the company as a bound value; the search dialog
    // runs its text as it is, so the company is written in like the days.
    statement.replace(QStringLiteral(":CODIGO_EMPRESA"), QStringLiteral("{CODIGO_EMPRESA}"));
    return SqlLiterals::fill(statement,
                             {{QStringLiteral("CODIGO_EMPRESA"), SqlLiterals::number(company)},
                              {QStringLiteral("DATA_INICIAL"), SqlLiterals::date(from)},
                              {QStringLiteral("DATA_FINAL"), SqlLiterals::date(to)}});
}

QString LotTraceSearches::products(DatabaseConnection &connection)
{
    return SqlCatalog::text(LotTraceStatements::Folder, connection.dialect(), QStringLiteral("lottrace_pesquisa_produto"));
}

} // namespace r209
