#include "tools/CompanyCaption.h"

#include "base/Error.h"
#include "reports/r209/R209Captions.h"
#include "session/SqlStatement.h"

QString CompanyCaption::of(r209::DatabaseConnection &connection, double code)
{
    r209::SqlStatement query(connection);
    query.setText(QStringLiteral("SELECT razao_social FROM zovek_fis.empresa WHERE codigo_empresa = :codigo_empresa"));
    query.bind(QStringLiteral("codigo_empresa"), code);
    if (!query.open())
        throw r209::Error(QStringLiteral("Empresa %1 não encontrada.").arg(code));
    return r209::R209Captions::companyText(qint64(code), query.value(QStringLiteral("razao_social")).toString());
}
