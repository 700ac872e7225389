// to_char as the embedded server offers it: the number and date models the
// statements use, compared with what Oracle prints for them.

#include "erpdb/ServerRoutines.h"

#include <QtTest>
#include <memory>
#include <sqlite3.h>

// Checks the to_char and to_number routines on two levels: as direct C++ calls to
// ServerRoutines::toChar, and as SQL functions called in an in-memory SQLite database. Each test
// method takes its rows from the slot of the same name ending in _data, which Qt Test runs first.
// The direct tests expect either the exact text with an empty error, or a null result with an
// error naming the input. The SQL tests go through evaluate(), which opens a fresh database per
// call, so no row depends on another.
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
    void inSql_data();
    void inSql();
};

// Each expected text is one character longer than its model, because the first position belongs to
// the sign: 42 under "0000" gives a blank and "0042". A number that does not fit turns the whole
// width into "#", the sign position included.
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
    QTest::newRow("0000: negative too long") << -12345.0 << QStringLiteral("0000") << QStringLiteral("#####");
    QTest::newRow("0000: rounds half away from zero") << 41.5 << QStringLiteral("0000") << QStringLiteral(" 0042");
    // Rounding comes before the check of the width: 9999.5 becomes 10000, five digits for a model
    // of four, so the answer is "#####" and not " 9999".
    QTest::newRow("0000: rounding that overflows") << 9999.5 << QStringLiteral("0000") << QStringLiteral("#####");
    QTest::newRow("09: company one") << 1.0 << QStringLiteral("09") << QStringLiteral(" 01");
    QTest::newRow("09: code of three digits") << 100.0 << QStringLiteral("09") << QStringLiteral("###");
    QTest::newRow("9999: blanks instead of zeros") << 42.0 << QStringLiteral("9999") << QStringLiteral("   42");
    // The sign floats: -42 is filled with blanks to five characters and the minus stands right
    // before the 4, while "0000" above keeps it in the first position because the zeros fill the
    // gap.
    QTest::newRow("9999: negative sign next to the digits") << -42.0 << QStringLiteral("9999") << QStringLiteral("  -42");
    QTest::newRow("9999: zero shows one digit") << 0.0 << QStringLiteral("9999") << QStringLiteral("    0");
    // The first 0 of the model decides where padding turns from blanks to zeros. For 5, the sign
    // position and the leading 9 stay blank, and the three positions from the 0 on print "005".
    QTest::newRow("9099: zeros from the first 0 on") << 5.0 << QStringLiteral("9099") << QStringLiteral("  005");
}

void TestOracleToChar::numberModel()
{
    QFETCH(double, number);
    QFETCH(QString, model);
    QFETCH(QString, expected);

    QString error;
    // A double as first argument selects the number overload; dateModel passes a QString and gets
    // the one for dates held as text.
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
    // The model is in capitals here and in small letters above, and the answer is the same
    // "010324", so the case of a model must not matter. A stamp without a time part is accepted
    // too.
    QTest::newRow("date without time") << QStringLiteral("2024-03-01") << QStringLiteral("DDMMYY")
                                       << QStringLiteral("010324");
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
    QTest::newRow("unknown date element") << QStringLiteral("2024-03-01 00:00:00") << QStringLiteral("ddmonyy")
                                          << QStringLiteral("ddmonyy");
}

void TestOracleToChar::unsupported()
{
    QFETCH(QString, stamp);
    QFETCH(QString, model);
    QFETCH(QString, named);

    QString error;
    // Failure is told by a null string, which QString keeps apart from an empty one; an isEmpty()
    // check would let an empty answer pass as an error.
    QVERIFY(r209::ServerRoutines::toChar(stamp, model, &error).isNull());
    QVERIFY2(error.contains(named), qPrintable(error));
}

