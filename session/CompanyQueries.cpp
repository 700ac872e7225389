/*
 * Runs two catalog statements, chosen by the connection's dialect, through SessionTransaction,
 * which connects on demand; one returns the list of companies and the other a yes or no for a
 * single code.
 */
#include "session/CompanyQueries.h"

#include "session/DatabaseConnection.h"
#include "session/SessionTransaction.h"
#include "session/SqlCatalog.h"

namespace r209 {

MemoryDataSet CompanyQueries::companies(DatabaseConnection &connection)
{
    return SessionTransaction::read(connection,
                                    SqlCatalog::text(SqlCatalog::SessionFolder, connection.dialect(), QStringLiteral("empresas_permitidas")),
                                    {}, {QMetaType::fromType<qlonglong>(), QMetaType::fromType<QString>()});
}

bool CompanyQueries::companyAllowed(DatabaseConnection &connection, double company)
{
    const MemoryDataSet rows =
        SessionTransaction::read(connection, SqlCatalog::text(SqlCatalog::SessionFolder, connection.dialect(), QStringLiteral("empresa_permitida")),
                                 {{QStringLiteral(":CODIGO_EMPRESA"), company}});
    // Access needs a first row holding exactly 1: no row, a null or any other number counts as
    // refusal.
    return rows.rowCount() > 0 && rows.value(0, QStringLiteral("PERMITIDA")).toInt() == 1;
}

} // namespace r209
