// The data set readers that go straight to the database's own client library
// (SQLite's statement, libpq's connection) against the driver's way of
// reading the same statement: every column kind, nulls, bound values, named
// placeholders in use, a value refused half way through the rows, and on the
// server a statement cancelled or a backend killed while the rows arrive.

#include "ErrorMessage.h"
#include "FixtureDatabase.h"
#include "session/DatabaseConnection.h"
#include "dataset/MemoryDataSet.h"
#include "dataset/PostgresDataSetReader.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
#include "dataset/SqliteDataSetReader.h"
#include "session/TGlobal_Library.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <thread>

using namespace r209;

namespace {

// The reader of the database's own client library for `database`.
MemoryDataSet readDirect(const QSqlDatabase &database, const QString &statement,
                         const QList<StatementBinding> &bindings = {}, const QList<QMetaType> &types = {})
{
    // The test's own server connection is Qt's driver's: its libpq handle.
    const QVariant handle = database.driver()->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)
        return PostgresDataSetReader::read(*static_cast<pg_conn *const *>(handle.constData()), statement, bindings, types);
    return SqliteDataSetReader::read(database, statement, bindings, types);
}

// The same statement through Qt's driver, as MemoryDataSet::read takes it.
MemoryDataSet readByDriver(const QSqlDatabase &database, const QString &statement,
                           const QList<StatementBinding> &bindings = {}, const QList<QMetaType> &types = {})
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw Error(query.lastError().text());
    for (const StatementBinding &binding : bindings)
        query.bindValue(binding.name, binding.value);
    if (!query.exec())
        throw Error(query.lastError().text());
    return MemoryDataSet::read(query, types);
}

QString describe(const QVariant &value)
{
    return QStringLiteral("%1%2 %3")
        .arg(QString::fromLatin1(value.typeName()), value.isNull() ? QStringLiteral(" (null)") : QString(),
             value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().toString(Qt::ISODateWithMs)
                                                            : value.toString());
}

// `exactColumn`, when given, is left out: there the driver's way is known
// to lose digits (see sameAsTheDriver).
void compareSets(const MemoryDataSet &direct, const MemoryDataSet &driver, int exactColumn = -1)
{
    QCOMPARE(direct.fields().size(), driver.fields().size());
    for (int i = 0; i < driver.fields().size(); ++i) {
        QCOMPARE(direct.fields()[i].name, driver.fields()[i].name);
        QCOMPARE(direct.fields()[i].type, driver.fields()[i].type);
    }
    QCOMPARE(direct.rowCount(), driver.rowCount());
    for (qsizetype row = 0; row < driver.rowCount(); ++row) {
        for (int i = 0; i < driver.fields().size(); ++i) {
            if (i == exactColumn)
                continue;
            const QVariant &a = direct.value(row, i);
            const QVariant &b = driver.value(row, i);
            const QString where = QStringLiteral("row %1, %2: %3 against %4")
                                      .arg(row)
                                      .arg(driver.fields()[i].name, describe(a), describe(b));
            QVERIFY2(a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b, qPrintable(where));
        }
    }
}

// A table with a column of each kind the ERP's tables hold, in the
// backend's own types.
void createKindsTable(FixtureDatabase &db)
{
    QSqlQuery create(db.admin());
    if (db.isServer()) {
        QVERIFY2(create.exec(QStringLiteral("CREATE TABLE tipos (n2 numeric(2,0), n4 numeric(4,0), n8 numeric(8,0), n9 numeric(9,0),"
                               " n18 numeric(18,0), valor numeric(10,2), peso double precision, codigo integer,"
                               " grande bigint, dia timestamp(0) without time zone, texto text, logo bytea)")),
                 qPrintable(create.lastError().text()));
    } else {
        QVERIFY2(create.exec(QStringLiteral("CREATE TABLE tipos (n2 NUMBER(2,0), n4 NUMBER(4,0), n8 NUMBER(8,0), n9 NUMBER(9,0),"
                               " n18 NUMBER(18,0), valor NUMBER(10,2), peso REAL, codigo INTEGER,"
                               " grande INTEGER, dia DATE, texto TEXT, logo BLOB)")),
                 qPrintable(create.lastError().text()));
    }
    const QString insert = QStringLiteral("INSERT INTO tipos VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db.exec(insert, {12, 1234, 12345678, 123456789, qlonglong(123456789012345678LL), 12.5, 0.1, 7,
                     qlonglong(9007199254740993LL), QStringLiteral("2026-03-05 13:04:05"), QStringLiteral("ação ü ø"),
                     QByteArray("\x00\x01\xff'\\", 5)});
    db.exec(insert, {-12, -1234, -12345678, -123456789, qlonglong(-5), -0.01, -2.5e-300, -7, qlonglong(-1),
                     QStringLiteral("1999-12-31 23:59:59"), QStringLiteral(""), QByteArray("")});
    // A repeated text and date, which the readers share between rows.
    db.exec(insert, {1, 2, 3, 4, 5, 6.25, 1e300, 8, 9, QStringLiteral("1999-12-31 23:59:59"), QStringLiteral(""),
                     QByteArray("x")});
    const QVariant null;
    db.exec(insert, {null, null, null, null, null, null, null, null, null, null, null, null});
}

} // namespace

class TestDataSetReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    // Every column kind, with nulls, arrives from the direct reader in the
    // type and value the driver's way gives, with and without declared types.
    void sameAsTheDriver_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("the columns' own types") << false;
        QTest::newRow("declared types") << true;
    }
    void sameAsTheDriver()
    {
        QFETCH(bool, declared);
        FixtureDatabase db;
        createKindsTable(db);
        if (QTest::currentTestFailed())
            return;
        QList<QMetaType> types;
        if (declared) {
            // As the report declares its columns: numbers as doubles, the big
            // integer as 64 bits, dates as date-times, codes as text.
            const QMetaType number(QMetaType::Double);
            types = {number,
                     number,
                     number,
                     number,
                     QMetaType(QMetaType::LongLong),
                     number,
                     number,
                     QMetaType(QMetaType::QString),
                     QMetaType(QMetaType::LongLong),
                     QMetaType(QMetaType::QDateTime),
                     QMetaType(QMetaType::QString),
                     QMetaType()};
        }
        const QString statement = QStringLiteral("SELECT * FROM tipos ORDER BY codigo IS NULL, codigo");
        const MemoryDataSet direct = readDirect(db.admin(), statement, {}, types);
        // QPSQL reads numeric through a double, which rounds 18 digits; the
        // embedded database holds them exactly, and so does the direct reader.
        const int n18 = direct.indexOf(QStringLiteral("n18"));
        compareSets(direct, readByDriver(db.admin(), statement, {}, types), n18);
        QCOMPARE(direct.rowCount(), 4);
        // Rows by code: -7, 7, 8 and the row of nulls.
        QCOMPARE(direct.value(1, n18), QVariant(qlonglong(123456789012345678LL)));
        QCOMPARE(direct.value(0, n18), QVariant(qlonglong(-5)));
        QVERIFY(direct.value(3, n18).isNull());
        if (!declared) {
            QCOMPARE(direct.value(0, 0).metaType(), QMetaType::fromType<qint8>());
            QCOMPARE(direct.value(0, 0), QVariant::fromValue(qint8(-12)));
            QCOMPARE(direct.value(1, QStringLiteral("dia")), QVariant(QDateTime(QDate(2026, 3, 5), QTime(13, 4, 5))));
            QCOMPARE(direct.value(1, QStringLiteral("grande")), QVariant(qlonglong(9007199254740993LL)));
            QCOMPARE(direct.value(1, QStringLiteral("logo")), QVariant(QByteArray("\x00\x01\xff'\\", 5)));
            QCOMPARE(direct.value(1, QStringLiteral("texto")), QVariant(QStringLiteral("ação ü ø")));
        }
        for (int i = 0; i < direct.fields().size(); ++i)
            QVERIFY2(direct.value(3, i).isNull(), qPrintable(direct.fields()[i].name));
    }

    // Computed columns of other types (on the server: boolean, real,
    // smallint, varchar, a timestamp with fractions, one with a time zone)
    // also arrive as the driver gives them.
    void computedColumnsAsTheDriver()
    {
        FixtureDatabase db;
        const QString statement = QStringLiteral(
            "SELECT CAST('2026-03-05 13:04:05.25' AS TIMESTAMP) AS t, CAST('2026-03-05 13:04:05+00' AS TIMESTAMPTZ) AS tz,"
            " 1 = 1 AS b, CAST(1.5 AS REAL) AS r, CAST(12 AS SMALLINT) AS s, CAST('abc' AS VARCHAR(10)) AS v,"
            " 7 / 2 AS q, 'x' || 'y' AS c, CAST(NULL AS DATE) AS d");
        compareSets(readDirect(db.admin(), statement), readByDriver(db.admin(), statement));
    }

    // Values bound to named placeholders reach the statement as values of
    // their kind: integers, doubles, texts, date texts, nulls; a name used
    // twice is bound once, and a placeholder-like text in a literal stays.
    void bindings_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("matches");
        QTest::newRow("integer") << QStringLiteral("codigo = :V") << QVariant(7) << 1;
        QTest::newRow("64-bit integer") << QStringLiteral("grande = :V") << QVariant(qlonglong(9007199254740993LL)) << 1;
        QTest::newRow("double") << QStringLiteral("valor = :V") << QVariant(-0.01) << 1;
        QTest::newRow("double in an integer column") << QStringLiteral("codigo = :V") << QVariant(7.0) << 1;
        QTest::newRow("text") << QStringLiteral("texto = :V") << QVariant(QStringLiteral("ação ü ø")) << 1;
        QTest::newRow("quote in a text") << QStringLiteral("texto <> :V") << QVariant(QStringLiteral("x' OR 'a'='a")) << 3;
        QTest::newRow("date text") << QStringLiteral("dia BETWEEN :V AND '2026-12-31 00:00:00'")
                                   << QVariant(QStringLiteral("2026-03-05 00:00:00")) << 1;
        QTest::newRow("null matches nothing") << QStringLiteral("codigo = :V") << QVariant(QMetaType::fromType<int>()) << 0;
        QTest::newRow("null text matches nothing") << QStringLiteral("texto = :V") << QVariant(QString()) << 0;
        QTest::newRow("used twice") << QStringLiteral("(:V = 0 OR codigo = :V)") << QVariant(0) << 4;
        QTest::newRow("used twice, not 0") << QStringLiteral("(:V = 0 OR codigo = :V)") << QVariant(-7) << 1;
        QTest::newRow("a name in a literal") << QStringLiteral("':V' = ':' || 'V' AND codigo = :V") << QVariant(8) << 1;
    }
    void bindings()
    {
        QFETCH(QString, condition);
        QFETCH(QVariant, value);
        QFETCH(int, matches);
        FixtureDatabase db;
        createKindsTable(db);
        if (QTest::currentTestFailed())
            return;
        const QString statement = QStringLiteral("SELECT codigo FROM tipos WHERE ") + condition + QStringLiteral(" ORDER BY codigo");
        const QList<StatementBinding> bindings{{QStringLiteral(":V"), value}, {QStringLiteral(":UNUSED"), 1}};
        const MemoryDataSet direct = readDirect(db.admin(), statement, bindings);
        QCOMPARE(direct.rowCount(), matches);
        compareSets(direct, readByDriver(db.admin(), statement, bindings));
    }

    // Thousands of distinct date-times in two columns, a repeated one and
    // nulls among them (more than a column keeps known texts for): every
    // value as the driver gives it, in its row and column, whether the
    // statement is read whole or stops at a refused value after them.
    void manyDistinctDateTimes()
    {
        FixtureDatabase db;
        const QString stamp = db.isServer()
                                  ? QStringLiteral("CAST(TIMESTAMP '2026-01-01 00:00:00' + i * INTERVAL '3607 seconds'"
                                                   " AS timestamp(0))")
                                  : QStringLiteral("datetime('2026-01-01 00:00:00', '+' || (i * 3607) || ' seconds')");
        const QString statement =
            QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 9999)"
                           " SELECT i, CASE WHEN i % 7 = 3 THEN NULL ELSE %1 END AS a,"
                           " CASE WHEN i % 2 = 0 THEN '2026-03-05' ELSE 'x' || i END AS b, %2 AS v FROM g ORDER BY i")
                .arg(stamp, QStringLiteral("CASE WHEN i = %1 THEN 300 ELSE 1 END"));
        const QMetaType stampType(QMetaType::QDateTime);
        const QList<QMetaType> types{QMetaType(QMetaType::LongLong), stampType, stampType, QMetaType::fromType<qint8>()};
        const QString whole = statement.arg(-1);
        const MemoryDataSet direct = readDirect(db.admin(), whole, {}, types);
        QCOMPARE(direct.rowCount(), 10000);
        compareSets(direct, readByDriver(db.admin(), whole, {}, types));
        QCOMPARE(direct.value(9998, 1), QVariant(QDateTime(QDate(2027, 2, 22), QTime(9, 26, 26))));
        QCOMPARE(direct.value(9998, 2), QVariant(QDateTime(QDate(2026, 3, 5), QTime(0, 0))));
        QVERIFY(direct.value(9999, 2).isNull()); // an unreadable date-time text
        QVERIFY(direct.value(9999, 1).isNull());
        const QString error = errorOf([&] { readDirect(db.admin(), statement.arg(9000), {}, types); });
        QVERIFY2(error.contains(QStringLiteral("não cabe")), qPrintable(error));
    }

    // A text that comes back every few rows is one string in memory, and a
    // column of texts that never repeat (more than a column keeps known
    // texts for) reads every one of them.
    void repeatedTextsShareOneString()
    {
        FixtureDatabase db;
        const QString statement = QStringLiteral(
            "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 9999)"
            " SELECT i, CASE i % 3 WHEN 0 THEN 'Peito Bovino Resfriado' WHEN 1 THEN '2179250926øøøø' END AS t,"
            " 'u' || i AS u FROM g ORDER BY i");
        const QList<QMetaType> types{QMetaType(QMetaType::LongLong), QMetaType(QMetaType::QString),
                                     QMetaType(QMetaType::QString)};
        const MemoryDataSet direct = readDirect(db.admin(), statement, {}, types);
        QCOMPARE(direct.rowCount(), 10000);
        compareSets(direct, readByDriver(db.admin(), statement, {}, types));
        QCOMPARE(direct.value(9997, 1).toString(), QStringLiteral("2179250926øøøø"));
        QVERIFY(direct.value(9998, 1).isNull());
        QCOMPARE(direct.value(9999, 2).toString(), QStringLiteral("u9999"));
        for (int first = 0; first < 2; ++first) {
            const QString text = direct.value(first, 1).toString();
            for (int row = first + 3; row < 10000; row += 3) {
                if (direct.value(row, 1).toString().constData() != text.constData())
                    QFAIL(qPrintable(QStringLiteral("row %1 holds a copy of row %2's text").arg(row).arg(first)));
            }
        }
    }

    // A value the data set's type refuses, far down the rows: the reader
    // stops with the type map's message, and the connection takes the next
    // statement at once.
    void aRefusedValueLeavesTheConnectionUsable()
    {
        FixtureDatabase db;
        const QString statement = QStringLiteral(
            "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 20000)"
            " SELECT CASE WHEN i = 15000 THEN 300 ELSE 1 END AS v FROM g");
        const QString error =
            errorOf([&] { readDirect(db.admin(), statement, {}, {QMetaType::fromType<qint8>()}); });
        QVERIFY2(error.contains(QStringLiteral("não cabe")), qPrintable(error));
        const MemoryDataSet next = readDirect(db.admin(), QStringLiteral("SELECT 42 AS n"));
        QCOMPARE(next.rowCount(), 1);
        QCOMPARE(next.value(0, 0).toInt(), 42);
    }

    // A statement error gives the server's message, as the driver's way does.
    void aFailedStatementGivesTheServerMessage()
    {
        FixtureDatabase db;
        const QString error = errorOf([&] { readDirect(db.admin(), QStringLiteral("SELECT nada FROM tabela_inexistente")); });
        QVERIFY2(error.contains(QStringLiteral("tabela_inexistente")), qPrintable(error));
        QVERIFY2(!error.startsWith(QStringLiteral("ERROR")), qPrintable(error));
        QCOMPARE(readDirect(db.admin(), QStringLiteral("SELECT 1 AS um")).rowCount(), 1);
    }

    // On the server: a statement cancelled, or its backend killed, while the
    // session waits for its rows. A cancel fails the statement and leaves the
    // session open and set up; a killed backend is a lost session, which
    // the statement's transaction replaces once before it runs again.
    void stoppedOnTheServer_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("message"); // empty: the statement's rows arrive
        QTest::newRow("cancelled") << QStringLiteral("pg_cancel_backend") << QStringLiteral("A consulta foi cancelada no servidor.");
        QTest::newRow("killed") << QStringLiteral("pg_terminate_backend") << QString();
    }
    void stoppedOnTheServer()
    {
        if (FixtureDatabase::currentBackend() != FixtureDatabase::Backend::Server)
            QSKIP("a server-side stop");
        QFETCH(QString, stop);
        QFETCH(QString, message);
        FixtureDatabase db;
        TGlobal_Library library;
        db.logOn(library, QStringLiteral("1"));
        DatabaseConnection &connection = library.DBXConnection();
        const qlonglong backend =
            SessionTransaction::read(connection, QStringLiteral("SELECT pg_backend_pid() AS pid")).value(0, 0).toLongLong();
        QString stopError;
        std::thread stopper([&] { stopError = errorOf([&] { FixtureDatabase::stopWhenSleeping(stop, backend); }); });
        // Only the first backend waits half way through the rows.
        MemoryDataSet rows;
        const QString error = errorOf([&] {
            rows = SessionTransaction::read(
                connection, QStringLiteral("SELECT g AS n, CAST(pg_sleep(CASE WHEN g = 3000 AND pg_backend_pid() = %1 THEN 20 "
                                           "ELSE 0 END) AS text) AS s FROM generate_series(1, 5000) g")
                                .arg(backend));
        });
        stopper.join();
        QCOMPARE(stopError, QString());
        QCOMPARE(error, message);
        QCOMPARE(rows.rowCount(), message.isEmpty() ? 5000 : 0);
        QVERIFY(connection.isOpen());
        // The session answers again, set up: the default company.
        QCOMPARE(GetEmpresaAtual(connection).toInt(), 1);
        QCOMPARE(SessionTransaction::read(connection, QStringLiteral("SELECT 1 AS um")).value(0, 0), QVariant(1));
    }
};

QTEST_MAIN(TestDataSetReaders)
#include "tst_datasetreaders.moc"