namespace {

// One value of a statement run on a connection with the routines installed,
// or the error it fails with.
struct SqlResult
{
    QVariant value;
    QString error;
};

// Prepares `sql` with `first` as ?1 and `second` as ?2, and reads the first column of the first
// row. The error text is copied into a QString before the connection closes, since sqlite3_errmsg
// points into memory the connection owns.
SqlResult evaluate(const char *sql, const QString &first, const QString &second)
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    // Closes the connection on every return path, also when the statement does not prepare.
    // sqlite3_close refuses while a statement is still open, so the finalize below has to run
    // before this goes out of scope.
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(db, sqlite3_close);
    r209::ServerRoutines::install(db, std::make_shared<r209::EmbeddedSessionState>());
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return {{}, QString::fromUtf8(sqlite3_errmsg(db))};
    const QByteArray a = first.toUtf8();
    const QByteArray b = second.toUtf8();
    sqlite3_bind_text(statement, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    // The to_number statement has no ?2; binding it then only returns a range error, which is not
    // looked at, and the call goes on with ?1 alone.
    sqlite3_bind_text(statement, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    SqlResult result;
    // A SELECT without FROM yields one row unless the function raises an error, so a step that
    // gives no row is taken as the failure and its message is kept.
    if (sqlite3_step(statement) == SQLITE_ROW) {
        // The storage class SQLite reports picks the QVariant type, so whole numbers from
        // to_number arrive as qlonglong, fractions as double and to_char answers as text.
        switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER:
            result.value = qlonglong(sqlite3_column_int64(statement, 0));
            break;
        case SQLITE_FLOAT:
            result.value = sqlite3_column_double(statement, 0);
            break;
        default:
            result.value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
    } else {
        result.error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    return result;
}

} // namespace

// to_char and to_number as statements call them: the dates and digits the
// report passes for every lot take a short way; every answer and every error
// must be the one the general rules give.
void TestOracleToChar::inSql_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QVariant>("expected"); // invalid: an error naming `value` or `model`

    const QString toChar = QStringLiteral("to_char");
    const QString toNumber = QStringLiteral("to_number");
    const QString stamp = QStringLiteral("2026-10-01 13:26:07");
    QTest::newRow("ddmmyy") << toChar << stamp << QStringLiteral("ddmmyy") << QVariant(QStringLiteral("011026"));
    QTest::newRow("mixed case and punctuation") << toChar << stamp << QStringLiteral("Dd/mM/yYyY hh24:Mi:sS")
                                                << QVariant(QStringLiteral("01/10/2026 13:26:07"));
    QTest::newRow("day without time") << toChar << QStringLiteral("2024-02-29") << QStringLiteral("DD.MM.YY HH24")
                                      << QVariant(QStringLiteral("29.02.24 00"));
    // 2025 is no leap year, so 29 February must fail, while the row above accepts 2024-02-29. The
    // hour 24 in the next row fails in the same way, although the model prints no hour.
    QTest::newRow("no such day") << toChar << QStringLiteral("2025-02-29 00:00:00") << QStringLiteral("ddmmyy")
                                 << QVariant();
    QTest::newRow("no such hour") << toChar << QStringLiteral("2025-02-28 24:00:00") << QStringLiteral("ddmmyy")
                                  << QVariant();
    QTest::newRow("empty text") << toChar << QString() << QStringLiteral("ddmmyy") << QVariant();
    QTest::newRow("unknown element") << toChar << stamp << QStringLiteral("ddmonyy") << QVariant();
    QTest::newRow("number model on text") << toChar << QStringLiteral("42") << QStringLiteral("0000")
                                          << QVariant(QStringLiteral(" 0042"));
    QTest::newRow("plain digits") << toNumber << QStringLiteral("0123") << QString() << QVariant(qlonglong(123));
    // Fifteen and sixteen digits stand on the two sides of a length boundary; both must come back
    // as exact integers.
    QTest::newRow("fifteen digits") << toNumber << QStringLiteral("999999999999999") << QString()
                                    << QVariant(qlonglong(999999999999999));
    QTest::newRow("sixteen digits") << toNumber << QStringLiteral("1234567890123456") << QString()
                                    << QVariant(qlonglong(1234567890123456));
    QTest::newRow("blanks around") << toNumber << QStringLiteral(" 42 ") << QString() << QVariant(qlonglong(42));
    QTest::newRow("fraction") << toNumber << QStringLiteral("1.5") << QString() << QVariant(1.5);
    QTest::newRow("no number") << toNumber << QStringLiteral("12a") << QString() << QVariant();
}

void TestOracleToChar::inSql()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, model);
    QFETCH(QVariant, expected);

    // Only to_char takes a model; for to_number the model column stays empty, which the error
    // check below uses to choose the text it looks for.
    const SqlResult result = function == QStringLiteral("to_char") ? evaluate("SELECT to_char(?1, ?2)", value, model)
                                                                   : evaluate("SELECT to_number(?1)", value, QString());
    if (expected.isValid()) {
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.value, expected);
    } else {
        QVERIFY2(result.error.startsWith(QStringLiteral("ORA-")), qPrintable(result.error));
        // With an empty model or the valid "ddmmyy" the value must be at fault, so the message has
        // to name it: "12a", for instance. With another model, such as "ddmonyy", it has to name
        // the model.
        QVERIFY2(result.error.contains(model.isEmpty() || model == QStringLiteral("ddmmyy") ? value : model),
                 qPrintable(result.error));
    }
}

// The routines need no event loop or application object, so this main creates none.
QTEST_APPLESS_MAIN(TestOracleToChar)
#include "tst_oracletochar.moc"
