/*
 * Checks the text that a value prints as, from a table of values, format strings and expected
 * texts in the Brazilian locale, where the full stop groups thousands and the comma marks
 * decimals. A separate test changes the process's default locale to show that the locale passed in
 * is the one that counts.
 */
#include "base/DisplayFormat.h"

#include <QDateTime>
#include <QTest>

using r209::DisplayFormat;

class DisplayFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void brazilianFormats_data();
    void brazilianFormats();
    void followsTheReportLocaleNotTheProcess();
};

void DisplayFormatTest::brazilianFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // The section after the semicolon is for negative numbers and brings its own minus sign.
    const QString whole = QStringLiteral("#,0;-#,0");
    const QString weight = QStringLiteral("#,0.000;-#,0.000");
    const QString date = QStringLiteral("DD/MM/YYYY");

    QTest::newRow("whole number with thousands") << QVariant(1234567.0) << whole << "1.234.567";
    // 2.5 is exact in binary, so this is a true tie; rounding half to even would give 2.
    QTest::newRow("whole number rounds half away from zero") << QVariant(2.5) << whole << "3";
    QTest::newRow("whole negative uses its own section") << QVariant(-1234.0) << whole << "-1.234";
    QTest::newRow("whole zero") << QVariant(0.0) << whole << "0";
    // The type map gives NUMBER(4,0) and NUMBER(2,0) columns as 16- and 8-bit integers.
    QTest::newRow("16-bit integer") << QVariant::fromValue(qint16(-1234)) << whole << "-1.234";
    // qint8 is a character type in C++, where 99 is the letter c; it must still print as a number.
    QTest::newRow("8-bit integer") << QVariant::fromValue(qint8(99)) << weight << "99,000";
    QTest::newRow("weight with three decimals") << QVariant(12345.6789) << weight << "12.345,679";
    QTest::newRow("weight negative") << QVariant(-0.5) << weight << "-0,500";
    // Three decimals leave nothing of -0.0001, and the zero that remains must not keep the minus
    // sign of the negative section.
    QTest::newRow("weight tiny negative prints as zero") << QVariant(-0.0001) << weight << "0,000";
    QTest::newRow("weight below a thousand") << QVariant(999.999) << weight << "999,999";
    QTest::newRow("date of a date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 45))) << date << "05/03/2024";
    QTest::newRow("date of a plain date") << QVariant(QDate(2024, 12, 31)) << date << "31/12/2024";
    QTest::newRow("null prints nothing") << QVariant() << weight << "";
    // The variant holds a date-time that is itself invalid, unlike the row above, where the
    // variant is empty.
    QTest::newRow("invalid date prints nothing") << QVariant(QDateTime()) << date << "";
    QTest::newRow("default number: whole, no grouping") << QVariant(1234567.0) << QString() << "1234567";
    QTest::newRow("default number: decimal comma") << QVariant(1.5) << QString() << "1,5";
    QTest::newRow("default date-time at midnight: its day") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QString() << "05/03/2024";
    QTest::newRow("default date-time with a time: its day") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 5, 9))) << QString() << "05/03/2024";
    QTest::newRow("text as it is") << QVariant(QStringLiteral("1011224øøøø")) << QString() << "1011224øøøø";
}

void DisplayFormatTest::brazilianFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::format(value, format, QLocale(QLocale::Portuguese, QLocale::Brazil)), expected);
}

void DisplayFormatTest::followsTheReportLocaleNotTheProcess()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = DisplayFormat::format(QVariant(1234.5), QStringLiteral("#,0.000;-#,0.000"),
                                               QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Set before the comparison, because a failed QCOMPARE returns from the function at once and
    // would leave the United States default in force.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(text, QStringLiteral("1.234,500"));
}

QTEST_APPLESS_MAIN(DisplayFormatTest)
#include "tst_displayformat.moc"
