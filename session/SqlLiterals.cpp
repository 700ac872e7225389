/*
 * Writes values into statement text as SQL literals, formatted so that the database reads back the
 * value the caller had.
 */
#include "session/SqlLiterals.h"

#include "base/DateTimeValue.h"

namespace r209 {

QString SqlLiterals::fill(const QString &statement, const QList<QPair<QString, QString>> &values)
{
    QString filled = statement;
    for (const auto &value : values)
        filled.replace(QLatin1Char('{') + value.first + QLatin1Char('}'), value.second);
    return filled;
}

QString SqlLiterals::date(const QDate &day)
{
    return text(DateTimeValue::toDatabaseText(day));
}

QString SqlLiterals::number(double value)
{
    // Seventeen significant digits bring any finite double back unchanged; 12 still gives "12",
    // without a decimal point.
    return QString::number(value, 'g', 17);
}

QString SqlLiterals::text(const QString &value)
{
    QString quoted = value;
    // An embedded quote would otherwise end the literal early: D'Agua becomes 'D''Agua'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace r209
