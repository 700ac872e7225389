// The lot recall trace through the library, on the embedded database and on
// the server: its lines are R209's rows of the traced lots, found through
// their printed codes, windows and filters.

#include "TraceFixture.h"

#include "reports/lottrace/LotTraceQuery.h"
#include "base/Error.h"

#include <QtTest>

// Runs traces through TraceFixture and compares the rows that come back, as text lines, with
// R209's own rows or with lines written out here. Most cases come in pairs: a _data method fills a
// table of criteria and expectations, and its partner fetches one row of it, builds its own
// fixture and traces. The backend is taken from the global table before the fixture is built, so
// the same tables serve both databases. The criteria travel as a table column, which is why their
// type is declared to Qt's meta-type system here.
Q_DECLARE_METATYPE(r209::LotTraceCriteria)

namespace {

// The columns the cases compare, '|' between them (see ReportFixture::rows).
const QStringList Compact{QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("CODIGO_SIF"),
                          QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("RASTREABILIDADE"),
                          QStringLiteral("DENTRO_VALIDADE")};

// The digits after 1234 read as a day, 01/03/24. That day is not simply the row's DATA_ABATE:
// order 102 prints this code too, yet a slaughter window starting on 1 March 2024 leaves it out.
// The row with CODIGO_SIF 76 also prints 1234, so the leading number is not the row's own SIF
// either.
const QString Day1 = QStringLiteral("1234010324øøøø");

// R209's rows of `code` in the shared columns, as sorted lines.
QStringList r209RowsOf(const r209::MemoryDataSet &history, const QString &code)
{
    QStringList lines;
    // Relies on rows() giving one line per row in the data set's order, because the same index
    // picks the code below and its line here.
    const QStringList all = ReportFixture::rows(history, TraceFixture::sharedColumns());
    for (qsizetype row = 0; row < history.rowCount(); ++row) {
        if (history.value(row, QStringLiteral("RASTREABILIDADE")).toString() == code)
            lines.append(all[row]);
    }
    // The trace orders its lines differently from R209, so both sides are sorted before they are
    // compared. Duplicate lines stay, so a row returned too often still shows.
    lines.sort();
    return lines;
}

// "102|S 100|S" as the list of its words.
QStringList marks(const QString &words)
{
    return words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestLotTraceQuery : public QObject
{
    Q_OBJECT

private slots:
    // Fills the global data table. Qt Test repeats the cases of this class for each of its rows.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // Runs before each case and so before the case builds its TraceFixture, which needs the
    // backend to be chosen by then.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void resultColumns();
    void everyCodeAsR209_data();
    void everyCodeAsR209();
    void criteria_data();
    void criteria();
    void customerColumns();
    void expiry_data();
    void expiry();
    void refused_data();
    void refused();
};

void TestLotTraceQuery::resultColumns()
{
    TraceFixture db;
    const r209::MemoryDataSet data = db.trace(TraceFixture::codes({Day1}));
    QStringList names;
    for (const r209::MemoryDataSet::Field &field : data.fields())
        names.append(field.name);
    // Names and order must both match the library's own list. The count below is fixed separately,
    // so a column added to the list and to the result together still fails here.
    QCOMPARE(names, r209::LotTraceQuery::columnNames());
    QCOMPARE(names.size(), 28);
    // One date, one number and one text column are checked for their type, since the other cases
    // compare text and would not show a changed type by themselves.
    QCOMPARE(data.fields().at(data.indexOf(QStringLiteral("DATA_ABATE"))).type.id(), int(QMetaType::QDateTime));
    QCOMPARE(data.fields().at(data.indexOf(QStringLiteral("QUANTIDADE"))).type.id(), int(QMetaType::Double));
    QCOMPARE(data.fields().at(data.indexOf(QStringLiteral("RASTREABILIDADE"))).type.id(), int(QMetaType::QString));
}

void TestLotTraceQuery::everyCodeAsR209_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<int>("codes"); // how many traceable codes R209 prints for the company

    // The codes of company 1 also appear in criteria_data: 1234010324øøøø, 1234150124øøøø,
    // 1234181223øøøø and L050324-01. Company 2's pair differs only in the leading zero,
    // 0337010324øøøø against 337010324øøøø, and must count as two.
    QTest::newRow("SIF 1234: dated, partner SIF, stored, quartered") << 1 << 4;
    QTest::newRow("SIF 337: leading zero, quartered") << 2 << 2;
    QTest::newRow("SIF 12045: quartered only") << 3 << 1;
}

// Each code R209 prints over the whole history gives R209's rows of that
// code; "-" and codes without their SIF cannot be traced.
void TestLotTraceQuery::everyCodeAsR209()
{
    QFETCH(int, company);
    QFETCH(int, codes);
    TraceFixture db;
    const r209::MemoryDataSet history = db.wholeHistory(company);
    QStringList traceable;
    for (qsizetype row = 0; row < history.rowCount(); ++row) {
        const QString code = history.value(row, QStringLiteral("RASTREABILIDADE")).toString();
        // A leading '#' marks a code whose SIF did not fit its digits. Such codes and "-" are
        // refused by the trace, as refused_data shows. The contains() test keeps each code once,
        // however many rows carry it.
        if (code != QStringLiteral("-") && !code.startsWith(QLatin1Char('#')) && !traceable.contains(code))
            traceable.append(code);
    }
    // Without this count a history with no traceable code would skip the loop below and pass.
    QCOMPARE(traceable.size(), codes);
    for (const QString &code : std::as_const(traceable)) {
        const r209::MemoryDataSet data = db.trace(TraceFixture::codes({code}, company));
        QStringList lines = ReportFixture::rows(data, TraceFixture::sharedColumns());
        lines.sort();
        // Checked first so that a trace that finds nothing fails with the code in its message.
        QVERIFY2(!lines.isEmpty(), qPrintable(code));
        QCOMPARE(lines, r209RowsOf(history, code));
    }
}

void TestLotTraceQuery::criteria_data()
{
    QTest::addColumn<r209::LotTraceCriteria>("criteria");
    QTest::addColumn<QStringList>("expected"); // Compact lines, in order

    const QString stored = QStringLiteral("L050324-01");
    // The cases below pick these lines by index, so their order matters. Customer 10 comes before
    // 11, and within customer 10 order 102, billed in February, comes before order 100, billed on
    // 5 March. The marks fit a reference day of 20 April 2024: order 102 expired on the 19th (N),
    // while order 101 expires that very day (S).
    const QStringList day1{QStringLiteral("102|10|1234|101|%1|N").arg(Day1), QStringLiteral("100|10|1234|101|%1|S").arg(Day1),
                           QStringLiteral("100|10|76|101|%1|S").arg(Day1), QStringLiteral("101|11|1234|102|%1|S").arg(Day1)};
    QTest::newRow("a day's code: customers, then billing day, then R209's order")
        << TraceFixture::codes({Day1}) << day1;

    // The criteria are built anew before each filter, so that no setting of the previous case
    // stays in them.
    r209::LotTraceCriteria criteria = TraceFixture::codes({Day1});
    criteria.sif = 76;
    QTest::newRow("SIF") << criteria << QStringList{day1[2]};
    criteria = TraceFixture::codes({Day1});
    criteria.product = QStringLiteral("102");
    QTest::newRow("product") << criteria << QStringList{day1[3]};
    criteria = TraceFixture::codes({Day1});
    criteria.billingFrom = QDate(2024, 3, 1);
    criteria.billingTo = QDate(2024, 3, 31);
    QTest::newRow("billing window") << criteria << QStringList{day1[1], day1[2]};
    criteria = TraceFixture::codes({Day1});
    // Order 100 is billed on 5 March itself, so this case also shows that the last day belongs to
    // the window.
    criteria.billingTo = QDate(2024, 3, 5);
    QTest::newRow("billing window open at its start") << criteria << QStringList{day1[0], day1[1], day1[2]};
    criteria = TraceFixture::codes({Day1});
    criteria.slaughterFrom = QDate(2024, 3, 1);
    QTest::newRow("code and slaughter window") << criteria << QStringList{day1[1], day1[2], day1[3]};

    // With no code given, a window is enough to trace by. The stored lot L050324-01 was
    // slaughtered on the same day and therefore joins the lines of Day1.
    criteria = TraceFixture::codes({});
    criteria.slaughterFrom = QDate(2024, 3, 1);
    criteria.slaughterTo = QDate(2024, 3, 1);
    QTest::newRow("slaughter window alone")
        << criteria
        << QStringList{day1[1], QStringLiteral("100|10|1234|101|%1|S").arg(stored), day1[2], day1[3]};
    criteria = TraceFixture::codes({});
    // The first line was produced on 16 January, so the start day counts as inside the window.
    criteria.productionFrom = QDate(2024, 1, 16);
    criteria.productionTo = QDate(2024, 1, 31);
    QTest::newRow("production window alone")
        << criteria << QStringList{QStringLiteral("102|10|1234|101|1234150124øøøø|N"), day1[0]};
    criteria = TraceFixture::codes({});
    // The same 16 January is now the end day and still counts. Order 103 is not expected although
    // its code reads 18/12/23, so the day in the code does not decide this window.
    criteria.productionTo = QDate(2024, 1, 16);
    QTest::newRow("production window open at its start") << criteria
                                                         << QStringList{QStringLiteral("102|10|1234|101|1234150124øøøø|N")};

    QTest::newRow("several codes at once")
        << TraceFixture::codes({QStringLiteral("1234150124øøøø"), stored})
        << QStringList{QStringLiteral("102|10|1234|101|1234150124øøøø|N"), QStringLiteral("100|10|1234|101|%1|S").arg(stored)};
    QTest::newRow("stored text") << TraceFixture::codes({stored}) << QStringList{QStringLiteral("100|10|1234|101|%1|S").arg(stored)};
    QTest::newRow("quartered lot") << TraceFixture::codes({QStringLiteral("1234181223øøøø")})
                                   << QStringList{QStringLiteral("103|12|1234|901|1234181223øøøø|S")};
    // The padded and the unpadded form are different codes: each finds its own row and not the
    // other's.
    QTest::newRow("dated code with a leading zero") << TraceFixture::codes({QStringLiteral("0337010324øøøø")}, 2)
                                                    << QStringList{QStringLiteral("200|11|337|101|0337010324øøøø|S")};
    QTest::newRow("quartered code, SIF without padding") << TraceFixture::codes({QStringLiteral("337010324øøøø")}, 2)
                                                         << QStringList{QStringLiteral("200|11|337|101|337010324øøøø|S")};
    QTest::newRow("five-digit SIF") << TraceFixture::codes({QStringLiteral("12045020324øøøø")}, 3)
                                    << QStringList{QStringLiteral("300|10|12045|101|12045020324øøøø|S")};

    // A well-formed request that matches nothing gives an empty result. It is not an error, unlike
    // the requests in refused_data.
    QTest::newRow("nothing found: unknown code") << TraceFixture::codes({QStringLiteral("ZZZ-1")}) << QStringList();
    QTest::newRow("nothing found: another company's code") << TraceFixture::codes({Day1}, 2) << QStringList();
    QTest::newRow("nothing found: a day without lots") << TraceFixture::codes({QStringLiteral("1234020324øøøø")})
                                                       << QStringList();
    criteria = TraceFixture::codes({Day1});
    criteria.sif = 4267;
    QTest::newRow("nothing found: SIF") << criteria << QStringList();
}

void TestLotTraceQuery::criteria()
{
    QFETCH(r209::LotTraceCriteria, criteria);
    QFETCH(QStringList, expected);
    TraceFixture db;
    const r209::MemoryDataSet data = db.trace(criteria);
    // Holds for the empty results too: the data set must be open even when it has no rows.
    QVERIFY(data.isActive());
    // Not sorted here, because the order of the lines is part of what is expected.
    QCOMPARE(ReportFixture::rows(data, Compact), expected);
}

void TestLotTraceQuery::customerColumns()
{
    TraceFixture db;
    const r209::MemoryDataSet data = db.trace(TraceFixture::codes({QStringLiteral("0337010324øøøø")}, 2));
    // All 28 columns of one row. CODIGO_SIF is the plain number 337 while the code prints it as
    // 0337, and the expiry of 30 May lies 90 days after the slaughter on 1 March.
    QCOMPARE(ReportFixture::rows(data, r209::LotTraceQuery::columnNames()),
             QStringList{QStringLiteral("11|Mercado Central S.A.|11.222.333/0001-81|~|30110-000|Rua da Bahia|12|Belo Horizonte|MG|"
                                        "2024-03-06 00:00:00|200|51|9005|2024-03-05 08:00:00|2024-03-05 18:30:00|"
                                        "2024-03-08 00:00:00|DEF4G56|337|101|Picanha|2024-03-01 00:00:00|2024-05-30 00:00:00|"
                                        "2024-03-02 00:00:00|0337010324øøøø|2|40|41.5|S")});
}

void TestLotTraceQuery::expiry_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("unexpiredOnly");
    QTest::addColumn<QStringList>("expected"); // order|expiry mark

