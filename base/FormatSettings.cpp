/*
 * Supplies a fixed Brazilian Portuguese locale and one short date format shared by the whole
 * process, "dd/MM/yyyy" until setShortDateFormat() replaces it.
 */
#include "base/FormatSettings.h"

namespace r209 {

namespace {

QString &shortDate()
{
    static QString format = QStringLiteral("dd/MM/yyyy");
    return format;
}

} // namespace

QLocale FormatSettings::locale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString FormatSettings::shortDateFormat()
{
    return shortDate();
}

void FormatSettings::setShortDateFormat(const QString &format)
{
    shortDate() = format;
}

} // namespace r209
