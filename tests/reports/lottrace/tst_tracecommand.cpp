// `r209 trace` run as a process on both backends: its CSV (the text forms
// of r209 rows), its workbook and its PDF read back, and its one-line errors.

#include "TraceFixture.h"

#include "PdfText.h"
#include "XlsxReader.h"
#include "ToolProcess.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The arguments shared by the runs; each case appends its own options. The location is that of the
// given fixture, so the process reads the data this fixture set up, and the fixture has to stay
// alive until the run is over.
QStringList traceArguments(const TraceFixture &db, const QString &company)
{
    return {QStringLiteral("trace"), QStringLiteral("--db"), db.location(), QStringLiteral("--user"), ReportFixture::User,
            QStringLiteral("--password"), ReportFixture::Password, QStringLiteral("--company"), company};
}

// The header line as the tool writes it, with the 28 column names in the library's order and a
// CRLF end. The CSV case compares the complete output, so a renamed or moved column shows up here.
const QString Header = QStringLiteral(
    "CODIGO_CLIENTE,RAZAO_SOCIAL,CLIENTE_CNPJ,CLIENTE_IE_RG,CLIENTE_CEP,CLIENTE_ENDERECO,CLIENTE_NUMERO,CLIENTE_CIDADE,"
    "CLIENTE_UF,DATA_FATURAMENTO,SEQUENCIAL_PEDIDO,SEQUENCIAL_ROMANEIO,NOTA_SAIDA,DATA_EMISSAO,DATA_SAIDA,DATA_ENTREGA,"
    "PLACA_VEICULO,CODIGO_SIF,CODIGO_PRODUTO,DESCRICAO_PRODUTO,DATA_ABATE,DATA_VALIDADE,DATA_PRODUCAO,RASTREABILIDADE,"
    "QUANTIDADE,PESO_LIQUIDO,PESO_BRUTO,DENTRO_VALIDADE\r\n");

} // namespace

// Each case builds a TraceFixture, starts the tool on its database through runTool and judges only
// what a user would see: exit code, standard output, standard error and the file written. Rows and
// filters are covered in detail by the library's test; these cases look at options, output forms
// and messages.
class TestTraceCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // Chooses the backend before the case builds its fixture, whose location is then handed to the
    // tool.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void csv();
    void workbook();
    void pdf();
    void errors_data();
    void errors();
};

void TestTraceCommand::csv()
{
    TraceFixture db;
    // The lots are given with L050324-01 first, but the output starts with the other one: the
    // lines follow the billing day, 1 February before 5 March. The --to date has no matching
    // start, so the billing window is open at its beginning.
    const ToolRun run = runTool(traceArguments(db, QStringLiteral("1"))
                                + QStringList{QStringLiteral("--lot"), QStringLiteral("L050324-01"), QStringLiteral("--lot"),
                                              QStringLiteral("1234150124øøøø"), QStringLiteral("--to"),
                                              QStringLiteral("31/12/2024")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString customer = QStringLiteral("10,Açougue Boi Gordo Ltda,12.345.678/0001-95,110.042.490.114,01310-100,"
                                            "Avenida Paulista,1000,São Paulo,SP,");
    // The tool is given no reference day, so the mark of the last line depends on the day of the
    // run: S up to its expiry on 30 May 2024, N afterwards. The arg() call binds to the last
    // literal alone and fills its %1.
    QCOMPARE(run.outText(),
             Header + customer
                 + QStringLiteral("2024-02-01 00:00:00,102,50,9003,2024-03-05 08:00:00,2024-03-05 18:30:00,2024-03-08 00:00:00,"
                                  "ABC1D23,1234,101,Picanha,2024-01-15 00:00:00,2024-04-15 00:00:00,2024-01-16 00:00:00,"
                                  "1234150124øøøø,2,40,41.5,N\r\n")
                 + customer
                 + QStringLiteral("2024-03-05 00:00:00,100,50,9001,2024-03-05 08:00:00,2024-03-05 18:30:00,2024-03-08 00:00:00,"
                                  "ABC1D23,1234,101,Picanha,2024-03-01 00:00:00,2024-05-30 00:00:00,2024-03-02 00:00:00,"
                                  "L050324-01,2,40,41.5,%1\r\n")
                       .arg(QDate::currentDate() <= QDate(2024, 5, 30) ? QStringLiteral("S") : QStringLiteral("N")));
    QVERIFY(run.err.isEmpty());
}

void TestTraceCommand::workbook()
{
    TraceFixture db;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rastreio.xlsx"));
    // No --lot is given; the slaughter window alone selects. Both of its ends are 1 March, which
    // makes it a window of one day, and one row of company 2 falls into it.
    const ToolRun run = runTool(traceArguments(db, QStringLiteral("2"))
                                + QStringList{QStringLiteral("--slaughter-from"), QStringLiteral("01/03/2024"),
                                              QStringLiteral("--slaughter-to"), QStringLiteral("01/03/2024"),
                                              QStringLiteral("--out"), file});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.outText().startsWith(QStringLiteral("1 linhas gravadas em ")), qPrintable(run.outText()));
    QString error;
    // An empty object means that the workbook could not be read; the error text then goes into the
    // failure message.
    const QJsonObject workbook = readXlsx(file, &error);
    QVERIFY2(!workbook.isEmpty(), qPrintable(error));
    const QJsonArray sheets = workbook[QStringLiteral("sheets")].toArray();
    const QJsonArray rows = sheets.at(0)[QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), 2); // the captions and the one line
    // The row is turned into compact JSON so that a cell can be searched for together with its
    // quotes. That matches only a whole text cell, with the code's leading zero kept.
    const QString line = QString::fromUtf8(QJsonDocument(rows.at(1).toArray()).toJson(QJsonDocument::Compact));
    QVERIFY2(line.contains(QStringLiteral("\"0337010324øøøø\"")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("\"Mercado Central S.A.\"")), qPrintable(line));
}