    // Expiry days: order 102 on 19 April, 101 on 20 April, 100 on 30 May.
    QTest::newRow("the day before the first expiry") << QDate(2024, 4, 18) << false
                                                     << marks(QStringLiteral("102|S 100|S 100|S 101|S"));
    // The expiry day itself is still valid: order 101 expires on 20 April and keeps its S, and
    // turns to N on the 21st.
    QTest::newRow("expiring today is still good") << QDate(2024, 4, 20) << false
                                                  << marks(QStringLiteral("102|N 100|S 100|S 101|S"));
    QTest::newRow("the day after") << QDate(2024, 4, 21) << false << marks(QStringLiteral("102|N 100|S 100|S 101|N"));
    QTest::newRow("only unexpired, today") << QDate(2024, 4, 20) << true << marks(QStringLiteral("100|S 100|S 101|S"));
    QTest::newRow("only unexpired, the day after") << QDate(2024, 4, 21) << true << marks(QStringLiteral("100|S 100|S"));
    // 1 June is past the last expiry of 30 May, so the filter leaves no line and the result is
    // empty.
    QTest::newRow("only unexpired, all expired") << QDate(2024, 6, 1) << true << QStringList();
}

void TestLotTraceQuery::expiry()
{
    QFETCH(QDate, today);
    QFETCH(bool, unexpiredOnly);
    QFETCH(QStringList, expected);
    TraceFixture db;
    r209::LotTraceCriteria criteria = TraceFixture::codes({Day1});
    // The reference day comes from the criteria, so these marks do not depend on the day the test
    // runs.
    criteria.today = today;
    criteria.unexpiredOnly = unexpiredOnly;
    QCOMPARE(ReportFixture::rows(db.trace(criteria), {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("DENTRO_VALIDADE")}),
             expected);
}

