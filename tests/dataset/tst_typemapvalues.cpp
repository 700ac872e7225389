// Values the database holds that the data set's type cannot carry: an
// integer beyond the rule's precision, a fraction or a text in an integer
// column, a date text with letters in it. Each is refused or null, never a
// wrapped number, a 0 or a date in the year -1. Only the embedded database
// holds such values; the server refuses to store them.

#include "ErrorMessage.h"
#include "FixtureDatabase.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "dataset/MemoryDataSet.h"

#include <QTest>

using namespace r209;

class TestTypeMapValues : public QObject
{
    Q_OBJECT

private slots:
    void unconvertibleValues_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused"); // false: read as null
        QTest::newRow("300 in NUMBER(2,0)") << QStringLiteral("NUMBER(2,0)") << QStringLiteral("300") << true;
        QTest::newRow("-129 in NUMBER(2,0)") << QStringLiteral("NUMBER(2,0)") << QStringLiteral("-129") << true;
        QTest::newRow("40000 in NUMBER(4,0)") << QStringLiteral("NUMBER(4,0)") << QStringLiteral("40000") << true;
        QTest::newRow("3e9 in NUMBER(8,0)") << QStringLiteral("NUMBER(8,0)") << QStringLiteral("3000000000") << true;
        QTest::newRow("a fraction in NUMBER(4,0)") << QStringLiteral("NUMBER(4,0)") << QStringLiteral("12.5") << true;
        QTest::newRow("a text in NUMBER(8,0)") << QStringLiteral("NUMBER(8,0)") << QStringLiteral("'12a'") << true;
        QTest::newRow("a text in INTEGER") << QStringLiteral("INTEGER") << QStringLiteral("'x'") << true;
        QTest::newRow("a text in NUMBER(10,2)") << QStringLiteral("NUMBER(10,2)") << QStringLiteral("'abc'") << true;
        QTest::newRow("letters in the year") << QStringLiteral("DATE") << QStringLiteral("'20x6-03-05 00:00:00'") << false;
        QTest::newRow("a sign in the year") << QStringLiteral("DATE") << QStringLiteral("'-026-03-05 00:00:00'") << false;
        QTest::newRow("letters in the day") << QStringLiteral("DATE") << QStringLiteral("'2026-03-0x'") << false;
    }
    void unconvertibleValues()
    {
        QFETCH(QString, declared);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        FixtureDatabase db(FixtureDatabase::Backend::Embedded);
        if (refused) {
            try {
                const MemoryDataSet set = db.readDeclared(declared, {stored});
                QFAIL(qPrintable(QStringLiteral("read as %1").arg(set.value(0, 0).toString())));
            } catch (const Error &error) {
                QVERIFY2(error.message().contains(QStringLiteral("não cabe")), qPrintable(error.message()));
            }
            return;
        }
        const MemoryDataSet set = db.readDeclared(declared, {stored});
        QCOMPARE(set.rowCount(), 1);
        QVERIFY2(set.value(0, 0).isNull(), qPrintable(set.value(0, 0).toDateTime().toString(Qt::ISODate)));
    }

    // The server's column types check every value as it is stored: none of
    // these is held there as it is, so none can arrive wrapped either.
    void theServerRefusesToHoldThem_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("held"); // invalid: refused as it is stored
        QTest::addColumn<QString>("refusal"); // the server's message (the test cluster speaks C locale)
        const QVariant refused;
        const QString overflow = QStringLiteral("numeric field overflow");
        const QString syntax = QStringLiteral("invalid input syntax for type %1: \"%2\"");
        QTest::newRow("300 in NUMBER(2,0)") << QStringLiteral("NUMBER(2,0)") << QStringLiteral("300") << refused << overflow;
        QTest::newRow("40000 in NUMBER(4,0)") << QStringLiteral("NUMBER(4,0)") << QStringLiteral("40000") << refused
                                              << overflow;
        QTest::newRow("3e9 in NUMBER(8,0)") << QStringLiteral("NUMBER(8,0)") << QStringLiteral("3000000000") << refused
                                            << overflow;
        QTest::newRow("a fraction in NUMBER(4,0) is rounded") << QStringLiteral("NUMBER(4,0)") << QStringLiteral("12.5")
                                                              << QVariant::fromValue(qint16(13)) << QString();
        QTest::newRow("a text in NUMBER(8,0)") << QStringLiteral("NUMBER(8,0)") << QStringLiteral("'12a'") << refused
                                               << syntax.arg(QStringLiteral("numeric"), QStringLiteral("12a"));
        QTest::newRow("a text in INTEGER") << QStringLiteral("INTEGER") << QStringLiteral("'x'") << refused
                                           << syntax.arg(QStringLiteral("bigint"), QStringLiteral("x"));
        QTest::newRow("letters in the year") << QStringLiteral("DATE") << QStringLiteral("'20x6-03-05 00:00:00'") << refused
                                             << syntax.arg(QStringLiteral("timestamp"), QStringLiteral("20x6-03-05 00:00:00"));
        QTest::newRow("letters in the day") << QStringLiteral("DATE") << QStringLiteral("'2026-03-0x'") << refused
                                            << syntax.arg(QStringLiteral("timestamp"), QStringLiteral("2026-03-0x"));
    }
    void theServerRefusesToHoldThem()
    {
        QFETCH(QString, declared);
        QFETCH(QString, stored);
        QFETCH(QVariant, held);
        QFETCH(QString, refusal);
        FixtureDatabase db(FixtureDatabase::Backend::Server);
        if (held.isValid()) {
            const MemoryDataSet set = db.readDeclared(declared, {stored});
            QCOMPARE(set.value(0, 0).metaType(), held.metaType());
            QCOMPARE(set.value(0, 0), held);
            return;
        }
        // The server's own refusal, not any failure on the way (a fixture
        // that cannot reach the server fails too, with another message).
        QCOMPARE(errorOf([&] { db.readDeclared(declared, {stored}); }), refusal);
    }

    void dateTextWithLettersIsNoDate()
    {
        QCOMPARE(DateTimeValue::fromDatabaseText(u"20x6-12-12 00:00:00"), QDateTime());
        QCOMPARE(DateTimeValue::fromDatabaseText(u"2026-12-12 0a:00:00"), QDateTime());
        QCOMPARE(DateTimeValue::fromDatabaseText(u"0001-01-01"), QDateTime(QDate(1, 1, 1), QTime(0, 0)));
    }

    // The whole range of each integer type still converts.
    void limitsConvert_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("127") << QStringLiteral("NUMBER(2,0)") << QStringLiteral("127") << QVariant::fromValue(qint8(127));
        QTest::newRow("-128") << QStringLiteral("NUMBER(2,0)") << QStringLiteral("-128") << QVariant::fromValue(qint8(-128));
        QTest::newRow("32767") << QStringLiteral("NUMBER(4,0)") << QStringLiteral("32767") << QVariant::fromValue(qint16(32767));
        QTest::newRow("2147483647") << QStringLiteral("NUMBER(8,0)") << QStringLiteral("2147483647")
                                    << QVariant::fromValue(qint32(2147483647));
        QTest::newRow("whole REAL in NUMBER(4,0)") << QStringLiteral("NUMBER(4,0)") << QStringLiteral("CAST(12 AS REAL)")
                                                   << QVariant::fromValue(qint16(12));
    }
    void limitsConvert()
    {
        QFETCH(QString, declared);
        QFETCH(QString, stored);
        QFETCH(QVariant, expected);
        FixtureDatabase db(FixtureDatabase::Backend::Embedded);
        const MemoryDataSet set = db.readDeclared(declared, {stored});
        QCOMPARE(set.value(0, 0).metaType(), expected.metaType());
        QCOMPARE(set.value(0, 0), expected);
    }
};

QTEST_MAIN(TestTypeMapValues)
#include "tst_typemapvalues.moc"
