// The built r209 tool run as a process: `r209 rows` (its CSV, its option
// checks) and `r209 db demo` (the database it makes, read back through rows),
// on a folder and on the server alike.

#include "ReportFixture.h"
#include "ToolDemo.h"
#include "ToolProcess.h"

#include "erpdb/DemoDatabase.h"
#include "erpdb/EmbeddedDatabase.h"
#include "session/LibrarySettings.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Holds the arguments that every plain run shares; callers append the company and the period. The
// value after --db may also be a server location, since db.location() is passed here on both
// backends.
QStringList rowsArguments(const QString &folder, const QString &user, const QString &password)
{
    return {QStringLiteral("rows"), QStringLiteral("--db"), folder, QStringLiteral("--user"), user,
            QStringLiteral("--password"), password};
}

// RFC 4180 records (CR LF between records, quoted fields may hold anything).
QList<QStringList> parseCsv(const QString &text)
{
    // A record is stored when its CR LF is read, so text after the last CR LF is not returned.
    // Output that ends properly gives the header plus one record per row.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // This test has to come before the one for a closing quote. In "a""b" the second quote
            // is followed by another, so one quote is kept, the index skips its twin and the field
            // goes on; it becomes a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field.append(c);
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field.append(c);
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field.append(c);
        }
    }
    return records;
}

// Checks the last two digits of a CNPJ or CPF by the modulo 11 rule. The second check digit is
// computed over the first as well, so the summed part grows by one digit on the second pass. The
// text must hold digits only and at least two of them; any length other than 14 is weighed as a
// CPF.
bool validRegistry(const QString &digits)
{
    const int body = int(digits.size()) - 2;
    for (int position = body; position < digits.size(); ++position) {
        int sum = 0;
        for (int i = 0; i < position; ++i) {
            // From the right: 2, 3, ... 9 and again from 2 (CNPJ); 2, 3, ... 11 (CPF).
            const int weight = digits.size() == 14 ? (position - 1 - i) % 8 + 2 : position + 1 - i;
            sum += digits[i].digitValue() * weight;
        }
        // A remainder of 0 or 1 stands for the digit 0, since 11 minus it would have two digits. A
        // remainder of 9, for example, asks for the digit 2.
        const int rest = sum % 11;
        if (digits[position].digitValue() != (rest < 2 ? 0 : 11 - rest))
            return false;
    }
    return true;
}

} // namespace

// Unlike the tests that call the query directly, these start the tool as a process and judge what
// a user of the command line gets: the exit code, the bytes on standard output and the text on
// standard error. The global data rows repeat each case on both backends.
class TestR209Rows : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void csv();
    void badOptions_data();
    void badOptions();
    void demoDatabase();
};

