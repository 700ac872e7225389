#include "session/CompanyQueries.h"

#include "session/DatabaseConnection.h"
#include "session/SqlCatalog.h"
#include "session/SqlStatement.h"

namespace r209 {

MemoryDataSet CompanyQueries::companies(DatabaseConnection &connection)
{
    SqlStatement query(connection);
    query.setLines(SqlCatalog::lines(SqlCatalog::SessionFolder, connection.dialect(), QStringLiteral("empresas_permitidas")));
    return MemoryDataSet::read(query.select(), {QMetaType::fromType<qlonglong>(), QMetaType::fromType<QString>()});
}

bool CompanyQueries::companyAllowed(DatabaseConnection &connection, double company)
{
    SqlStatement query(connection);
    query.setLines(SqlCatalog::lines(SqlCatalog::SessionFolder, connection.dialect(), QStringLiteral("empresa_permitida")));
    query.bind(QStringLiteral("CODIGO_EMPRESA"), company);
    return query.open() && query.value(QStringLiteral("PERMITIDA")).toInt() == 1;
}

} // namespace r209
