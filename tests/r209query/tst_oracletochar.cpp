// to_char as the embedded server offers it: the number and date models the
// statements use, compared with what Oracle prints for them.

#include "erpdb/ServerRoutines.h"

#include <QtTest>

// Checks r209::ServerRoutines::toChar() through Qt Test's data tables: a slot ending in _data
// fills rows, and the slot of the same name without the suffix runs once per row. QFETCH finds a
// column by its name and type, so both slots must agree on them. The number and date tables expect
// an exact text and an empty error. The third table expects a null string and an error that quotes
// the input at fault.
class TestOracleToChar : public QObject
{
    Q_OBJECT

private slots:
    void numberModel_data();
    void numberModel();
    void dateModel_data();
    void dateModel();
    void unsupported_data();
    void unsupported();
};

// The expected texts are one character wider than their model, because a sign position precedes
// the digits: 0000 gives five characters, " 0042" or "-0042".
void TestOracleToChar::numberModel_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0000: sign position and leading zeros") << 42.0 << QStringLiteral("0000") << QStringLiteral(" 0042");
    QTest::newRow("0000: four digits") << 1234.0 << QStringLiteral("0000") << QStringLiteral(" 1234");
    QTest::newRow("0000: five digits do not fit") << 12345.0 << QStringLiteral("0000") << QStringLiteral("#####");
    QTest::newRow("0000: zero") << 0.0 << QStringLiteral("0000") << QStringLiteral(" 0000");
    QTest::newRow("0000: negative") << -42.0 << QStringLiteral("0000") << QStringLiteral("-0042");
    // On overflow the sign is lost too: the whole field, sign position included, turns into #
    // marks.
    QTest::newRow("0000: negative too long") << -12345.0 << QStringLiteral("0000") << QStringLiteral("#####");
    QTest::newRow("0000: rounds half away from zero") << 41.5 << QStringLiteral("0000") << QStringLiteral(" 0042");
    // Rounding has to come before the width check: 9999.5 has four integer digits, but becomes
    // 10000, which needs five.
    QTest::newRow("0000: rounding that overflows") << 9999.5 << QStringLiteral("0000") << QStringLiteral("#####");
    QTest::newRow("09: company one") << 1.0 << QStringLiteral("09") << QStringLiteral(" 01");
    QTest::newRow("09: code of three digits") << 100.0 << QStringLiteral("09") << QStringLiteral("###");
    QTest::newRow("9999: blanks instead of zeros") << 42.0 << QStringLiteral("9999") << QStringLiteral("   42");
    QTest::newRow("9999: negative sign next to the digits") << -42.0 << QStringLiteral("9999") << QStringLiteral("  -42");
    QTest::newRow("9999: zero shows one digit") << 0.0 << QStringLiteral("9999") << QStringLiteral("    0");
    // The leading 9 may go blank, the 0 after it forces zeros from there on: sign blank, one
    // blank, then 005.
    QTest::newRow("9099: zeros from the first 0 on") << 5.0 << QStringLiteral("9099") << QStringLiteral("  005");
}

void TestOracleToChar::numberModel()
{
    QFETCH(double, number);
    QFETCH(QString, model);
    QFETCH(QString, expected);

    QString error;
    QCOMPARE(r209::ServerRoutines::toChar(number, model, &error), expected);
    QVERIFY(error.isEmpty());
}

void TestOracleToChar::dateModel_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ddmmyy") << QStringLiteral("2024-03-01 00:00:00") << QStringLiteral("ddmmyy")
                            << QStringLiteral("010324");
    QTest::newRow("ddmmyy ignores the time") << QStringLiteral("2024-12-31 23:59:59") << QStringLiteral("ddmmyy")
                                             << QStringLiteral("311224");
    // This row also gives the model in upper case and expects the same text as the lower-case one.
    QTest::newRow("date without time") << QStringLiteral("2024-03-01") << QStringLiteral("DDMMYY")
                                       << QStringLiteral("010324");
    // Month 03 and minute 05 differ, so mixing up mm and mi would show; hour 14 proves the 24-hour
    // clock.
    QTest::newRow("dd/mm/yyyy hh24:mi:ss") << QStringLiteral("2024-03-01 14:05:09")
                                           << QStringLiteral("dd/mm/yyyy hh24:mi:ss")
                                           << QStringLiteral("01/03/2024 14:05:09");
}

void TestOracleToChar::dateModel()
{
    QFETCH(QString, stamp);
    QFETCH(QString, model);
    QFETCH(QString, expected);

    QString error;
    QCOMPARE(r209::ServerRoutines::toChar(stamp, model, &error), expected);
    QVERIFY(error.isEmpty());
}

void TestOracleToChar::unsupported_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("named"); // what the message must name

    QTest::newRow("text that is no date") << QStringLiteral("ontem") << QStringLiteral("ddmmyy") << QStringLiteral("ontem");
    // The dd and yy parts work in the table above, so mon is what must be refused.
    QTest::newRow("unknown date element") << QStringLiteral("2024-03-01 00:00:00") << QStringLiteral("ddmonyy")
                                          << QStringLiteral("ddmonyy");
}

void TestOracleToChar::unsupported()
{
    QFETCH(QString, stamp);
    QFETCH(QString, model);
    QFETCH(QString, named);

    QString error;
    // isNull() is stricter than isEmpty(): an empty but non-null result would not count as a
    // refusal.
    QVERIFY(r209::ServerRoutines::toChar(stamp, model, &error).isNull());
    QVERIFY2(error.contains(named), qPrintable(error));
}

QTEST_APPLESS_MAIN(TestOracleToChar)
#include "tst_oracletochar.moc"