void TestR209Rows::csv()
{
    ReportFixture db;
    // Puts quotes and a comma into the customer's name, so the field has to be quoted and its
    // inner quotes doubled.
    db.exec(QStringLiteral("UPDATE zovek_fin.cliente SET razao_social = 'Casa de Carnes \"Boi, Bom\" Ltda'"));
    ReportFixture::Lot lot;
    lot.quantity = 2.5;
    lot.weight = 12.125;
    // Without a tare there is no gross weight. In the CSV a null is an empty field, seen as the
    // two commas after 12.125 in the first row.
    lot.tare = QVariant();
    db.addLot(lot);
    db.addItem(1001, 100, 2);
    ReportFixture::Lot other;
    other.item = 1001;
    other.product = 2;
    other.quantity = 3.0;
    other.weight = 0.125;
    other.tare = 0.5;
    // The comma in this code forces quotes around a field that needs none in the other row. The
    // gross weight of this lot is 0.5 + 0.125 = 0.625, and its quantity 3.0 is written as "3".
    other.productionTableCode = QStringLiteral("L02,03");
    db.addLot(other);

    const ToolRun run = runTool(rowsArguments(db.location(), ReportFixture::User, ReportFixture::Password)
                            + QStringList{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                                          QStringLiteral("05/03/2024"), QStringLiteral("--to"),
                                          QStringLiteral("05/03/2024")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The bare CR between name and address is kept inside the quotes; it does not end the record,
    // because a record ends with CR LF.
    const QString customer = QStringLiteral("\"10 - Casa de Carnes \"\"Boi, Bom\"\" Ltda\rCEP: 01310-100, Avenida Paulista, "
                                            "1000 - São PauloSP\"");
    // Both expected rows start with the same order, invoice, customer and plate, up to the SIF.
    // The customer is put in through %1, already in its quoted form.
    const QString order = QStringLiteral("100,50,9001,2024-03-05 08:00:00,2024-03-05 18:30:00,2024-03-08 00:00:00,"
                                         "12.345.678/0001-95,110.042.490.114,%1,ABC1D23,1234,")
                              .arg(customer);
    const QString expected =
        QStringLiteral("SEQUENCIAL_PEDIDO,SEQUENCIAL_ROMANEIO,NOTA_SAIDA,DATA_EMISSAO,DATA_SAIDA,DATA_ENTREGA,"
                       "CLIENTE_CNPJ,CLIENTE_IE_RG,CLIENTE_DESCRICAO,PLACA_VEICULO,CODIGO_SIF,CODIGO_PRODUTO,"
                       "DESCRICAO_PRODUTO,DATA_ABATE,DATA_VALIDADE,DATA_PRODUCAO,RASTREABILIDADE,QUANTIDADE,"
                       "PESO_LIQUIDO,PESO_BRUTO,QUEBRA_PRODUTO\r\n")
        + order
        + QStringLiteral("101,Picanha,2024-03-01 00:00:00,2024-05-30 00:00:00,2024-03-02 00:00:00,1234010324øøøø,"
                         "2.5,12.125,,1\r\n")
        + order
        + QStringLiteral("102,Contrafilé,2024-03-01 00:00:00,2024-05-30 00:00:00,2024-03-02 00:00:00,\"L02,03\","
                         "3,0.125,0.625,1\r\n");
    // The whole output is compared, so header, line ends, number format and the final CR LF are
    // all fixed by this test.
    QCOMPARE(QString::fromUtf8(run.out), expected);
    QVERIFY(run.err.isEmpty());
}

void TestR209Rows::badOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("named"); // what the one-line message must name

    const QStringList day{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                          QStringLiteral("05/03/2024"), QStringLiteral("--to"), QStringLiteral("05/03/2024")};
    // Starts from a valid set of options and changes one thing: an option already in the list gets
    // the new value, any other is appended with it. So --from is replaced, while --manifest or
    // --password is added at the end.
    auto with = [&day](const QString &option, const QString &value) {
        QStringList list = day;
        const qsizetype at = list.indexOf(option);
        if (at >= 0)
            list[at + 1] = value;
        else
            list << option << value;
        return list;
    };
    QTest::newRow("a date that is no date") << with(QStringLiteral("--from"), QStringLiteral("31/02/2024"))
                                            << QStringLiteral("31/02/2024");
    QTest::newRow("a date in another form") << with(QStringLiteral("--to"), QStringLiteral("2024-03-05"))
                                            << QStringLiteral("2024-03-05");
    // Each date is valid by itself; the period is refused as a whole, with a message that uses the
    // name of the final date.
    QTest::newRow("from after to") << with(QStringLiteral("--from"), QStringLiteral("06/03/2024"))
                                   << QStringLiteral("Data Final");
    QTest::newRow("a company that is no number") << with(QStringLiteral("--company"), QStringLiteral("um"))
                                                 << QStringLiteral("\"um\"");
    QTest::newRow("a manifest that is no number") << with(QStringLiteral("--manifest"), QStringLiteral("5x"))
                                                  << QStringLiteral("\"5x\"");
    QTest::newRow("an order that is no number") << with(QStringLiteral("--order"), QStringLiteral("x"))
                                                << QStringLiteral("--order");
    // Cuts off the first two entries, --company and its value, and leaves the period in place.
    QTest::newRow("no company") << day.mid(2) << QStringLiteral("--company");
    QTest::newRow("an unknown option") << with(QStringLiteral("--format"), QStringLiteral("pdf"))
                                       << QStringLiteral("--format");
    // The options now hold a password of their own, which makes badOptions leave out the right
    // one.
    QTest::newRow("a wrong password") << with(QStringLiteral("--password"), QStringLiteral("outra"))
                                      << QStringLiteral("senha inválidos");
    // These options are well formed and company 7 is permitted, so the run gets as far as the
    // query and fails on the data.
    QTest::newRow("a database error: a product code that is no number")
        << with(QStringLiteral("--company"), QStringLiteral("7")) << QStringLiteral("'7A'");
    // The form lists only the companies the user may use; rows checks the same.
    QTest::newRow("a company the user may not use")
        << with(QStringLiteral("--company"), QStringLiteral("8"))
        << QStringLiteral("O usuário %1 não tem permissão para a empresa 8.").arg(ReportFixture::User);
}

void TestR209Rows::badOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, named);

    // The same database is built for every row, so the options alone decide which message appears.
    ReportFixture db;
    // Company 7 ships a lot of a product whose code is no number.
    db.addCompany(7, 7, 0);
    // Without this permission the run for company 7 would stop at the permission check and would
    // not reach the product code it is meant to fail on.
    db.allowCompany(7);
    // Company 8 has an invoiced order the user TESTE may not see.
    db.addCompany(8, 8, 0);
    // Company 8 gets a complete order with invoice and lot on the day asked for. Its rows are
    // there to be reported, so the refusal cannot be mistaken for an empty result.
    db.addManifest(80, 8, QStringLiteral("FFF6666"), QVariant());
    db.addOrder(800, 8, 80, QStringLiteral("2024-03-05 00:00:00"));
    db.addInvoice(80, 800, 8800);
    db.addItem(8000, 800, 1);
    ReportFixture::Lot lot8;
    lot8.item = 8000;
    db.addLot(lot8);
    db.addManifest(70, 7, QStringLiteral("EEE5555"), QVariant());
    db.addOrder(700, 7, 70, QStringLiteral("2024-03-05 00:00:00"));
    db.addInvoice(70, 700, 7700);
    db.addProduct(7, QStringLiteral("7A"), QStringLiteral("Cupim"));
    db.addItem(7000, 700, 7);
    ReportFixture::Lot lot;
    lot.item = 7000;
    lot.product = 7;
    db.addLot(lot);

    QStringList arguments{QStringLiteral("rows"), QStringLiteral("--db"), db.location(), QStringLiteral("--user"),
                          ReportFixture::User};
    // Adds the valid password unless the row brings its own, so the option is given once in either
    // case.
    if (!options.contains(QStringLiteral("--password")))
        arguments << QStringLiteral("--password") << ReportFixture::Password;
    const ToolRun run = runTool(arguments + options);
    QVERIFY(run.exitCode > 0);
    // A failed run must leave standard output empty: no header and no partial rows that a reader
    // could take for a report.
    QVERIFY(run.out.isEmpty());
    const QString message = QString::fromUtf8(run.err);
    // Exactly one line break, at the very end, means the message is a single line. This also
    // applies to the database error, whose text comes from further down.
    QVERIFY2(message.endsWith(QLatin1Char('\n')) && message.count(QLatin1Char('\n')) == 1, qPrintable(message));
    QVERIFY2(message.contains(named), qPrintable(message));
}

