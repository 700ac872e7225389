/*
 * Turns command-line options into the report's parameters and logon in two stages. The constructor
 * checks the options without using a connection and throws at the first bad one. logOn() then
 * hands the stored logon to a library's connection, sets the company and refuses a user who has no
 * permission for it. The output guard needs just the database text, so it can be asked for before
 * logging on.
 */
#include "tools/ReportRequest.h"

#include "reports/r209/R209FormQueries.h"
#include "session/ConnectionParams.h"
#include "base/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/ToolOptions.h"

using r209::Error;

QSet<QString> ReportRequest::optionNames()
{
    return {QStringLiteral("db"),   QStringLiteral("user"), QStringLiteral("password"),
            QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to"),
            QStringLiteral("manifest"), QStringLiteral("order")};
}

ReportRequest::ReportRequest(const ToolOptions &options)
{
    if (!options.positional().isEmpty())
        throw Error(QStringLiteral("Argumento inesperado: %1").arg(options.positional().constFirst()));
    m_folder = options.required(QStringLiteral("db"));
    m_user = options.user();
    if (!options.has(QStringLiteral("company")))
        throw Error(QStringLiteral("Falta a opção --company."));
    m_parameters.codigoEmpresa = double(options.code(QStringLiteral("company")));
    m_parameters.dataInicial = options.date(QStringLiteral("from"));
    m_parameters.dataFinal = options.date(QStringLiteral("to"));
    // Equal dates pass; from 2 March to 1 March is refused.
    if (m_parameters.dataInicial > m_parameters.dataFinal)
        throw Error(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial."));
    m_parameters.sequencialRomaneio = double(options.code(QStringLiteral("manifest")));
    m_parameters.sequencialPedido = double(options.code(QStringLiteral("order")));
    // The text is kept beside the number because a double does not hold how it was typed.
    m_manifestTyped = options.value(QStringLiteral("manifest")).trimmed();
    m_orderTyped = options.value(QStringLiteral("order")).trimmed();
    m_password = options.password();
}

void ReportRequest::logOn(r209::TGlobal_Library &library) const
{
    // The logon goes in first, as the permission query below runs on this same connection.
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, m_folder);
    connection.setParam(r209::ConnectionParams::UserName, m_user);
    connection.setParam(r209::ConnectionParams::Password, m_password);
    library.SetEmpresa(m_parameters.codigoEmpresa);
    // In the message, 'g' with 15 digits shows company 12 as "12", with no decimals.
    if (!r209::R209FormQueries(connection).companyAllowed(m_parameters.codigoEmpresa))
        throw Error(QStringLiteral("O usuário %1 não tem permissão para a empresa %2.")
                        .arg(m_user.toUpper(), QString::number(m_parameters.codigoEmpresa, 'g', 15)));
}

r209::OutputGuard ReportRequest::outputGuard() const
{
    return r209::OutputGuard({m_folder});
}
