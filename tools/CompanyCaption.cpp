/*
 * Looks up a company's name by its code in a read through the session and formats both as a
 * caption.
 */
#include "tools/CompanyCaption.h"

#include "base/Error.h"
#include "reports/r209/R209Captions.h"
#include "session/SessionTransaction.h"

QString CompanyCaption::of(r209::DatabaseConnection &connection, double company)
{
    const r209::MemoryDataSet rows = r209::SessionTransaction::read(
        connection, QStringLiteral("SELECT razao_social FROM zovek_fis.empresa WHERE codigo_empresa = :codigo_empresa"),
        {{QStringLiteral(":codigo_empresa"), company}});
    // Checked before the first row is read: an unknown code has none.
    if (rows.rowCount() == 0)
        throw r209::Error(QStringLiteral("Empresa %1 não encontrada.").arg(company));
    return r209::R209Captions::company(qint64(company), rows.value(0, 0).toString());
}
