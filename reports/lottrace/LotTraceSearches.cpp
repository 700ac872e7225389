#include "reports/lottrace/LotTraceSearches.h"

#include "session/DatabaseConnection.h"
#include "base/SqlDialect.h"
#include "session/SqlCatalog.h"
#include "session/SqlLiterals.h"

namespace r209 {

namespace {

const QString Folder = QStringLiteral(":/reports/lottrace/sql");

} // namespace

QString LotTraceSearches::codes(DatabaseConnection &connection, double company, const QDate &from, const QDate &to)
{
    return SqlLiterals::fill(SqlCatalog::text(Folder, connection.dialect(), QStringLiteral("lottrace_pesquisa_rastreabilidade")),
                             {{QStringLiteral("CODIGO_EMPRESA"), SqlLiterals::number(company)},
                              {QStringLiteral("DATA_INICIAL"), SqlLiterals::date(from)},
                              {QStringLiteral("DATA_FINAL"), SqlLiterals::date(to)}});
}

QString LotTraceSearches::products(DatabaseConnection &connection)
{
    return SqlCatalog::text(Folder, connection.dialect(), QStringLiteral("lottrace_pesquisa_produto"));
}

} // namespace r209