void TestTraceCommand::pdf()
{
    TraceFixture db;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rastreio.pdf"));
    const ToolRun run = runTool(traceArguments(db, QStringLiteral("1"))
                                + QStringList{QStringLiteral("--lot"), QStringLiteral("L050324-01"), QStringLiteral("--lot"),
                                              QStringLiteral("1234150124øøøø"), QStringLiteral("--out"), file});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // With --out the standard output carries just this message, here a count of pages where the
    // workbook run counts lines.
    QCOMPARE(run.outText(), QStringLiteral("1 páginas gravadas em %1\n").arg(file));
    // The laid-out report: the customer's group with its two lines and their codes.
    const QString text = PdfText::extract(file);
    // Only pieces of text are looked for, so the layout may change freely. A miss prints the
    // complete extracted text.
    for (const QString &expected : {QStringLiteral("Açougue Boi Gordo Ltda"), QStringLiteral("L050324-01"),
                                    QStringLiteral("1234150124øøøø"), QStringLiteral("Avenida Paulista")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" não está em:\n") + text));
}

void TestTraceCommand::errors_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("named"); // what the one line must say

    QTest::newRow("untraced lot") << QStringLiteral("1") << QStringList{QStringLiteral("--lot"), QStringLiteral("-")}
                                  << QStringLiteral("sem rastreabilidade");
    QTest::newRow("SIF did not fit") << QStringLiteral("3")
                                     << QStringList{QStringLiteral("--lot"), QStringLiteral("#####020324øøøø")}
                                     << QStringLiteral("SIF");
    // A SIF only narrows a trace. Without a lot or a window the request is refused.
    QTest::newRow("nothing to trace") << QStringLiteral("1") << QStringList{QStringLiteral("--sif"), QStringLiteral("1234")}
                                      << QStringLiteral("Informe ao menos");
    QTest::newRow("a company the user may not use") << QStringLiteral("5")
                                                    << QStringList{QStringLiteral("--lot"), QStringLiteral("X")}
                                                    << QStringLiteral("não tem permissão para a empresa 5");
    // 31 February has the right form but is no real day. The message must repeat the text as
    // typed.
    QTest::newRow("a bad date") << QStringLiteral("1")
                                << QStringList{QStringLiteral("--lot"), QStringLiteral("X"), QStringLiteral("--from"),
                                               QStringLiteral("31/02/2024")}
                                << QStringLiteral("31/02/2024");
    // The format follows from the file's extension, and .txt is neither of the two that are
    // accepted.
    QTest::newRow("an output neither PDF nor workbook") << QStringLiteral("1")
                                                   << QStringList{QStringLiteral("--lot"), QStringLiteral("X"),
                                                                  QStringLiteral("--out"), QStringLiteral("rastreio.txt")}
                                                   << QStringLiteral(".pdf ou .xlsx");
}

void TestTraceCommand::errors()
{
    QFETCH(QString, company);
    QFETCH(QStringList, options);
    QFETCH(QString, named);
    TraceFixture db;
    const ToolRun run = runTool(traceArguments(db, company) + options);
    QVERIFY(run.exitCode > 0);
    // Nothing may reach standard output on an error, so a caller that reads the CSV never takes a
    // message for data.
    QVERIFY(run.out.isEmpty());
    const QString line = run.errText();
    QVERIFY2(line.contains(named), qPrintable(line));
    // One newline in all, and that at the very end, means exactly one complete line.
    QCOMPARE(line.count(QLatin1Char('\n')), 1);
    QVERIFY(line.endsWith(QLatin1Char('\n')));
}

// The PDF and the workbook are written in the tool's own process, so this test needs no GUI
// application.
QTEST_GUILESS_MAIN(TestTraceCommand)
#include "tst_tracecommand.moc"
