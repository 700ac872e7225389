#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace r209::NumberText {

namespace {

// The digits of |value| * 10^decimals, rounded as described in the header,
// without sign and without leading zeros ("0" for zero).
std::string scaledDigits(long double magnitude, int decimals)
{
    if (magnitude == 0 || !std::isfinite(magnitude))
        return "0";

    // glibc prints the exact binary value to the requested precision; 120
    // digits lie far beyond the 18 we keep, so the digit after the last kept
    // one is exact and decides the rounding by itself.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.119Le", magnitude);
    const std::string printed(buffer);
    const auto ePos = printed.find('e');
    std::string mantissa;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (printed[i] != '.')
            mantissa += printed[i];
    }
    const int exponent = std::stoi(printed.substr(ePos + 1));

    // Digits from the leading one down to the 10^-decimals place, at most 18.
    const int wanted = std::min(exponent + 1 + decimals, significantDigits);
    if (wanted < 0)
        return "0";
    if (wanted == 0)
        return mantissa[0] >= '5' ? "1" : "0";

    std::string kept = mantissa.substr(0, static_cast<std::size_t>(wanted));
    if (mantissa[static_cast<std::size_t>(wanted)] >= '5') {
        int i = wanted - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    // Place value of the last kept digit is 10^(exponent + 1 - wanted), which
    // is never below 10^-decimals: pad with the zeros up to that place.
    kept.append(static_cast<std::size_t>(exponent + 1 - wanted + decimals), '0');
    return kept;
}

QString format(long double value, int decimals, QChar decimalSeparator, QChar thousandsSeparator)
{
    decimals = std::clamp(decimals, 0, 255);
    std::string digits = scaledDigits(std::fabs(value), decimals);
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');

    const std::size_t integerLength = digits.size() - static_cast<std::size_t>(decimals);
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;

    QString text;
    if (value < 0 && !allZero)
        text += QLatin1Char('-');
    for (std::size_t i = 0; i < integerLength; ++i) {
        if (!thousandsSeparator.isNull() && i > 0 && (integerLength - i) % 3 == 0)
            text += thousandsSeparator;
        text += QLatin1Char(digits[i]);
    }
    if (decimals > 0) {
        text += decimalSeparator;
        text += QLatin1String(digits.data() + integerLength,
                              static_cast<qsizetype>(decimals));
    }
    return text;
}

} // namespace

QString fixed(long double value, int decimals, QChar decimalSeparator)
{
    return format(value, decimals, decimalSeparator, QChar());
}

QString withSeparators(long double value, int decimals, QChar decimalSeparator,
                       QChar thousandsSeparator)
{
    return format(value, decimals, decimalSeparator, thousandsSeparator);
}

long double parse(const QString &text, QChar decimalSeparator)
{
    std::string number = "0";
    bool separatorSeen = false;
    bool appended = false;
    for (const QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            number += static_cast<char>(ch.unicode());
            appended = true;
        } else if (ch == decimalSeparator && !separatorSeen) {
            number += '.';
            separatorSeen = true;
            appended = true;
        }
    }

    long double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Only reachable by pasting thousands of digits: too large saturates,
        // too small is zero.
        const auto point = number.find('.');
        const auto firstDigit = number.find_first_not_of('0');
        const bool large = firstDigit != std::string::npos && firstDigit != point
                           && (point == std::string::npos || firstDigit < point);
        value = large ? LDBL_MAX : 0;
    }

    if (appended && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

double decimal(double value)
{
    if (!std::isfinite(value))
        return value;
    // to_chars and from_chars never read the process locale.
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

} // namespace r209::NumberText
