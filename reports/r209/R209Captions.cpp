#include "reports/r209/R209Captions.h"

namespace r209 {

QString R209Captions::companyText(qint64 code, const QString &razaoSocial)
{
    QString digits;
    if (code >= 100 || code <= -100)
        digits = QStringLiteral("###");
    else
        digits = (code < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QStringLiteral("%1").arg(qAbs(code), 2, 10, QLatin1Char('0'));
    return QStringLiteral("(") + digits + QStringLiteral(") ") + razaoSocial;
}

QString R209Captions::period(const QString &initialDate, const QString &finalDate)
{
    return initialDate + QStringLiteral(" à ") + finalDate;
}

QString R209Captions::numberFilter(double value, const QString &typed)
{
    return value <= 0 ? QStringLiteral("0 - < Todos >") : typed;
}

} // namespace r209
