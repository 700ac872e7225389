// How values reach the library: the type map rules, the in-memory data set
// (on the embedded database and on the server), date-time conversions and
// the parameter list.

#include "FixtureDatabase.h"
#include "session/ConnectionParams.h"
#include "base/DateTimeValue.h"
#include "dataset/MemoryDataSet.h"
#include "dataset/TypeMap.h"

#include <QSqlQuery>
#include <QTest>

#include <limits>

using namespace r209;
using Source = TypeMap::Source;
using Target = TypeMap::Target;

// Checks value conversion in two ways: TypeMap, DateTimeValue and ConnectionParams are called
// directly, while MemoryDataSet reads values that really went through a database.
// initTestCase_data adds one global row per backend, and init, which Qt runs before each case and
// data row, stores that row's backend so that a FixtureDatabase built without arguments lands on
// it. A data-driven case pairs a _data slot that fills the table with a slot that fetches one row
// and compares. Cases that need a database build their own, so nothing but the chosen backend
// passes from one to the next.
class SessionValuesTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server (those that
    // touch no database run twice).
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // Must run before the case's body, because the default constructor of FixtureDatabase reads
    // the backend stored here.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    // The BCD rows sit on both sides of each precision limit: 2 digits (99 at most) fit SByte, 3
    // and 4 give Int16, 5 and 8 give Int32, and 9 stays unchanged. FmtBCD becomes Double with a
    // scale of 2, but not with scale 0 nor at precision 39.
    void typeMapRules_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("scale");
        QTest::addColumn<Target>("target");
        QTest::newRow("fmtbcd scale 2") << Source::FmtBCD << 10 << 2 << Target::Double;
        QTest::newRow("fmtbcd scale 0") << Source::FmtBCD << 10 << 0 << Target::Unchanged;
        QTest::newRow("fmtbcd precision 39") << Source::FmtBCD << 39 << 2 << Target::Unchanged;
        QTest::newRow("bcd precision 2") << Source::BCD << 2 << 0 << Target::SByte;
        QTest::newRow("bcd precision 3") << Source::BCD << 3 << 0 << Target::Int16;
        QTest::newRow("bcd precision 4") << Source::BCD << 4 << 0 << Target::Int16;
        QTest::newRow("bcd precision 5") << Source::BCD << 5 << 0 << Target::Int32;
        QTest::newRow("bcd precision 8") << Source::BCD << 8 << 0 << Target::Int32;
        QTest::newRow("bcd precision 9") << Source::BCD << 9 << 0 << Target::Unchanged;
        QTest::newRow("bcd with scale") << Source::BCD << 4 << 1 << Target::Unchanged;
        QTest::newRow("datetime") << Source::DateTime << 0 << 0 << Target::DateTimeStamp;
        // With BCD the same precision and scale give Int16, so this row shows that the digits
        // alone do not decide.
        QTest::newRow("other") << Source::Other << 4 << 0 << Target::Unchanged;
    }
    void typeMapRules()
    {
        QFETCH(Source, source);
        QFETCH(int, precision);
        QFETCH(int, scale);
        QFETCH(Target, target);
        QCOMPARE(TypeMap::map(source, precision, scale), target);
    }

    // Declared column types decide the type a value arrives in.
    void dataSetTypes_data()
    {
        QTest::addColumn<QString>("declared");
        // The text is pasted into an INSERT as an SQL literal, so strings and dates below bring
        // their own quotes and numbers stand bare.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("NUMBER(2,0)") << QStringLiteral("NUMBER(2,0)") << QStringLiteral("12") << QVariant::fromValue(qint8(12));
        QTest::newRow("NUMBER(4,0)") << QStringLiteral("NUMBER(4,0)") << QStringLiteral("1234") << QVariant::fromValue(qint16(1234));
        QTest::newRow("NUMBER(8,0)") << QStringLiteral("NUMBER(8,0)") << QStringLiteral("12345678") << QVariant::fromValue(qint32(12345678));
        QTest::newRow("NUMBER(9,0)") << QStringLiteral("NUMBER(9,0)") << QStringLiteral("123456789") << QVariant(qlonglong(123456789));
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through double would
        // give 9007199254740992 and fail the comparison.
        QTest::newRow("big INTEGER") << QStringLiteral("INTEGER") << QStringLiteral("9007199254740993") << QVariant(qlonglong(9007199254740993LL));
        QTest::newRow("NUMBER(10,2)") << QStringLiteral("NUMBER(10,2)") << QStringLiteral("12.5") << QVariant(12.5);
        QTest::newRow("DATE") << QStringLiteral("DATE") << QStringLiteral("'2026-03-05 13:04:05'")
                              << QVariant(QDateTime(QDate(2026, 3, 5), QTime(13, 4, 5)));
        QTest::newRow("INTEGER") << QStringLiteral("INTEGER") << QStringLiteral("7") << QVariant(qlonglong(7));
        QTest::newRow("TEXT") << QStringLiteral("TEXT") << QStringLiteral("'abc'") << QVariant(QStringLiteral("abc"));
    }
    void dataSetTypes()
    {
        QFETCH(QString, declared);
        QFETCH(QString, stored);
        QFETCH(QVariant, expected);
        FixtureDatabase db;
        // The second row holds NULL in the same column: it must arrive as null, not as a zero or
        // an empty text of the column's type.
        const MemoryDataSet set = db.readDeclared(declared, {stored, QStringLiteral("NULL")});
        QCOMPARE(set.rowCount(), 2);
        // The type needs a check of its own, because QVariant's equality converts between numeric
        // types: a qint16 of 12 equals a qint8 of 12 and would hide a wrong mapping.
        QCOMPARE(set.value(0, 0).metaType(), expected.metaType());
        QCOMPARE(set.value(0, 0), expected);
        QVERIFY(set.value(1, 0).isNull());
    }

    // The select has no declared columns: 3 comes as an integer and the date as plain text. The
    // types passed to read(), one per column in order, must turn them into a double and a
    // QDateTime.
    void declaredTypesOverrideTheDriver()
    {
        FixtureDatabase db;
        QSqlDatabase admin = db.admin();
        QSqlQuery q(admin);
        QVERIFY(q.exec(QStringLiteral("SELECT 3 AS n, '2026-01-31 00:00:00' AS d, 'x' AS s")));
        const MemoryDataSet set = MemoryDataSet::read(
            q, {QMetaType::fromType<double>(), QMetaType::fromType<QDateTime>(), QMetaType::fromType<QString>()});
        // Asked for as N although the select names it n: column names are found without regard to
        // case.
        QCOMPARE(set.value(0, QStringLiteral("N")), QVariant(3.0));
        QCOMPARE(set.value(0, QStringLiteral("d")), QVariant(QDateTime(QDate(2026, 1, 31), QTime(0, 0))));
        QCOMPARE(set.value(0, QStringLiteral("s")), QVariant(QStringLiteral("x")));
    }

    // Text that is refused gives an invalid QDateTime, not an error. 2023-02-29 has the right
    // shape but 2023 is no leap year; 2024-02-29 exists and, having no time, gets midnight.
    void databaseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("date-time") << QStringLiteral("2026-12-15 23:59:58") << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 58));
        QTest::newRow("date") << QStringLiteral("2024-02-29") << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        QTest::newRow("no such day") << QStringLiteral("2023-02-29") << QDateTime();
        QTest::newRow("ISO T") << QStringLiteral("2026-12-15T10:00:00") << QDateTime();
        QTest::newRow("letters") << QStringLiteral("2026-1a-15 10:00:00") << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
    }
    void databaseText()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Invalid QDateTime values compare equal, so the same line also checks the rows that must
        // be refused.
        QCOMPARE(DateTimeValue::fromDatabaseText(text), expected);
    }

    void dayCount_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<double>("days");
        // Days count from 30 December 1899 and the fraction is the part of the day gone by: 3 of
        // 24 hours are 0.125.
        QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("three hours") << QDateTime(QDate(1899, 12, 30), QTime(3, 0)) << 0.125;
        QTest::newRow("2000-01-01 noon") << QDateTime(QDate(2000, 1, 1), QTime(12, 0)) << 36526.5;
        // Below zero the fraction still counts forward from midnight: the 29th is -1, and 6:00
        // adds 0.25 to the size of the number, which gives -1.25 and not -0.75.
        QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    }
    void dayCount()
    {
        QFETCH(QDateTime, value);
        QFETCH(double, days);
        QCOMPARE(DateTimeValue::toDayCount(value), days);
        // The fractions in the table (0.125, 0.5, 0.25) are exact in binary, so the way back must
        // meet the value to the millisecond.
        QCOMPARE(DateTimeValue::fromDayCount(days), value);
    }

    void dayCountOutsideCalendar_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QDateTime>("expected");
        // The first and last whole days are -693593 and 2958465; one day beyond either end must
        // give an invalid value, not a clamped one.
        QTest::newRow("first day") << -693593.0 << QDateTime(QDate(1, 1, 1), QTime(0, 0));
        // 0.99998 of a day is 86398.272 seconds, hence 23:59:58.272: the milliseconds are kept.
        QTest::newRow("last second") << 2958465.99998 << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 58, 272));
        QTest::newRow("before the first day") << -693594.0 << QDateTime();
        QTest::newRow("after the last day") << 2958466.0 << QDateTime();
        // From here on no integer can hold the value, and in C++ casting such a double to an
        // integer is undefined, so the range has to be settled while it is still a double. NaN
        // also fails each ordered comparison.
        QTest::newRow("huge") << 1e300 << QDateTime();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QDateTime();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QDateTime();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QDateTime();
    }
    void dayCountOutsideCalendar()
    {
        QFETCH(double, days);
        QFETCH(QDateTime, expected);
        QCOMPARE(DateTimeValue::fromDayCount(days), expected);
    }

    // The literal name and the constant reach the same parameter: setting it twice leaves one
    // entry with the later value "2", and a lower-case name finds it. Setting a null string
    // removes the entry.
    void connectionParams()
    {
        ConnectionParams params;
        params.setValue(QStringLiteral("Default Company"), QStringLiteral("1"));
        params.setValue(ConnectionParams::DefaultCompany, QStringLiteral("2"));
        QCOMPARE(params.entries().size(), 1);
        QCOMPARE(params.value(QStringLiteral("default company")), QStringLiteral("2"));
        params.setValue(ConnectionParams::DefaultCompany, QString());
        QVERIFY(!params.contains(ConnectionParams::DefaultCompany));
    }
};

QTEST_GUILESS_MAIN(SessionValuesTest)
#include "tst_sessionvalues.moc"
