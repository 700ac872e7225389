#include "XlsxReader.h"
#include "tests/reportengine/TableRows.h"

#include "exports/CsvWriter.h"
#include "exports/TableTotals.h"
#include "exports/XlsxWriter.h"
#include "reportengine/definition/DocumentInfo.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;
using namespace r209::exports;

namespace {

// Two orders; the first with two products (one of two lots), the second
// with one; an empty weight, text that CSV must quote.
TableRows shipping()
{
    const QDateTime day(QDate(2026, 12, 1), QTime());
    TableRows rows({QStringLiteral("PEDIDO"), QStringLiteral("PRODUTO"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                    QStringLiteral("VOLUMES"), QStringLiteral("PESO")});
    rows.append({70001.0, 1001.0, day, QStringLiteral("SÃO JOÃO, \"FILIAL\"\rCEP 01000"), 2.0, 20.5});
    rows.append({70001.0, 1001.0, day.addDays(1), QStringLiteral("SÃO JOÃO"), 3.0, QVariant()});
    rows.append({70001.0, 1002.0, QVariant(QMetaType(QMetaType::QDateTime)), QStringLiteral("SÃO JOÃO"), 1.0, 1234.125});
    rows.append({70002.0, 1001.0, day, QStringLiteral("2179141126øøøø"), 4.0, 0.25});
    return rows;
}

TableLayout shippingLayout()
{
    TableLayout table;
    table.sheetName = QStringLiteral("Linhas");
    table.totalsSheetName = QStringLiteral("Totais");
    table.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("Pedido"), QStringLiteral("0")},
                     {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), QStringLiteral("0")},
                     {QStringLiteral("DATA"), QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy")},
                     {QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), QString()},
                     {QStringLiteral("VOLUMES"), QStringLiteral("Volumes"), QStringLiteral("#,##0;-#,##0")},
                     {QStringLiteral("PESO"), QStringLiteral("Peso Líquido"), QStringLiteral("#,##0.000;-#,##0.000")}};
    table.totalLevels = {{QStringLiteral("PEDIDO"), QStringLiteral("Total Pedido")},
                         {QStringLiteral("PRODUTO"), QStringLiteral("Total Produto")}};
    table.summedFields = {QStringLiteral("VOLUMES"), QStringLiteral("PESO")};
    table.grandTotalCaption = QStringLiteral("Total Geral");
    return table;
}

double excelDay(const QDate &day)
{
    return double(QDate(1899, 12, 30).daysTo(day));
}

QJsonArray cell(const QJsonArray &row, const QString &column)
{
    for (const QJsonValue &value : row) {
        if (value.toArray().at(0).toString() == column)
            return value.toArray();
    }
    return {};
}

} // namespace

// CSV and Excel files of a report's rows, read back: the CSV byte for byte,
// the workbook with Python's zipfile and its XML.
class TableExportsTest : public QObject
{
    Q_OBJECT

private slots:
    void csvText();
    void csvCancelledAndFailing();
    void totalsFollowTheGroups();
    void workbookReadBack();
    void workbookCancelled();
};

void TableExportsTest::csvText()
{
    const TableRows rows = shipping();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const ExportResult result = CsvWriter::write(out, rows, shippingLayout().fields());
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QString expected = QStringLiteral(
        "PEDIDO,PRODUTO,DATA,CLIENTE,VOLUMES,PESO\r\n"
        "70001,1001,2026-12-01 00:00:00,\"SÃO JOÃO, \"\"FILIAL\"\"\rCEP 01000\",2,20.5\r\n"
        "70001,1001,2026-12-02 00:00:00,SÃO JOÃO,3,\r\n"
        "70001,1002,,SÃO JOÃO,1,1234.125\r\n"
        "70002,1001,2026-12-01 00:00:00,2179141126øøøø,4,0.25\r\n");
    QCOMPARE(QString::fromUtf8(out.data()), expected);
}

void TableExportsTest::csvCancelledAndFailing()
{
    TableRows many({QStringLiteral("A")});
    for (int i = 0; i < 5000; ++i)
        many.append({double(i)});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    int calls = 0;
    const ExportResult cancelled = CsvWriter::write(out, many, {QStringLiteral("A")}, [&calls](qsizetype, qsizetype) {
        ++calls;
        return false;
    });
    QCOMPARE(cancelled.outcome, ExportResult::Outcome::Cancelled);
    QCOMPARE(calls, 1);

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    const ExportResult failed = CsvWriter::write(readOnly, many, {QStringLiteral("A")});
    QCOMPARE(failed.outcome, ExportResult::Outcome::Failed);
    QVERIFY(!failed.error.isEmpty());

    const ExportResult unknown = CsvWriter::write(out, many, {QStringLiteral("B")});
    QCOMPARE(unknown.outcome, ExportResult::Outcome::Failed);
    QVERIFY(unknown.error.contains(QStringLiteral("B")));
}

void TableExportsTest::totalsFollowTheGroups()
{
    const TableRows rows = shipping();
    const TableLayout layout = shippingLayout();
    TableTotals totals(rows, layout);
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        totals.add(row);
    totals.finish();
    QStringList seen;
    for (const TotalRow &total : totals.rows()) {
        QStringList keys;
        for (const QVariant &key : total.keys)
            keys << key.toString();
        seen << QStringLiteral("%1 [%2] %3 %4").arg(total.caption, keys.join(QLatin1Char(' '))).arg(total.sums[0]).arg(total.sums[1], 0, 'g', 12);
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("Total Produto [70001 1001] 5 20.5"),
                                QStringLiteral("Total Produto [70001 1002] 1 1234.125"),
                                QStringLiteral("Total Pedido [70001 ] 6 1254.625"),
                                QStringLiteral("Total Produto [70002 1001] 4 0.25"),
                                QStringLiteral("Total Pedido [70002 ] 4 0.25"),
                                QStringLiteral("Total Geral [ ] 10 1254.875")}));
}

