#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace r209 {

// Turns a field value into the text a report prints.
//
// Formats understood:
// - dates: a picture of D, M, Y (and h, n, s) letters such as "DD/MM/YYYY";
// - numbers: "positive;negative" pictures such as "#,0;-#,0" and
//   "#,0.000;-#,0.000" ("," asks for grouping, the zeros after "." give the
//   decimals, text around the picture prints as it is).
// Separators come from the locale. Without a format a number prints with
// up to 15 significant digits and no grouping, a date-time as its day in
// the locale's short date form (without the time of day), and text as it is.
// A null value prints as an empty text.
class DisplayFormat
{
public:
    static QString format(const QVariant &value, const QString &displayFormat, const QLocale &locale);
    // True for the value types that print, export and align as numbers:
    // every integer width the type map gives, and floating point.
    static bool isNumber(QMetaType type);
    static QString formatNumber(double value, const QString &displayFormat, const QLocale &locale);
    static QString formatDateTime(const QDateTime &value, const QString &displayFormat, const QLocale &locale);
};

} // namespace r209
