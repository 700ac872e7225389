#include "reports/lottrace/LotCode.h"

#include "base/Error.h"

#include <QRegularExpression>

namespace r209 {

QString LotCode::refusal(const QString &printed)
{
    const QString text = printed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Informe o código de rastreabilidade.");
    // The report prints "-" for a lot no quartering record traces: it names
    // no lot, and every untraced lot would match it.
    if (text == QStringLiteral("-"))
        return QStringLiteral("O código \"-\" indica lote sem rastreabilidade e não identifica nenhum lote.");
    // A SIF longer than the four digits of the code prints as "#####": the
    // code lost the SIF and cannot tell the plant.
    if (text.startsWith(QLatin1Char('#')))
        return QStringLiteral("O código \"%1\" não traz o SIF (o número não coube no código impresso); "
                              "pesquise pelo SIF e pela data de abate.")
            .arg(text);
    return {};
}

LotCode LotCode::parse(const QString &printed)
{
    const QString refused = refusal(printed);
    if (!refused.isEmpty())
        throw Error(refused);
    LotCode code;
    code.m_text = printed.trimmed();
    static const QRegularExpression madeOfDay(QStringLiteral("^([0-9]{0,5})([0-9]{2})([0-9]{2})([0-9]{2})øøøø$"));
    const QRegularExpressionMatch match = madeOfDay.match(code.m_text);
    if (match.hasMatch()) {
        code.m_sifDigits = match.captured(1);
        const int day = match.captured(2).toInt();
        const int month = match.captured(3).toInt();
        const int year = match.captured(4).toInt();
        for (int century = 1900; century <= 2100; century += 100) {
            const QDate date(century + year, month, day);
            if (date.isValid())
                code.m_slaughterDays.append(date);
        }
    }
    return code;
}

} // namespace r209
