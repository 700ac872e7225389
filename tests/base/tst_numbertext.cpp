/*
 * Checks how numbers become text with a decimal comma, how typed text becomes a number again, and
 * how a double loses the noise of a sum. Each of the three tests is fed by its own data table. The
 * values to format travel as text and are read as long double, so they never pass through the
 * shorter double.
 */
#include "base/NumberText.h"

#include <QTest>

#include <cstdlib>

using r209::NumberText::fixed;
using r209::NumberText::parse;
using r209::NumberText::withSeparators;

namespace {
const QChar comma = QLatin1Char(',');
const QChar fullStop = QLatin1Char('.');
} // namespace

class NumberTextTest : public QObject
{
    Q_OBJECT

private slots:
    void formatting_data();
    void formatting();
    void parsing_data();
    void parsing();
    void decimal_data();
    void decimal();
};

void NumberTextTest::formatting_data()
{
    // long double carries the value: literals with L keep the 64-bit mantissa.
    QTest::addColumn<QByteArray>("valueText");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixedText");
    QTest::addColumn<QString>("separatedText");

    auto row = [](const char *name, const char *value, int decimals, const char *plain,
                  const char *separated) {
        QTest::newRow(name) << QByteArray(value) << decimals << QString::fromLatin1(plain)
                            << QString::fromLatin1(separated);
    };
    row("zero, two decimals", "0", 2, "0,00", "0,00");
    row("half rounds up", "2.5", 0, "3", "3");
    row("negative half rounds away from zero", "-2.5", 0, "-3", "-3");
    // 0.125 is exactly one eighth, a true tie between 0,12 and 0,13, and it goes away from zero.
    row("0.125 to two places", "0.125", 2, "0,13", "0,13");
    // Rounding adds a digit here, so the separators have to be placed by the rounded number and
    // not by the 999 before it.
    row("rounding carries into a new digit", "999.5", 0, "1000", "1.000");
    row("millions with two places", "1234567.891", 2, "1234567,89", "1.234.567,89");
    row("negative with one place", "-1234.5", 1, "-1234,5", "-1.234,5");
    row("tiny negative rounds to unsigned zero", "-0.001", 2, "0,00", "0,00");
    row("below half of the last place", "0.0049", 2, "0,00", "0,00");
    row("padding decimals", "7", 3, "7,000", "7,000");
    // The value has nineteen significant digits. Kept to eighteen, 678.9 at its end becomes 679,
    // and the two decimals asked for are filled with zeros.
    row("eighteen significant digits at most", "123456789012345678.9", 2,
        "123456789012345679,00", "123.456.789.012.345.679,00");
    // 0.1 has no exact binary form; without the limit, twenty decimals would begin to show the
    // error of the stored value.
    row("many decimals keep eighteen digits", "0.1", 20, "0,10000000000000000000",
        "0,10000000000000000000");
    row("huge whole number", "1e20", 0, "100000000000000000000", "100.000.000.000.000.000.000");
    row("three digits need no separator", "999", 0, "999", "999");
    row("page number from 1000 on", "1000", 0, "1000", "1.000");
}

void NumberTextTest::formatting()
{
    QFETCH(QByteArray, valueText);
    QFETCH(int, decimals);
    QFETCH(QString, fixedText);
    QFETCH(QString, separatedText);

    const long double value = std::strtold(valueText.constData(), nullptr);
    QCOMPARE(fixed(value, decimals, comma), fixedText);
    QCOMPARE(withSeparators(value, decimals, comma, fullStop), separatedText);
}

void NumberTextTest::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("lone minus") << QStringLiteral("-") << 0.0;
    QTest::newRow("thousands separator dropped") << QStringLiteral("1.234,5") << 1234.5;
    QTest::newRow("letters dropped") << QStringLiteral("12a3") << 123.0;
    QTest::newRow("only the first separator counts") << QStringLiteral("1,2,3") << 1.23;
    QTest::newRow("leading minus") << QStringLiteral("-5") << -5.0;
    QTest::newRow("trailing minus ignored") << QStringLiteral("5-") << 5.0;
    // A minus counts only as the first character of the text. Here the blank is first, so both are
    // dropped and 5 remains.
    QTest::newRow("blank before minus") << QStringLiteral(" -5") << 5.0;
    QTest::newRow("separator alone") << QStringLiteral(",") << 0.0;
    QTest::newRow("minus and separator") << QStringLiteral("-,5") << -0.5;
    QTest::newRow("no digits") << QStringLiteral("abc") << 0.0;
    QTest::newRow("separator without decimals") << QStringLiteral("12,") << 12.0;
}

void NumberTextTest::parsing()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(double(parse(text, comma)), expected);
}

// What the row files write for a double: the decimal it stands for, the
// same whichever order a sum was added in.
void NumberTextTest::decimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // To fifteen significant digits this is 2081.89000000000, which is the double of the next row.
    QTest::newRow("sum noise above") << 2081.8900000000003 << 2081.89;
    QTest::newRow("sum noise, other order") << 2081.89 << 2081.89;
    // The sum is 0.30000000000000004 as a double, a different number from the literal 0.3.
    QTest::newRow("tenths") << 0.1 + 0.2 << 0.3;
    QTest::newRow("negative") << -(0.1 + 0.2) << -0.3;
    QTest::newRow("fifteen digits kept") << 123456789.123456 << 123456789.123456;
    QTest::newRow("small") << 1.5e-7 << 1.5e-7;
    QTest::newRow("large") << 1e300 << 1e300;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("infinity") << qInf() << qInf();
}

void NumberTextTest::decimal()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(r209::NumberText::decimal(value), expected);
    // QCOMPARE lets two doubles differ by a tiny relative amount, so the line above would accept
    // the sum noise itself. The shortest text that reads back as the same double differs as soon
    // as one bit does.
    QCOMPARE(QString::number(r209::NumberText::decimal(value), 'g', QLocale::FloatingPointShortest),
             QString::number(expected, 'g', QLocale::FloatingPointShortest));
}

QTEST_APPLESS_MAIN(NumberTextTest)
#include "tst_numbertext.moc"
