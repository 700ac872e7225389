/*
 * Answers the parameter form's questions about orders and manifests in two ways. The existence
 * checks query the database at once with bound values and look only at whether a row came back.
 * The search functions run nothing: they return statement text with the values already written in,
 * for the search dialog. Both ways take their text from the catalog by statement name and by the
 * connection's dialect, so the connection matters even where no query runs.
 */
#include "reports/r209/R209FormQueries.h"
#include "reports/r209/R209Statements.h"

#include "session/DatabaseConnection.h"
#include "base/DateTimeValue.h"
#include "session/SqlCatalog.h"
#include "session/SqlLiterals.h"
#include "session/SessionTransaction.h"

namespace r209 {

R209FormQueries::R209FormQueries(DatabaseConnection &connection)
    : m_connection(connection)
{
}

// A manifest of 0 is bound like any other value, with no branch here, so dropping the manifest
// condition is left to the statement.
bool R209FormQueries::orderExists(double company, double manifest, const QDate &from, const QDate &to, double order)
{
    // Stored date-times are text; bound as the same text they compare correctly.
    return SessionTransaction::read(m_connection, SqlCatalog::text(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_pedido_existe")),
                                    {{QStringLiteral(":CODIGO_EMPRESA"), company},
                                     {QStringLiteral(":SEQUENCIAL_ROMANEIO"), manifest},
                                     {QStringLiteral(":SEQUENCIAL_PEDIDO"), order},
                                     {QStringLiteral(":DATA_INICIAL"), DateTimeValue::toDatabaseText(from)},
                                     {QStringLiteral(":DATA_FINAL"), DateTimeValue::toDatabaseText(to)}})
               .rowCount()
        > 0;
}

bool R209FormQueries::manifestExists(double company, double manifest)
{
    return SessionTransaction::read(m_connection, SqlCatalog::text(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_romaneio_existe")),
                                    {{QStringLiteral(":CODIGO_EMPRESA"), company}, {QStringLiteral(":SEQUENCIAL_ROMANEIO"), manifest}})
               .rowCount()
        > 0;
}

QString R209FormQueries::manifestSearch(double company, const QDate &from, const QDate &to) const
{
    // The names stand without the colon here, unlike the bound parameters of the checks above;
    // keep the two styles apart when copying a line from one to the other.
    return SqlLiterals::fill(SqlCatalog::text(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_pesquisa_romaneio")),
                {{QStringLiteral("CODIGO_EMPRESA"), SqlLiterals::number(company)},
                 {QStringLiteral("DATA_INICIAL"), SqlLiterals::date(from)},
                 {QStringLiteral("DATA_FINAL"), SqlLiterals::date(to)}});
}

QString R209FormQueries::orderSearch(double company, double manifest, const QDate &from, const QDate &to) const
{
    return SqlLiterals::fill(SqlCatalog::text(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_pesquisa_pedido")),
                {{QStringLiteral("CODIGO_EMPRESA"), SqlLiterals::number(company)},
                 {QStringLiteral("SEQUENCIAL_ROMANEIO"), SqlLiterals::number(manifest)},
                 {QStringLiteral("DATA_INICIAL"), SqlLiterals::date(from)},
                 {QStringLiteral("DATA_FINAL"), SqlLiterals::date(to)}});
}

} // namespace r209
