/*
 * Renders numbers and dates as the server's to_char does and reads text back as numbers, reporting
 * refusals as ORA- messages through `error` instead of throwing. Number text is parsed first and
 * then takes the same route as a plain number, while dates are written by DateModelText, whose
 * outcome becomes a result or a message here. `error` is written only on a refusal and is never
 * cleared, so a caller that tests it must start with it empty.
 */
#include "erpdb/OracleFormat.h"

#include "erpdb/DateModelText.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <cmath>

namespace r209 {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

QString notANumber(const QString &text)
{
    return QStringLiteral("ORA-01722: número inválido: '%1'").arg(text);
}

QString notADate(const QString &dateText)
{
    return QStringLiteral("ORA-01861: o literal não corresponde à string de formato: '%1'").arg(dateText);
}

QString unknownDateModel(const QString &model)
{
    return QStringLiteral("ORA-01821: formato de data não reconhecido: '%1'").arg(model);
}

} // namespace

bool OracleFormat::isNumberModel(std::string_view model)
{
    // An accepted model holds nothing but digit places, which lets toChar take its length as the
    // number of places; "9.99" is refused.
    if (model.empty())
        return false;
    for (const char c : model) {
        if (c != '0' && c != '9')
            return false;
    }
    return true;
}

QString OracleFormat::toChar(double number, const QString &model, QString *error)
{
    const QByteArray modelBytes = model.toUtf8();
    if (!isNumberModel(std::string_view(modelBytes.constData(), std::size_t(modelBytes.size())))) {
        *error = QStringLiteral("ORA-01481: modelo de formato de número inválido: '%1'").arg(model);
        return {};
    }
    const qsizetype places = model.size();
    // As wide as any fitting result, which also has a sign position: five characters for "0000".
    const QString overflow(places + 1, QLatin1Char('#'));
    if (!std::isfinite(number))
        return overflow;
    const double magnitude = std::round(std::fabs(number)); // half away from zero
    const QString digits = QString::number(magnitude, 'f', 0);
    // Measured after rounding: 99.5 with "99" has become 100, so the result is "###".
    if (digits.size() > places)
        return overflow;
    // Places left of the digits show zeros from the model's first '0' on, blanks before it.
    const qsizetype firstZero = model.indexOf(QLatin1Char('0'));
    QString body;
    // For 5 with "9900" the first '0' is at index 2, so the body is two blanks and then "05".
    for (qsizetype i = 0; i < places - digits.size(); ++i)
        body.append(firstZero >= 0 && i >= firstZero ? QLatin1Char('0') : QLatin1Char(' '));
    body.append(digits);
    // One sign position in front: a blank, or '-' right before the first shown character.
    if (number < 0 && magnitude > 0) {
        // For -5 with "9900" the '-' lands between the two blanks and "05". The loop stops at a
        // digit at the latest, as the body always ends in one. A value such as -0.4 rounds to 0
        // and takes the unsigned return below.
        qsizetype shown = 0;
        while (body.at(shown) == QLatin1Char(' '))
            ++shown;
        return body.left(shown) + QLatin1Char('-') + body.mid(shown);
    }
    return QLatin1Char(' ') + body;
}

QString OracleFormat::numberTextToChar(const QString &text, const QString &model, QString *error)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok) {
        *error = notANumber(text);
        return {};
    }
    return toChar(number, model, error);
}

QString OracleFormat::toChar(const QString &dateText, const QString &model, QString *error)
{
    const QByteArray date = dateText.toUtf8();
    const QByteArray modelBytes = model.toUtf8();
    // The byte overload needs one byte of room for each byte of the model, hence the UTF-8 size
    // and not the QString's length.
    QVarLengthArray<char, 64> out(modelBytes.size());
    std::size_t size = 0;
    if (!toChar(std::string_view(date.constData(), std::size_t(date.size())),
                std::string_view(modelBytes.constData(), std::size_t(modelBytes.size())), out.data(), size, error))
        return {};
    return QString::fromUtf8(out.data(), qsizetype(size));
}

bool OracleFormat::toChar(std::string_view dateText, std::string_view model, char *out, std::size_t &size,
                          QString *error)
{
    switch (DateModelText::format(dateText, model, out, size)) {
    case DateModelText::Outcome::Written:
        return true;
    case DateModelText::Outcome::NotADate:
        *error = notADate(QString::fromUtf8(dateText.data(), qsizetype(dateText.size())));
        return false;
    case DateModelText::Outcome::UnknownModel:
        *error = unknownDateModel(QString::fromUtf8(model.data(), qsizetype(model.size())));
        return false;
    }
    return false;
}

std::optional<double> OracleFormat::toNumber(const QString &text, QString *error)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    // Blank text gives nothing without an error, so `error` alone tells it from a refusal.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (!number.match(text).hasMatch()) {
        *error = notANumber(text);
        return std::nullopt;
    }
    return text.trimmed().toDouble();
}

std::optional<qint64> OracleFormat::plainDigits(std::string_view text)
{
    // Fifteen digits stay far below the limit of qint64, so the loop needs no overflow test.
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace r209
