/*
 * Guards the way from a double or a typed text to a 32-bit company code. Each public method passes
 * its number through the same range test before handing it on, and a number that fails it ends in
 * an error showing the value.
 */
#include "session/CompanyCode.h"

#include "base/Error.h"
#include "base/FormatSettings.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace r209 {

namespace {

bool inRange(double code)
{
    // NaN fails both comparisons; the bounds themselves are exact doubles.
    return code >= double(std::numeric_limits<qint32>::min()) && code < double(std::numeric_limits<qint32>::max()) + 1.0;
}

[[noreturn]] void refuse(const QString &shown)
{
    throw Error(QStringLiteral("Código de empresa inválido: %1 (use um número inteiro de %2 a %3).")
                    .arg(shown)
                    .arg(std::numeric_limits<qint32>::min())
                    .arg(std::numeric_limits<qint32>::max()));
}

QString shown(double code)
{
    if (std::isnan(code))
        return QStringLiteral("NaN");
    if (std::isinf(code))
        return code > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
    // Seventeen significant digits tell any two doubles apart, so a code just past a bound is not
    // shown rounded to it.
    return QString::number(code, 'g', 17);
}

} // namespace

double CompanyCode::checked(double code)
{
    if (!inRange(code))
        refuse(shown(code));
    return code;
}

qint32 CompanyCode::toInt(double code)
{
    // Checking comes first because converting an out-of-range double to an integer is undefined.
    // Truncation goes towards zero: 7.9 gives 7 and -1.9 gives -1.
    return qint32(std::trunc(checked(code)));
}

double CompanyCode::fromText(const QString &text)
{
    QLocale locale = FormatSettings::locale();
    // A number typed with group separators then fails to parse and gives 0.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double code = locale.toDouble(text.trimmed(), &ok);
    if (!ok || std::isnan(code))
        return 0.0;
    if (!inRange(code))
        refuse(text.trimmed());
    return code;
}

} // namespace r209
