#include "tools/ReportRequest.h"

#include "base/Error.h"
#include "tools/ToolOptions.h"

using r209::Error;

QSet<QString> ReportRequest::optionNames()
{
    QSet<QString> names = ToolLogon::optionNames();
    names.unite({QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("manifest"), QStringLiteral("order")});
    return names;
}

namespace {

// Positional words are refused before anything else is read.
const ToolOptions &withoutPositional(const ToolOptions &options)
{
    if (!options.positional().isEmpty())
        throw Error(QStringLiteral("Argumento inesperado: %1").arg(options.positional().constFirst()));
    return options;
}

} // namespace

ReportRequest::ReportRequest(const ToolOptions &options)
    : m_logon(withoutPositional(options))
{
    m_parameters.codigoEmpresa = m_logon.company();
    m_parameters.dataInicial = options.date(QStringLiteral("from"));
    m_parameters.dataFinal = options.date(QStringLiteral("to"));
    if (m_parameters.dataInicial > m_parameters.dataFinal)
        throw Error(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial."));
    m_parameters.sequencialRomaneio = double(options.code(QStringLiteral("manifest")));
    m_parameters.sequencialPedido = double(options.code(QStringLiteral("order")));
    m_manifestTyped = options.value(QStringLiteral("manifest")).trimmed();
    m_orderTyped = options.value(QStringLiteral("order")).trimmed();
    m_logon.readPassword(options);
}
