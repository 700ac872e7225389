#include "reports/r209/R209FormQueries.h"
#include "reports/r209/R209Statements.h"

#include "session/DatabaseConnection.h"
#include "base/DateTimeValue.h"
#include "session/SqlCatalog.h"
#include "session/SqlStatement.h"

namespace r209 {

R209FormQueries::R209FormQueries(DatabaseConnection &connection)
    : m_connection(connection)
{
}

MemoryDataSet R209FormQueries::companies()
{
    SqlStatement query(m_connection);
    query.setLines(SqlCatalog::lines(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_empresas")));
    return MemoryDataSet::read(query.select(), {QMetaType::fromType<qlonglong>(), QMetaType::fromType<QString>()});
}

bool R209FormQueries::companyAllowed(double company)
{
    SqlStatement query(m_connection);
    query.setLines(SqlCatalog::lines(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_empresa_permitida")));
    query.bind(QStringLiteral("CODIGO_EMPRESA"), company);
    return query.open() && query.value(QStringLiteral("PERMITIDA")).toInt() == 1;
}

bool R209FormQueries::orderExists(double company, double manifest, const QDate &from, const QDate &to, double order)
{
    SqlStatement query(m_connection);
    query.setLines(SqlCatalog::lines(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_pedido_existe")));
    query.bind(QStringLiteral("CODIGO_EMPRESA"), company);
    query.bind(QStringLiteral("SEQUENCIAL_ROMANEIO"), manifest);
    query.bind(QStringLiteral("SEQUENCIAL_PEDIDO"), order);
    // Stored date-times are text; bound as the same text they compare correctly.
    query.bind(QStringLiteral("DATA_INICIAL"), DateTimeValue::toDatabaseText(from));
    query.bind(QStringLiteral("DATA_FINAL"), DateTimeValue::toDatabaseText(to));
    return query.open();
}

bool R209FormQueries::manifestExists(double company, double manifest)
{
    SqlStatement query(m_connection);
    query.setLines(SqlCatalog::lines(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_romaneio_existe")));
    query.bind(QStringLiteral("CODIGO_EMPRESA"), company);
    query.bind(QStringLiteral("SEQUENCIAL_ROMANEIO"), manifest);
    return query.open();
}

QString R209FormQueries::manifestSearch(double company, const QDate &from, const QDate &to) const
{
    return fill(SqlCatalog::text(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_pesquisa_romaneio")),
                {{QStringLiteral("CODIGO_EMPRESA"), numberLiteral(company)},
                 {QStringLiteral("DATA_INICIAL"), dateLiteral(from)},
                 {QStringLiteral("DATA_FINAL"), dateLiteral(to)}});
}

QString R209FormQueries::orderSearch(double company, double manifest, const QDate &from, const QDate &to) const
{
    return fill(SqlCatalog::text(R209Statements::Folder, m_connection.dialect(), QStringLiteral("r209_pesquisa_pedido")),
                {{QStringLiteral("CODIGO_EMPRESA"), numberLiteral(company)},
                 {QStringLiteral("SEQUENCIAL_ROMANEIO"), numberLiteral(manifest)},
                 {QStringLiteral("DATA_INICIAL"), dateLiteral(from)},
                 {QStringLiteral("DATA_FINAL"), dateLiteral(to)}});
}

QString R209FormQueries::fill(const QString &statement, const QList<QPair<QString, QString>> &values) const
{
    QString text = statement;
    for (const auto &value : values)
        text.replace(QLatin1Char('{') + value.first + QLatin1Char('}'), value.second);
    return text;
}

QString R209FormQueries::dateLiteral(const QDate &day) const
{
    QString text = DateTimeValue::toDatabaseText(day);
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString R209FormQueries::numberLiteral(double value)
{
    return QString::number(value, 'g', 17);
}

} // namespace r209
