#pragma once

#include <QByteArray>

namespace r209::engine::pdf {

// Appends `value` with up to three decimals and no exponent, the way PDF
// numbers are written ("12.5", "-0.75", "3").
inline void appendNumber(QByteArray &out, double value)
{
    char buffer[32];
    char *end = buffer + sizeof buffer;
    char *at = end;
    const bool negative = value < 0;
    const auto thousandths = static_cast<long long>((negative ? -value : value) * 1000.0 + 0.5);
    int fraction = int(thousandths % 1000);
    if (fraction != 0) {
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i, fraction /= 10)
            *--at = char('0' + fraction % 10);
        *--at = '.';
    }
    long long whole = thousandths / 1000;
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative && thousandths != 0)
        *--at = '-';
    out.append(at, end - at);
}

// Appends a 16-bit value as four hex digits.
inline void appendHex16(QByteArray &out, quint16 value)
{
    static const char hex[] = "0123456789ABCDEF";
    const char digits[4] = {hex[value >> 12], hex[(value >> 8) & 15], hex[(value >> 4) & 15], hex[value & 15]};
    out.append(digits, 4);
}

} // namespace r209::engine::pdf
