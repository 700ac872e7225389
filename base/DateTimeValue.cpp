#include "base/DateTimeValue.h"

#include <cmath>

namespace r209 {

namespace {

const QDate DayZero(1899, 12, 30);

// Digits at [from, from + count) as a number, or -1.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDateTime DateTimeValue::fromDatabaseText(QStringView text)
{
    // Hand-parsed: reports convert hundreds of thousands of these.
    if (text.size() != 10 && text.size() != 19)
        return {};
    if (text[4] != u'-' || text[7] != u'-')
        return {};
    // A field that is not all digits reads as -1, which QDate would take
    // for a year before Christ: refuse it before building the date.
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 1 || month < 0 || day < 0)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0));
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return {};
    const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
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
