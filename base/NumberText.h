#pragma once

#include <QChar>
#include <QString>

namespace r209 {

// Number <-> text conversions of the numeric edit, with explicit separators so
// that they never depend on the process locale.
//
// Formatting keeps at most 18 significant digits and rounds the last kept
// digit half away from zero (2.5 -> 3, -2.5 -> -3, 0.125 -> 0,13 with two
// decimals). The result always has exactly `decimals` decimal places, a
// leading minus sign for a negative result (never "-0,00") and no exponent.
namespace NumberText {

constexpr int significantDigits = 18;

// "1234567,89": no thousands separators.
QString fixed(long double value, int decimals, QChar decimalSeparator);

// "1.234.567,89": thousands separators between groups of three integer digits.
QString withSeparators(long double value, int decimals, QChar decimalSeparator,
                       QChar thousandsSeparator);

// Reads whatever the user left in a box: every digit and the first decimal
// separator count, everything else is dropped; a leading "-" negates when at
// least one digit or separator was found. Never fails: no digits read as 0.
// Examples with comma as separator: "1.234,5" -> 1234.5, "12a3" -> 123,
// "1,2,3" -> 1.23, "5-" -> 5, " -5" -> 5, "-" -> 0.
long double parse(const QString &text, QChar decimalSeparator);

// A double as the decimal it stands for, for the files rows are written to:
// rounded to 15 significant digits, which every decimal of up to 15 digits
// keeps, so the noise a sum leaves in the last bits (2081.8900000000003 for
// kilos that add up to 2081.89) goes, and a sum reads the same whatever
// order the database added its values in. Infinities and NaN are kept.
double decimal(double value);

} // namespace NumberText

} // namespace r209
