// The report query of the server dialect against the embedded one, on the
// same demo data: the same columns, types, rows and order, value by value.
// Whoever changes one dialect's report query sees here whether the other
// still gives the same report.

#include "DemoFixture.h"
#include "reports/r209/R209Query.h"
#include "session/TGlobal_Library.h"

#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace r209;

namespace {

// Every call builds a new session and sets its connection parameters before the query opens. Both
// backends take this same path and differ only in the location and user of the demo.
MemoryDataSet reportOn(const DemoFixture &demo, const R209Parameters &parameters)
{
    TGlobal_Library library;
    DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(ConnectionParams::Database, demo.location);
    connection.setParam(ConnectionParams::UserName, demo.user);
    connection.setParam(ConnectionParams::Password, DemoFixture::Password);
    library.SetEmpresa(parameters.codigoEmpresa);
    return R209Query::open(connection, parameters);
}

// Text for the failure message. A null is shown with its type, since sameValue() tells nulls of
// different types apart.
QString describe(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("null %1").arg(QString::fromLatin1(value.metaType().name()));
    if (value.metaType().id() != QMetaType::QString && value.metaType().id() != QMetaType::Double)
        return QStringLiteral("%1 (%2)").arg(value.toString(), QString::fromLatin1(value.metaType().name()));
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODate);
    // Seventeen significant digits tell any two different doubles apart, so a failed comparison
    // does not print the same number twice.
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

// Sums of weights may add the same values in another order on each engine;
// anything beyond the last bits of a double is a real difference.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() != b.isNull())
        return false;
    // Checked before the values, because QVariant's own comparison converts between number types
    // and would let an integer 2 pass for a double 2.0. It also makes a null text differ from a
    // null number.
    if (a.metaType() != b.metaType())
        return false;
    if (a.isNull())
        return true;
    if (a.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // The tolerance is relative: around 40 it is 4e-8, and against an exact 0 there is none,
        // so 0 and 1e-12 differ. The plain equality comes first for equal infinities, whose
        // difference is not a number.
        return x == y || std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
    }
    return a == b;
}

} // namespace

class TestR209Backends : public QObject
{
    Q_OBJECT

private slots:
    // Manifest and order stay 0 in every row here; sameRowsForOneManifestAndOrder() covers the
    // case where both are set.
    void sameRows_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("manifest");
        QTest::addColumn<double>("order");
        const QDate first = DemoFixture::FirstDay;
        // sameRows() looks for the tag "company 1, whole demo" by its text, so a change to this
        // format must be made there too, or the size check no longer runs.
        for (int company = 1; company <= 4; ++company)
            QTest::addRow("company %d, whole demo", company) << double(company) << first << DemoFixture::Today << 0.0 << 0.0;
        QTest::newRow("one day") << 1.0 << DemoFixture::Today.addDays(-3) << DemoFixture::Today.addDays(-3) << 0.0 << 0.0;
        QTest::newRow("no company") << 99.0 << first << DemoFixture::Today << 0.0 << 0.0;
    }
    void sameRows()
    {
        QFETCH(double, company);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, manifest);
        QFETCH(double, order);
        R209Parameters parameters;
        parameters.codigoEmpresa = company;
        parameters.dataInicial = from;
        parameters.dataFinal = to;
        parameters.sequencialRomaneio = manifest;
        parameters.sequencialPedido = order;
        const MemoryDataSet embedded = reportOn(DemoFixture::get(FixtureDatabase::Backend::Embedded), parameters);
        const MemoryDataSet server = reportOn(DemoFixture::get(FixtureDatabase::Backend::Server), parameters);
        // The counts must agree before the loop, which indexes both field lists by the embedded
        // size; a failed QCOMPARE leaves the test function at once.
        QCOMPARE(server.fields().size(), embedded.fields().size());
        for (qsizetype c = 0; c < embedded.fields().size(); ++c) {
            QCOMPARE(server.fields()[c].name, embedded.fields()[c].name);
            QCOMPARE(server.fields()[c].type.id(), embedded.fields()[c].type.id());
        }
        // Company 4 is not the demo user's: the server's row-level security
        // shows none of its rows, where the embedded database leaves that
        // check to the client.
        if (company == 4) {
            QCOMPARE(server.rowCount(), 0);
            // Rows on the embedded side show that the demo does have data for this company, so the
            // server's zero is not just an empty demo.
            QVERIFY(embedded.rowCount() > 0);
            return;
        }
        QCOMPARE(server.rowCount(), embedded.rowCount());
        // Two empty reports would compare equal, so this case also asks for a minimum of rows.
        if (QByteArray(QTest::currentDataTag()) == "company 1, whole demo")
            QVERIFY2(embedded.rowCount() > 50, "the demo should give company 1 a report of some size");
        // Rows are matched by position, not by key, so the same rows in another order fail as
        // well.
        for (qsizetype row = 0; row < embedded.rowCount(); ++row) {
            for (int c = 0; c < int(embedded.fields().size()); ++c) {
                const QVariant a = embedded.value(row, c);
                const QVariant b = server.value(row, c);
                if (!sameValue(a, b))
                    QFAIL(qPrintable(QStringLiteral("row %1, %2: embedded %3, server %4")
                                         .arg(row)
                                         .arg(embedded.fields()[c].name, describe(a), describe(b))));
            }
        }
    }

    // The filter values are read from a report row rather than written down, so the test does not
    // depend on particular ids in the demo data.
    void sameRowsForOneManifestAndOrder()
    {
        R209Parameters parameters;
        parameters.codigoEmpresa = 1;
        parameters.dataInicial = DemoFixture::FirstDay;
        parameters.dataFinal = DemoFixture::Today;
        const MemoryDataSet all = reportOn(DemoFixture::get(FixtureDatabase::Backend::Embedded), parameters);
        QVERIFY(all.rowCount() > 0);
        // Both values come from the same row, so the pair is known to occur together.
        parameters.sequencialRomaneio = all.value(0, QStringLiteral("SEQUENCIAL_ROMANEIO")).toDouble();
        parameters.sequencialPedido = all.value(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        const MemoryDataSet embedded = reportOn(DemoFixture::get(FixtureDatabase::Backend::Embedded), parameters);
        const MemoryDataSet server = reportOn(DemoFixture::get(FixtureDatabase::Backend::Server), parameters);
        // The row that gave the filter should pass it, and without this check two empty results
        // would count as a match.
        QVERIFY(embedded.rowCount() > 0);
        QCOMPARE(server.rowCount(), embedded.rowCount());
        for (qsizetype row = 0; row < embedded.rowCount(); ++row) {
            for (int c = 0; c < int(embedded.fields().size()); ++c)
                QVERIFY2(sameValue(embedded.value(row, c), server.value(row, c)), qPrintable(embedded.fields()[c].name));
        }
    }
};

// The guiless main starts a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestR209Backends)
#include "tst_r209backends.moc"
