#include "base/DateTimeValue.h"

#include "base/DateTimeText.h"

#include <cmath>

namespace r209 {

namespace {

const QDate DayZero(1899, 12, 30);

QDateTime dateTimeOf(const std::optional<DateTimeText::Fields> &fields)
{
    if (!fields)
        return {};
    return QDateTime(QDate(fields->year, fields->month, fields->day), QTime(fields->hour, fields->minute, fields->second));
}

} // namespace

QDateTime DateTimeValue::fromDatabaseText(QStringView text)
{
    return dateTimeOf(DateTimeText::read(text));
}

QDateTime DateTimeValue::fromDatabaseText(std::string_view utf8)
{
    return dateTimeOf(DateTimeText::read(utf8));
}

QString DateTimeValue::toDatabaseText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateTimeValue::toDatabaseText(const QDate &day)
{
    return toDatabaseText(QDateTime(day, QTime(0, 0)));
}

double DateTimeValue::toDayCount(const QDateTime &value)
{
    const qint64 days = DayZero.daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime DateTimeValue::fromDayCount(double days)
{
    // Days from 01/01/0001 to the end of 31/12/9999; anything else (NaN, an
    // infinity, a count past any calendar) is no date, never an overflowing cast.
    constexpr double FirstDay = -693593.0;
    constexpr double LastDay = 2958466.0;
    if (!(days >= FirstDay && days < LastDay))
        return {};
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const int msecs = int(std::llround(fraction * 86400000.0));
    return QDateTime(DayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}

} // namespace r209
