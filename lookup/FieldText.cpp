/*
 * Turns one field value into display text, with the format chosen by the type the value itself
 * holds; a type without a case of its own falls back on QVariant's own text.
 */
#include "lookup/FieldText.h"

#include "base/FormatSettings.h"

#include <QDateTime>

namespace r209 {

QString FieldText::of(const QVariant &value)
{
    // Must come before the switch: a null double would otherwise come out as 0.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits and no thousands separator, as a value
        // typed back into a search box must read.
        QLocale locale = FormatSettings::locale();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(FormatSettings::shortDateFormat());
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        const QString day = stamp.date().toString(FormatSettings::shortDateFormat());
        // Midnight counts as no time given: a stamp at 00:00:00 shows the day alone, one at
        // 00:00:01 shows both.
        if (stamp.time() == QTime(0, 0))
            return day;
        return day + QLatin1Char(' ') + stamp.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace r209
