/*
 * Formats digit strings by laying them over masks in which each '0' takes the next digit and other
 * characters are copied. Both formatters first let text that is not all digits through, then pick
 * a mask by length, person type or state.
 */
#include "erpdb/DocumentMasks.h"

#include <QHash>
#include <QRegularExpression>

namespace r209 {

namespace {

// Applies a mask of '0' digit places to exactly as many digits.
QString applyMask(const QString &digits, const QString &mask)
{
    // The caller must pass as many digits as the mask has zeros, or at() runs past the end.
    // 12345678901 under 000.000.000-00 gives 123.456.789-01.
    QString out;
    qsizetype d = 0;
    for (const QChar c : mask)
        out.append(c == QLatin1Char('0') ? digits.at(d++) : c);
    return out;
}

bool allDigits(const QString &text)
{
    // The + makes an empty string fail, so the formatters return it as it came.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch();
}

} // namespace

QString DocumentMasks::formatCnpj(const QString &value)
{
    if (!allDigits(value))
        return value;
    if (value.size() == 14)
        return applyMask(value, QStringLiteral("00.000.000/0000-00"));
    if (value.size() == 11)
        return applyMask(value, QStringLiteral("000.000.000-00"));
    return value;
}

QString DocumentMasks::formatRegistration(const QString &number, const QString &personType, const QString &state)
{
    if (!allDigits(number))
        return number;
    if (personType.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0)
        return number.size() == 9 ? applyMask(number, QStringLiteral("00.000.000-0")) : number;
    static const QHash<QString, QString> masks{
        {QStringLiteral("SP"), QStringLiteral("000.000.000.000")},
        {QStringLiteral("MG"), QStringLiteral("000.000000.00-00")},
        {QStringLiteral("PR"), QStringLiteral("00000000-00")},
        {QStringLiteral("RS"), QStringLiteral("000/0000000")},
        {QStringLiteral("SC"), QStringLiteral("000.000.000")},
        {QStringLiteral("GO"), QStringLiteral("00.000.000-0")},
        {QStringLiteral("MS"), QStringLiteral("00.000.000-0")},
        {QStringLiteral("MT"), QStringLiteral("0000000000-0")},
        {QStringLiteral("RO"), QStringLiteral("0000000000000-0")},
        {QStringLiteral("TO"), QStringLiteral("00.000.000-0")},
        {QStringLiteral("BA"), QStringLiteral("000.000.00-0")},
    };
    const QString mask = masks.value(state.toUpper());
    if (mask.isEmpty() || mask.count(QLatin1Char('0')) != number.size())
        return number;
    return applyMask(number, mask);
}

} // namespace r209