void TableExportsTest::workbookReadBack()
{
    const TableRows rows = shipping();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("linhas.xlsx"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        engine::DocumentInfo info;
        info.title = QStringLiteral("Expedição");
        info.author = QStringLiteral("JOÃO");
        const ExportResult result = XlsxWriter::write(out, rows, shippingLayout(), info);
        QVERIFY2(result.ok(), qPrintable(result.error));
    }
    QString error;
    const QJsonObject book = readXlsx(file, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QCOMPARE(book[QStringLiteral("properties")][QStringLiteral("title")].toString(), QStringLiteral("Expedição"));
    QCOMPARE(book[QStringLiteral("properties")][QStringLiteral("creator")].toString(), QStringLiteral("JOÃO"));

    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject data = sheets[0].toObject();
    QCOMPARE(data[QStringLiteral("name")].toString(), QStringLiteral("Linhas"));
    QVERIFY(data[QStringLiteral("frozen")].toBool());
    const QJsonArray lines = data[QStringLiteral("rows")].toArray();
    QCOMPARE(lines.size(), 1 + 4);

    // Captions in bold text over the columns.
    QStringList captions;
    for (const QJsonValue &c : lines[0].toArray())
        captions << c.toArray().at(2).toString();
    QCOMPARE(captions, (QStringList{QStringLiteral("Pedido"), QStringLiteral("Produto"), QStringLiteral("Data"),
                                    QStringLiteral("Cliente"), QStringLiteral("Volumes"), QStringLiteral("Peso Líquido")}));

    // Numbers and dates are numbers in their formats; text is text; an empty value is no cell.
    const QJsonArray first = lines[1].toArray();
    QCOMPARE(cell(first, QStringLiteral("A")), (QJsonArray{QStringLiteral("A"), QStringLiteral("n"), 70001.0, QStringLiteral("0")}));
    QCOMPARE(cell(first, QStringLiteral("C")),
             (QJsonArray{QStringLiteral("C"), QStringLiteral("n"), excelDay(QDate(2026, 12, 1)), QStringLiteral("dd/mm/yyyy")}));
    QCOMPARE(cell(first, QStringLiteral("D")).at(1).toString(), QStringLiteral("s"));
    QCOMPARE(cell(first, QStringLiteral("D")).at(2).toString(), QStringLiteral("SÃO JOÃO, \"FILIAL\"\rCEP 01000"));
    QCOMPARE(cell(first, QStringLiteral("E")), (QJsonArray{QStringLiteral("E"), QStringLiteral("n"), 2.0, QStringLiteral("#,##0;-#,##0")}));
    QCOMPARE(cell(first, QStringLiteral("F")),
             (QJsonArray{QStringLiteral("F"), QStringLiteral("n"), 20.5, QStringLiteral("#,##0.000;-#,##0.000")}));
    QVERIFY(cell(lines[2].toArray(), QStringLiteral("F")).isEmpty());
    QVERIFY(cell(lines[3].toArray(), QStringLiteral("C")).isEmpty());
    QCOMPARE(cell(lines[4].toArray(), QStringLiteral("D")).at(2).toString(), QStringLiteral("2179141126øøøø"));

    // Columns sized to their content: the customer's column is the widest.
    const QJsonArray widths = data[QStringLiteral("widths")].toArray();
    QCOMPARE(widths.size(), 6);
    QVERIFY(widths[3].toDouble() > widths[0].toDouble());
    QVERIFY(widths[3].toDouble() >= QStringLiteral("SÃO JOÃO, \"FILIAL\"").size());

    // The totals as plain values in the order the report prints them.
    const QJsonObject totals = sheets[1].toObject();
    QCOMPARE(totals[QStringLiteral("name")].toString(), QStringLiteral("Totais"));
    const QJsonArray sums = totals[QStringLiteral("rows")].toArray();
    QCOMPARE(sums.size(), 1 + 6);
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("A")).at(2).toString(), QStringLiteral("Total Pedido"));
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("B")).at(2).toDouble(), 70001.0);
    QVERIFY(cell(sums[3].toArray(), QStringLiteral("C")).isEmpty());
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("D")).at(2).toDouble(), 6.0);
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("E")).at(2).toDouble(), 1254.625);
    QCOMPARE(cell(sums[6].toArray(), QStringLiteral("A")).at(2).toString(), QStringLiteral("Total Geral"));
    QCOMPARE(cell(sums[6].toArray(), QStringLiteral("E")).at(2).toDouble(), 1254.875);
    QCOMPARE(cell(sums[6].toArray(), QStringLiteral("E")).at(3).toString(), QStringLiteral("#,##0.000;-#,##0.000"));
}

void TableExportsTest::workbookCancelled()
{
    TableRows many({QStringLiteral("A")});
    for (int i = 0; i < 5000; ++i)
        many.append({double(i)});
    TableLayout layout;
    layout.columns = {{QStringLiteral("A"), QStringLiteral("A"), QString()}};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const ExportResult result = XlsxWriter::write(out, many, layout, {}, [](qsizetype written, qsizetype) { return written < 4000; });
    QCOMPARE(result.outcome, ExportResult::Outcome::Cancelled);
    QCOMPARE(out.size(), 0);
}

QTEST_GUILESS_MAIN(TableExportsTest)
#include "tst_tableexports.moc"