void TestLotTraceQuery::refused_data()
{
    QTest::addColumn<r209::LotTraceCriteria>("criteria");
    QTest::addColumn<QString>("named"); // what the message must say

    QTest::newRow("untraced lot") << TraceFixture::codes({QStringLiteral("-")}) << QStringLiteral("sem rastreabilidade");
    QTest::newRow("SIF did not fit") << TraceFixture::codes({QStringLiteral("#####020324øøøø")}, 3) << QStringLiteral("SIF");
    // One bad code refuses the whole request; it is not dropped in favour of the good one.
    QTest::newRow("one bad code among good ones") << TraceFixture::codes({Day1, QStringLiteral("-")})
                                                  << QStringLiteral("sem rastreabilidade");
    QTest::newRow("no code and no window") << TraceFixture::codes({}) << QStringLiteral("Informe");
    r209::LotTraceCriteria criteria = TraceFixture::codes({Day1}, 5);
    QTest::newRow("a company the user may not use") << criteria << QStringLiteral("permissão");
    criteria = TraceFixture::codes({Day1});
    criteria.slaughterFrom = QDate(2024, 3, 2);
    criteria.slaughterTo = QDate(2024, 3, 1);
    QTest::newRow("a window ending before it starts") << criteria << QStringLiteral("abate");
    criteria = TraceFixture::codes({Day1});
    // The product is passed as text but must hold a number. A description is refused, not searched
    // for.
    criteria.product = QStringLiteral("picanha");
    QTest::newRow("a product code that is no number") << criteria << QStringLiteral("produto");
}

void TestLotTraceQuery::refused()
{
    QFETCH(r209::LotTraceCriteria, criteria);
    QFETCH(QString, named);
    TraceFixture db;
    try {
        db.trace(criteria);
        // Reached only when trace() did not throw. It records the failure and leaves the method.
        QFAIL("the trace ran");
    } catch (const r209::Error &error) {
        QVERIFY2(error.message().contains(named), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TestLotTraceQuery)
#include "tst_lottracequery.moc"
