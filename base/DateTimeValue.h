#pragma once

#include <QDateTime>
#include <QString>

namespace r209 {

// Conversions between the database's date-time text, QDateTime and the
// classic day count (days since 30 December 1899, time as the fraction).
class DateTimeValue
{
public:
    // 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD'; an invalid QDateTime otherwise.
    static QDateTime fromDatabaseText(QStringView text);
    static QString toDatabaseText(const QDateTime &value);
    static QString toDatabaseText(const QDate &day);

    static double toDayCount(const QDateTime &value);
    // An invalid QDateTime outside 01/01/0001 to 31/12/9999.
    static QDateTime fromDayCount(double days);
};

} // namespace r209
