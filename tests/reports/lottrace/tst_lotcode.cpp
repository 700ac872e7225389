// Printed traceability codes: which are refused, and how a code made of a
// SIF and a slaughter day is taken apart for the search of its lots.

#include "reports/lottrace/LotCode.h"
#include "base/Error.h"

#include <QtTest>

// Runs LotCode::parse over tables of printed codes, without a GUI. Each _data slot fills the rows
// that the slot of the same stem is run on, once per row. One pair covers accepted codes: the text
// kept after trimming and, where the code can be split, its SIF and the possible slaughter days.
// The other pair expects an r209::Error whose message holds a given word. A code that cannot be
// split is still accepted; it just carries no day.
class TestLotCode : public QObject
{
    Q_OBJECT

private slots:
    void parts_data();
    void parts();
    void refused_data();
    void refused();
};

void TestLotCode::parts_data()
{
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sif");
    QTest::addColumn<QStringList>("days"); // yyyy-MM-dd

    // The code prints only two digits of the year, so 010324 may be 1 March of 1924, 2024 or 2124.
    // The lists are compared in order, so the days must come out ascending.
    const QStringList march1{QStringLiteral("1924-03-01"), QStringLiteral("2024-03-01"), QStringLiteral("2124-03-01")};
    QTest::newRow("company SIF in four digits") << QStringLiteral("1234010324øøøø") << QStringLiteral("1234010324øøøø")
                                                << QStringLiteral("1234") << march1;
    QTest::newRow("leading zero, blanks around") << QStringLiteral("  0337010324øøøø ") << QStringLiteral("0337010324øøøø")
                                                 << QStringLiteral("0337") << march1;
    QTest::newRow("quartered, SIF as stored") << QStringLiteral("337010324øøøø") << QStringLiteral("337010324øøøø")
                                              << QStringLiteral("337") << march1;
    QTest::newRow("five-digit SIF of a quartered lot") << QStringLiteral("12045020324øøøø") << QStringLiteral("12045020324øøøø")
                                                       << QStringLiteral("12045")
                                                       << QStringList{QStringLiteral("1924-03-02"), QStringLiteral("2024-03-02"),
                                                                      QStringLiteral("2124-03-02")};
    QTest::newRow("company without SIF") << QStringLiteral("010324øøøø") << QStringLiteral("010324øøøø") << QString() << march1;
    // 290200 could be 1900, 2000 or 2100, but 1900 and 2100 are no leap years, which leaves one
    // day.
    QTest::newRow("29 February of leap centuries only") << QStringLiteral("1234290200øøøø")
                                                        << QStringLiteral("1234290200øøøø") << QStringLiteral("1234")
                                                        << QStringList{QStringLiteral("2000-02-29")};
    QTest::newRow("stored text") << QStringLiteral("L050324-01-0042") << QStringLiteral("L050324-01-0042") << QString()
                                 << QStringList();
    // 31 February exists in no century, so the code stays plain text without days instead of
    // raising an error.
    QTest::newRow("no such day") << QStringLiteral("1234310224øøøø") << QStringLiteral("1234310224øøøø") << QString()
                                 << QStringList();
    QTest::newRow("six-digit SIF cannot be printed") << QStringLiteral("123456010324øøøø")
                                                     << QStringLiteral("123456010324øøøø") << QString() << QStringList();
    QTest::newRow("without the suffix") << QStringLiteral("1234010324") << QStringLiteral("1234010324") << QString()
                                        << QStringList();
}

void TestLotCode::parts()
{
    QFETCH(QString, printed);
    QFETCH(QString, text);
    QFETCH(QString, sif);
    QFETCH(QStringList, days);

    const r209::LotCode code = r209::LotCode::parse(printed);
    QCOMPARE(code.text(), text);
    // An empty expected list also means that the code must not count as split.
    QCOMPARE(code.hasSlaughterDay(), !days.isEmpty());
    QStringList found;
    for (const QDate &day : code.slaughterDays())
        found.append(day.toString(Qt::ISODate));
    QCOMPARE(found, days);
    // The SIF is compared only for split codes; an empty one is thus checked just in the row of
    // the company without SIF.
    if (code.hasSlaughterDay())
        QCOMPARE(code.sifDigits(), sif);
}

void TestLotCode::refused_data()
{
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("named"); // what the message must say

    QTest::newRow("untraced lot") << QStringLiteral("-") << QStringLiteral("sem rastreabilidade");
    QTest::newRow("untraced lot with blanks") << QStringLiteral(" - ") << QStringLiteral("sem rastreabilidade");
    QTest::newRow("SIF did not fit") << QStringLiteral("#####020324øøøø") << QStringLiteral("SIF");
    QTest::newRow("empty") << QString() << QStringLiteral("Informe");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("Informe");
}

void TestLotCode::refused()
{
    QFETCH(QString, printed);
    QFETCH(QString, named);
    try {
        r209::LotCode::parse(printed);
        // Reached only when parse did not throw; without it an accepted code would pass unnoticed.
        QFAIL("the code was accepted");
    } catch (const r209::Error &error) {
        QVERIFY2(error.message().contains(named), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TestLotCode)
#include "tst_lotcode.moc"
