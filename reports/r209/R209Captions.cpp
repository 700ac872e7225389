/*
 * Pure text builders for the report header: they read neither the form nor the database, so the
 * caller passes in values and captions already formatted.
 */
#include "reports/r209/R209Captions.h"

namespace r209 {

QString R209Captions::company(qint64 company, const QString &name)
{
    QString digits;
    // The sign takes the place of the blank, so 5 gives "( 05) " and -5 gives "(-05) ".
    if (company >= 100 || company <= -100)
        digits = QStringLiteral("###");
    else
        digits = (company < 0 ? QStringLiteral("-") : QStringLiteral(" "))
                 + QStringLiteral("%1").arg(qAbs(company), 2, 10, QLatin1Char('0'));
    return QStringLiteral("(") + digits + QStringLiteral(") ") + name;
}

QString R209Captions::period(const QString &initialDateCaption, const QString &finalDateCaption)
{
    return initialDateCaption + QStringLiteral(" à ") + finalDateCaption;
}

QString R209Captions::numberFilter(double value, const QString &typed)
{
    return value <= 0 ? QStringLiteral("0 - < Todos >") : typed;
}

} // namespace r209
