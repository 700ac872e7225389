#include "tools/ReportRequest.h"

#include "erpdb/PostgresUri.h"

#include "session/ConnectionParams.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/ToolOptions.h"

#include <cmath>

using r209::Error;

namespace {

double numberOption(const ToolOptions &options, const QString &name)
{
    if (!options.has(name))
        return 0;
    bool ok = false;
    const double number = options.value(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw Error(QStringLiteral("A opção --%1 precisa de um número: \"%2\".").arg(name, options.value(name)));
    return number;
}

QDate dateOption(const ToolOptions &options, const QString &name)
{
    const QString text = options.required(name);
    const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        throw Error(QStringLiteral("A opção --%1 precisa de uma data DD/MM/AAAA: \"%2\".").arg(name, text));
    return day;
}

} // namespace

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
    // A server URI may carry its own login, used when --user is not given.
    const bool uriLogin = r209::PostgresUri::isUri(m_folder) && !options.has(QStringLiteral("user"))
        && !options.flag(QStringLiteral("saved-logon"));
    m_user = uriLogin ? QString() : options.user();
    if (!options.has(QStringLiteral("company")))
        throw Error(QStringLiteral("Falta a opção --company."));
    m_parameters.codigoEmpresa = numberOption(options, QStringLiteral("company"));
    m_parameters.dataInicial = dateOption(options, QStringLiteral("from"));
    m_parameters.dataFinal = dateOption(options, QStringLiteral("to"));
    if (m_parameters.dataInicial > m_parameters.dataFinal)
        throw Error(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial."));
    m_parameters.sequencialRomaneio = numberOption(options, QStringLiteral("manifest"));
    m_parameters.sequencialPedido = numberOption(options, QStringLiteral("order"));
    m_manifestTyped = options.value(QStringLiteral("manifest")).trimmed();
    m_orderTyped = options.value(QStringLiteral("order")).trimmed();
    m_password = uriLogin ? options.value(QStringLiteral("password")) : options.password();
}

void ReportRequest::logOn(r209::TGlobal_Library &library) const
{
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, m_folder);
    connection.setParam(r209::ConnectionParams::UserName, m_user);
    connection.setParam(r209::ConnectionParams::Password, m_password);
    library.SetEmpresa(m_parameters.codigoEmpresa);
}