// The demo database read back through `r209 rows`: every lot entry that
// passes the filters is counted once, for every company and month.
void TestR209Rows::demoDatabase()
{
    // A fixed seed makes the data repeatable, which the comparison at the end of the test depends
    // on.
    const QStringList make{QStringLiteral("--orders"), QStringLiteral("400"), QStringLiteral("--seed"), QStringLiteral("7")};
    const ToolDemo demo(FixtureDatabase::currentBackend(), make);
    const QString folder = demo.location;
    ToolRun run = demo.made;
    QVERIFY2(run.exitCode == 0, run.err.constData());

    // Making the demo database stores its user, password and location in the settings, from where
    // the later runs take them.
    const QString user = r209::LibrarySettings::value(r209::LibrarySettings::DemoUserKey);
    const QString password = r209::LibrarySettings::value(r209::LibrarySettings::DemoPasswordKey);
    QVERIFY(!user.isEmpty());
    QVERIFY(password.size() >= 16);
    // The generated password must not be echoed on standard output.
    QVERIFY(!run.out.contains(password.toUtf8()));
    QCOMPARE(r209::LibrarySettings::value(r209::LibrarySettings::DemoDatabaseKey), demo.location);
    // In Qt's permission flags this mask covers the bits for group and others. None may be set,
    // because the settings hold the password just read.
    QCOMPARE(QFileInfo(r209::LibrarySettings::filePath()).permissions() & 0x0077, QFileDevice::Permissions());

    // A second run on the same location has to refuse and must not add orders to the data already
    // there.
    run = demo.makeAgain();
    QVERIFY(run.exitCode > 0);
    QVERIFY(run.err.contains("já contém"));

    QSqlDatabase admin = demo.admin(QStringLiteral("demo-admin"));
    {
        // The block ends this query before the connection is closed further down; a query still
        // alive would keep the connection in use.
        QSqlQuery q(admin);
        QVERIFY(q.exec(QStringLiteral("SELECT logotipo FROM zovek_fis.empresa ORDER BY codigo_empresa")));
        while (q.next()) {
            // The signature is checked first and the image is then decoded, so a logo with a right
            // start and a broken body fails too.
            QVERIFY(q.value(0).toByteArray().startsWith("BM"));
            QVERIFY(!QImage::fromData(q.value(0).toByteArray(), "BMP").isNull());
        }
        QVERIFY(q.exec(QStringLiteral("SELECT cgc FROM zovek_fin.cliente")));
        while (q.next())
            QVERIFY2(validRegistry(q.value(0).toString()), qPrintable(q.value(0).toString()));
        // Company 4 is missing from the permissions, which the loop over the companies relies on
        // when it expects a refusal.
        QVERIFY(q.exec(QStringLiteral("SELECT codigo_empresa FROM zovek.permissao_empresa ORDER BY codigo_empresa")));
        QStringList companies;
        while (q.next())
            companies.append(q.value(0).toString());
        QCOMPARE(companies.join(QLatin1Char(',')), QStringLiteral("1,2,3"));

        // Orders are billed in each of the thirteen months up to today, and
        // in no other (the value's text is ISO on both backends, "yyyy-MM-dd
        // ..." or "yyyy-MM-ddT...").
        QVERIFY(q.exec(QStringLiteral("SELECT data_faturamento FROM zovek_ven.pedido")));
        QSet<QString> months;
        while (q.next())
            months.insert(q.value(0).toString().left(7));
        const QDate first = r209::DemoDatabase::firstBillingDay(QDate::currentDate());
        QSet<QString> expectedMonths;
        // The bound is included, so this gives HistoryMonths + 1 months, from the first billing
        // month to the current one. Comparing sets catches a month without orders as well as an
        // order outside the period.
        for (int back = 0; back <= r209::DemoDatabase::HistoryMonths; ++back)
            expectedMonths.insert(first.addMonths(back).toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(months, expectedMonths);
    }

    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate firstDay = r209::DemoDatabase::firstBillingDay(today);
    struct Range
    {
        QDate from, to;
    };
    // The current month so far, the whole previous month, the first month of the history and the
    // full span. The last day of a month is found by stepping back one day from the first of the
    // next, so its length does not matter.
    const QList<Range> ranges{{thisMonth, today}, {thisMonth.addMonths(-1), thisMonth.addDays(-1)},
                              {firstDay, firstDay.addMonths(1).addDays(-1)},
                              {firstDay, today}};
    // Keeps the output of the first successful run, company 1 for the current month up to today.
    // The end of the test compares it with the same report from a second database.
    QString firstReport;
    for (int company = 1; company <= 4; ++company) {
        for (const Range &range : ranges) {
            run = runTool(rowsArguments(folder, user, password)
                          + QStringList{QStringLiteral("--company"), QString::number(company), QStringLiteral("--from"),
                                        range.from.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--to"),
                                        range.to.toString(QStringLiteral("dd/MM/yyyy"))});
            if (company == 4) {
                // The demo user may not use company 4: rows refuses it, as the form does not list it.
                QCOMPARE(run.exitCode, 1);
                QVERIFY(run.out.isEmpty());
                QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("r209: O usuário DEMO não tem permissão para a empresa 4.\n"));
                continue;
            }
            QVERIFY2(run.exitCode == 0, run.err.constData());
            if (firstReport.isEmpty())
                firstReport = QString::fromUtf8(run.out);
            const QList<QStringList> records = parseCsv(QString::fromUtf8(run.out));
            double quantity = 0;
            double weight = 0;
            // Record 0 is the header. Fields 17 and 18 are QUANTIDADE and PESO_LIQUIDO, counted
            // from 0, so a change in the column order has to be followed here.
            for (qsizetype i = 1; i < records.size(); ++i) {
                quantity += records[i][17].toDouble();
                weight += records[i][18].toDouble();
            }
            // The invoice is tested with EXISTS, so several invoices do not repeat a lot, and the
            // join to the manifest drops orders that have none. Coalesce turns the sum over no
            // rows into 0, which matches a report holding just its header.
            QSqlQuery expected(admin);
            QVERIFY(expected.prepare(QStringLiteral(
                "SELECT count(*), coalesce(sum(le.quantidade), 0), coalesce(sum(le.peso), 0) FROM zovek_pcp.lote_entrada le "
                "JOIN zovek_ven.item_pedido_lote ipl ON ipl.id_item_pedido_lote = le.id_item_pedido_lote "
                "JOIN zovek_ven.item_pedido ip ON ip.sequencial_item_pedido = ipl.sequencial_item_pedido "
                "JOIN zovek_ven.pedido pd ON pd.sequencial_pedido = ip.sequencial_pedido "
                "JOIN zovek_ven.romaneio ro ON ro.sequencial_romaneio = pd.sequencial_romaneio "
                "WHERE pd.codigo_empresa = ? AND pd.data_faturamento BETWEEN ? AND ? "
                "AND EXISTS (SELECT 1 FROM zovek_mat.nota_saida ns WHERE ns.sequencial_pedido = pd.sequencial_pedido)")));
            expected.addBindValue(company);
            expected.addBindValue(range.from.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            expected.addBindValue(range.to.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            QVERIFY(expected.exec() && expected.next());
            // Company 1 must have lots in each range, so at least its comparisons are not between
            // two zeros.
            if (company == 1)
                QVERIFY(expected.value(0).toInt() > 0);
            // A small tolerance is needed: the report's values passed through decimal text and
            // were added in another order than in the database.
            QVERIFY(qAbs(quantity - expected.value(1).toDouble()) < 1e-6);
            QVERIFY(qAbs(weight - expected.value(2).toDouble()) < 1e-6);
        }
    }
    // The handle is let go before the connection is closed by name, since Qt expects no handle or
    // query to be left when a connection is removed.
    admin = QSqlDatabase();
    r209::EmbeddedDatabase::close(QStringLiteral("demo-admin"));

    // The form opens on today's date: each company the demo user may use has
    // a report on today and on each of the six days before.
    for (int company = 1; company <= 3; ++company) {
        for (int back = 0; back < 7; ++back) {
            const QString day = today.addDays(-back).toString(QStringLiteral("dd/MM/yyyy"));
            run = runTool(rowsArguments(folder, user, password)
                          + QStringList{QStringLiteral("--company"), QString::number(company), QStringLiteral("--from"),
                                        day, QStringLiteral("--to"), day});
            QVERIFY2(run.exitCode == 0, run.err.constData());
            // More than one record means at least one row besides the header. The message names
            // company and day, so a gap in the demo data can be located.
            QVERIFY2(parseCsv(QString::fromUtf8(run.out)).size() > 1, qPrintable(QStringLiteral("%1 %2").arg(company).arg(day)));
        }
    }

    // The same seed on the same day gives the same data.
    const ToolDemo again(FixtureDatabase::currentBackend(), make);
    QVERIFY2(again.made.exitCode == 0, again.made.err.constData());
    run = runTool(rowsArguments(again.location, user, again.password)
                  + QStringList{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                                thisMonth.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--to"),
                                today.toString(QStringLiteral("dd/MM/yyyy"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Same company and period as the run kept in firstReport, so the two outputs must agree in
    // every character, the row order included.
    QCOMPARE(QString::fromUtf8(run.out), firstReport);
}

QTEST_GUILESS_MAIN(TestR209Rows)
#include "tst_r209rows.moc"
