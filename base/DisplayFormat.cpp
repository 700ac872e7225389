/*
 * Turns a QVariant into printed text. format() gives an empty text for null and sends numbers to
 * formatNumber(), dates and date-times to formatDateTime(), and other types to
 * QVariant::toString(). formatNumber() parses the format into a NumberPicture, rounds the
 * magnitude itself and puts the digits between the picture's prefix and suffix; formatDateTime()
 * rewrites its picture in Qt's letters first. Nothing is remembered between calls.
 */
#include "base/DisplayFormat.h"

#include <QDateTime>
#include <cmath>

namespace r209 {

namespace {

struct NumberPicture
{
    QString prefix;
    QString suffix;
    bool grouping = false;
    int decimals = 0;
};

bool isPictureChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Only the first run of picture characters shapes the number; the text on both sides of it is kept
// literally. "-#,0.000" gives the prefix "-", grouping and 3 decimals.
NumberPicture parseNumberPicture(QStringView section)
{
    NumberPicture picture;
    qsizetype begin = 0;
    while (begin < section.size() && !isPictureChar(section[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < section.size() && isPictureChar(section[end]))
        ++end;
    picture.prefix = section.first(begin).toString();
    picture.suffix = section.sliced(end).toString();
    bool afterPoint = false;
    for (QChar c : section.sliced(begin, end - begin)) {
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c == QLatin1Char(',') && !afterPoint)
            picture.grouping = true;
        else if (afterPoint && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            ++picture.decimals;
    }
    return picture;
}

QString defaultNumberText(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Below 1e15 a whole double is exact and fits qint64. NaN and infinities fail the first test,
    // so they never reach the cast.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return plain.toString(qint64(value));
    return plain.toString(value, 'f', QLocale::FloatingPointShortest);
}

// "DD/MM/YYYY hh:nn" becomes "dd/MM/yyyy HH:mm": in Qt capital M is the month and lower-case m the
// minutes, and capital H counts 24 hours.
QString qtDatePicture(const QString &displayFormat)
{
    // Day/month/year letters in any case; "n" is minutes, "h" hours.
    QString picture;
    for (QChar c : displayFormat) {
        switch (c.toLower().unicode()) {
        case 'd': picture += QLatin1Char('d'); break;
        case 'm': picture += QLatin1Char('M'); break;
        case 'y': picture += QLatin1Char('y'); break;
        case 'h': picture += QLatin1Char('H'); break;
        case 'n': picture += QLatin1Char('m'); break;
        case 's': picture += QLatin1Char('s'); break;
        default:
            if (c.isLetter())
                picture += QLatin1Char('\'') + c + QLatin1Char('\'');
            else
                picture += c;
        }
    }
    return picture;
}

} // namespace

QString DisplayFormat::formatNumber(double value, const QString &displayFormat, const QLocale &locale)
{
    if (displayFormat.isEmpty())
        return defaultNumberText(value, locale);
    const QStringView format(displayFormat);
    const qsizetype split = format.indexOf(QLatin1Char(';'));
    const QStringView positive = split < 0 ? format : format.first(split);
    // Empty both without a ';' and when nothing follows it; the positive picture then serves
    // negative values too, with the locale's sign in front.
    const QStringView negative = split < 0 ? QStringView() : format.sliced(split + 1);

    // Halves go away from zero. Rounding here, before the text is made, lets the zero test below
    // see the same value that is printed.
    const auto roundTo = [](double magnitude, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return std::round(magnitude * scale) / scale;
    };
    NumberPicture picture = parseNumberPicture(positive);
    double rounded = roundTo(std::abs(value), picture.decimals);
    QString sign;
    if (value < 0) {
        const NumberPicture negativePicture = negative.isEmpty() ? picture : parseNumberPicture(negative);
        // Rounded again from the value, since the negative picture may have other decimals than
        // the positive one.
        const double negativeRounded = roundTo(std::abs(value), negativePicture.decimals);
        // A negative value that rounds to zero prints as zero, without a sign.
        if (negativeRounded != 0.0) {
            // Switched only for a nonzero result: -0.004 under "#,0.00;(#,0.00)" scales to 0.4,
            // rounds to 0 and keeps the positive picture, without parentheses.
            picture = negativePicture;
            rounded = negativeRounded;
            // A negative picture brings its own mark in its prefix or suffix, so adding the sign
            // there would print it twice.
            if (negative.isEmpty())
                sign = locale.negativeSign();
        }
    }
    QLocale numbers = locale;
    // Replaces the number options of the locale passed in, so that the picture alone decides on
    // grouping.
    numbers.setNumberOptions(picture.grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return sign + picture.prefix + numbers.toString(rounded, 'f', picture.decimals) + picture.suffix;
}

QString DisplayFormat::formatDateTime(const QDateTime &value, const QString &displayFormat, const QLocale &locale)
{
    if (!value.isValid())
        return {};
    if (displayFormat.isEmpty()) {
        // Date fields of reports are days; a time of day recorded with
        // them would not fit the boxes laid out for a date.
        return locale.toString(value.date(), QLocale::ShortFormat);
    }
    // QLocale::c() so month and day names, if ever asked for, do not
    // depend on the process locale; pictures here are all digits.
    return QLocale::c().toString(value, qtDatePicture(displayFormat));
}

bool DisplayFormat::isNumber(QMetaType type)
{
    // bool is not listed, so format() prints it through QVariant::toString() and not as a number.
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString DisplayFormat::format(const QVariant &value, const QString &displayFormat, const QLocale &locale)
{
    // Must come before the number test: a null variant of a number type would convert to 0 and
    // print as a real zero.
    if (value.isNull())
        return {};
    if (isNumber(value.metaType()))
        return formatNumber(value.toDouble(), displayFormat, locale);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), displayFormat, locale);
    case QMetaType::QDate:
        return formatDateTime(value.toDate().startOfDay(), displayFormat, locale);
    default:
        return value.toString();
    }
}

} // namespace r209
