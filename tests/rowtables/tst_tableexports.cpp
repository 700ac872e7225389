/*
 * Runs the CSV and workbook writers over small in-memory row sources and checks what lands in the
 * output. CSV text is compared straight from a buffer, while workbooks go to a temporary file that
 * readXlsx hands to Python, so an independent reader judges them. shipping() and shippingLayout()
 * feed the CSV, totals and read-back tests with the same data, so a change to either moves the
 * expected figures in all three. The remaining tests build their own rows for cancelling,
 * formula-like texts and damaged packages. A workbook file must be closed before it is read, which
 * is why each such write sits in its own block.
 */
#include "XlsxReader.h"
#include "ErrorMessage.h"
#include "TableRowSource.h"

#include "rowtables/CsvWriter.h"
#include "rowtables/PackageCheck.h"
#include "rowtables/TableTotals.h"
#include "rowtables/XlsxWriter.h"
#include "reportengine/definition/DocumentInfo.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;
using namespace r209::exports;
using r209::test::TableRowSource;

namespace {

// Two orders; the first with two products (one of two lots), the second
// with one; an empty weight, text that CSV must quote.
TableRowSource shipping()
{
    // With a valid date and a null time QDateTime takes midnight, which is why the CSV shows
    // 00:00:00.
    const QDateTime day(QDate(2026, 12, 1), QTime());
    TableRowSource rows({QStringLiteral("PEDIDO"), QStringLiteral("PRODUTO"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                    QStringLiteral("VOLUMES"), QStringLiteral("PESO")});
    // The carriage return stands alone, without a line feed, so it tests that this character by
    // itself forces quoting and survives both formats.
    rows.append({70001.0, 1001.0, day, QStringLiteral("SÃO JOÃO, \"FILIAL\"\rCEP 01000"), 2.0, 20.5});
    // An untyped empty value as the weight. It must add nothing: order 70001 with product 1001
    // sums to 2 + 3 = 5 volumes but keeps the weight 20.5 of the row above.
    rows.append({70001.0, 1001.0, day.addDays(1), QStringLiteral("SÃO JOÃO"), 3.0, QVariant()});
    // Here the empty value is a null that still carries its date type, the other form of "no
    // value" the writers have to leave blank.
    rows.append({70001.0, 1002.0, QVariant(QMetaType(QMetaType::QDateTime)), QStringLiteral("SÃO JOÃO"), 1.0, 1234.125});
    // Product 1001 comes back under another order, so a product total that broke on the product
    // alone would not be told apart from one that also follows the order.
    rows.append({70002.0, 1001.0, day, QStringLiteral("2179141126øøøø"), 4.0, 0.25});
    return rows;
}

// The layout that goes with shipping(). Its field names must match the row source's columns, since
// fields, totals and captions are all tied to the rows through them.
TableLayout shippingLayout()
{
    TableLayout table;
    table.sheetName = QStringLiteral("Linhas");
    table.totalsSheetName = QStringLiteral("Totais");
    // Each column gives the field, the caption and the number format. The CSV header shows the
    // fields (PEDIDO), the workbook header the captions (Pedido). An empty format is used for the
    // text column.
    table.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("Pedido"), QStringLiteral("0")},
                     {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), QStringLiteral("0")},
                     {QStringLiteral("DATA"), QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy")},
                     {QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), QString()},
                     {QStringLiteral("VOLUMES"), QStringLiteral("Volumes"), QStringLiteral("#,##0;-#,##0")},
                     {QStringLiteral("PESO"), QStringLiteral("Peso Líquido"), QStringLiteral("#,##0.000;-#,##0.000")}};
    // Outermost level first: products are totalled inside their order, so a change of order closes
    // the product group as well.
    table.totalLevels = {{QStringLiteral("PEDIDO"), QStringLiteral("Total Pedido")},
                         {QStringLiteral("PRODUTO"), QStringLiteral("Total Produto")}};
    // The order here fixes the order of the sums: sums[0] is VOLUMES and sums[1] is PESO, and the
    // totals sheet has them in columns D and E.
    table.summedFields = {QStringLiteral("VOLUMES"), QStringLiteral("PESO")};
    table.grandTotalCaption = QStringLiteral("Total Geral");
    return table;
}

// Turns a date into the serial number a spreadsheet stores. Counting from 30 December 1899 agrees
// with Excel from March 1900 on, as Excel counts a 29 February 1900 that never was. 1 December
// 2026 gives 46357.
double excelDay(const QDate &day)
{
    return double(QDate(1899, 12, 30).daysTo(day));
}

// Finds a cell by its column letter. A cell is an array of letter, type ("n" or "s"), value and
// number format. Searching is needed because empty values leave no entry, so a position in the row
// does not tell the column. With no such cell the result is an empty array, which the tests use to
// prove a blank.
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
    // Qt Test runs a slot once for each row set up by the slot of the same name ending in _data,
    // so the two names must stay in step.
    void formulaLikeTexts_data();
    void formulaLikeTexts();
    void cutPackageFound_data();
    void cutPackageFound();
};

// Compares the whole file, so separators, line ends and the order of the fields are all pinned
// down along with the values.
void TableExportsTest::csvText()
{
    const TableRowSource rows = shipping();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(CsvWriter::write(out, rows, shippingLayout().fields()));
    // Lines end in CRLF, the last one included, while the carriage return inside the quoted
    // customer stays bare. Whole doubles lose their fraction (70001.0 gives 70001), and the empty
    // weight leaves the line ending in a comma.
    const QString expected = QStringLiteral(
        "PEDIDO,PRODUTO,DATA,CLIENTE,VOLUMES,PESO\r\n"
        "70001,1001,2026-12-01 00:00:00,\"SÃO JOÃO, \"\"FILIAL\"\"\rCEP 01000\",2,20.5\r\n"
        "70001,1001,2026-12-02 00:00:00,SÃO JOÃO,3,\r\n"
        "70001,1002,,SÃO JOÃO,1,1234.125\r\n"
        "70002,1001,2026-12-01 00:00:00,2179141126øøøø,4,0.25\r\n");
    QCOMPARE(QString::fromUtf8(out.data()), expected);
}

// Covers the two ways a CSV can end early: a cancel makes write() return false, whereas a device
// that cannot be written or an unknown field is reported as an error whose text errorOf picks up.
void TableExportsTest::csvCancelledAndFailing()
{
    TableRowSource many({QStringLiteral("A")});
    for (int i = 0; i < 5000; ++i)
        many.append({double(i)});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    int calls = 0;
    // The progress callback refuses at its first call, and write() has to answer false.
    QVERIFY(!CsvWriter::write(out, many, {QStringLiteral("A")}, [&calls](qint64, qint64) {
        ++calls;
        return false;
    }));
    // Exactly one call shows that the writer stops at the refusal and does not go on asking
    // through the 5000 rows.
    QCOMPARE(calls, 1);

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // A buffer opened for reading takes no bytes, so the failed write has to surface as an error
    // and not pass silently.
    QVERIFY(!errorOf([&] { CsvWriter::write(readOnly, many, {QStringLiteral("A")}); }).isEmpty());

    // The source has only column A; the message must name the field that was asked for and not
    // found.
    QVERIFY(errorOf([&] { CsvWriter::write(out, many, {QStringLiteral("B")}); }).contains(QStringLiteral("B")));
}

// Flattens each total into one line of caption, keys and sums, so that order, grouping and figures
// are compared in a single list.
void TableExportsTest::totalsFollowTheGroups()
{
    const TableRowSource rows = shipping();
    const TableLayout layout = shippingLayout();
    TableTotals totals(rows, layout);
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        totals.add(row);
    // The last groups have no following row to close them, so finish() must come after the last
    // add() for the totals of order 70002 and the grand total to appear.
    totals.finish();
    QStringList seen;
    for (const TotalRow &total : totals.rows()) {
        QStringList keys;
        for (const QVariant &key : total.keys)
            keys << key.toString();
        // Twelve significant digits are needed for the weight: the default of six would round
        // 1254.625 and make the comparison fail.
        seen << QStringLiteral("%1 [%2] %3 %4").arg(total.caption, keys.join(QLatin1Char(' '))).arg(total.sums[0]).arg(total.sums[1], 0, 'g', 12);
    }
    // Inner groups close before outer ones. A level leaves the keys below it empty, hence "[70001
    // ]" for an order and "[ ]" for the grand total. The weights follow as 20.5 + 1234.125 =
    // 1254.625 for the first order, and 0.25 more gives 1254.875.
    QCOMPARE(seen, (QStringList{QStringLiteral("Total Produto [70001 1001] 5 20.5"),
                                QStringLiteral("Total Produto [70001 1002] 1 1234.125"),
                                QStringLiteral("Total Pedido [70001 ] 6 1254.625"),
                                QStringLiteral("Total Produto [70002 1001] 4 0.25"),
                                QStringLiteral("Total Pedido [70002 ] 4 0.25"),
                                QStringLiteral("Total Geral [ ] 10 1254.875")}));
}

// Writes the shipping rows to a real file and checks properties, data sheet, widths and totals
// sheet from what Python reads back.
void TableExportsTest::workbookReadBack()
{
    const TableRowSource rows = shipping();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("linhas.xlsx"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        engine::DocumentInfo info;
        info.title = QStringLiteral("Expedição");
        info.author = QStringLiteral("JOÃO");
        QVERIFY(XlsxWriter::write(out, rows, shippingLayout(), info));
    }
    QString error;
    const QJsonObject book = readXlsx(file, &error);
    // An empty object means the reader failed; its error text is shown, since the checks below
    // would otherwise fail without saying why.
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QCOMPARE(book[QStringLiteral("properties")][QStringLiteral("title")].toString(), QStringLiteral("Expedição"));
    QCOMPARE(book[QStringLiteral("properties")][QStringLiteral("creator")].toString(), QStringLiteral("JOÃO"));

    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject data = sheets[0].toObject();
    QCOMPARE(data[QStringLiteral("name")].toString(), QStringLiteral("Linhas"));
    QVERIFY(data[QStringLiteral("frozen")].toBool());
    const QJsonArray lines = data[QStringLiteral("rows")].toArray();
    // One caption line and the four rows, so lines[n] holds data row n counted from one.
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
    // The date has to come back as a number with a date format. Text that merely looks like a date
    // would have type "s".
    QCOMPARE(cell(first, QStringLiteral("C")),
             (QJsonArray{QStringLiteral("C"), QStringLiteral("n"), excelDay(QDate(2026, 12, 1)), QStringLiteral("dd/mm/yyyy")}));
    QCOMPARE(cell(first, QStringLiteral("D")).at(1).toString(), QStringLiteral("s"));
    // An XML parser hands on a raw carriage return as a line feed, so this comparison catches one
    // that was written unescaped.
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
    // The bound is the customer's text up to its carriage return, 18 characters, so the column
    // must have room for at least that part.
    QVERIFY(widths[3].toDouble() >= QStringLiteral("SÃO JOÃO, \"FILIAL\"").size());

    // The totals as plain values in the order the report prints them.
    const QJsonObject totals = sheets[1].toObject();
    QCOMPARE(totals[QStringLiteral("name")].toString(), QStringLiteral("Totais"));
    const QJsonArray sums = totals[QStringLiteral("rows")].toArray();
    QCOMPARE(sums.size(), 1 + 6);
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("A")).at(2).toString(), QStringLiteral("Total Pedido"));
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("B")).at(2).toDouble(), 70001.0);
    // Column C is the product, which an order total spans, so it has no cell.
    QVERIFY(cell(sums[3].toArray(), QStringLiteral("C")).isEmpty());
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("D")).at(2).toDouble(), 6.0);
    QCOMPARE(cell(sums[3].toArray(), QStringLiteral("E")).at(2).toDouble(), 1254.625);
    QCOMPARE(cell(sums[6].toArray(), QStringLiteral("A")).at(2).toString(), QStringLiteral("Total Geral"));
    QCOMPARE(cell(sums[6].toArray(), QStringLiteral("E")).at(2).toDouble(), 1254.875);
    // A sum keeps the number format of the column it adds up.
    QCOMPARE(cell(sums[6].toArray(), QStringLiteral("E")).at(3).toString(), QStringLiteral("#,##0.000;-#,##0.000"));
}

void TableExportsTest::workbookCancelled()
{
    TableRowSource many({QStringLiteral("A")});
    for (int i = 0; i < 5000; ++i)
        many.append({double(i)});
    TableLayout layout;
    layout.columns = {{QStringLiteral("A"), QStringLiteral("A"), QString()}};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The callback agrees until 4000 rows are reported and then refuses, so the cancel falls well
    // into the work, unlike the CSV test where it comes at once.
    QVERIFY(!XlsxWriter::write(out, many, layout, {}, [](qint64 written, qint64) { return written < 4000; }));
    // A cancelled workbook must leave the device untouched, so nothing may be sent to it before
    // the rows are through.
    QCOMPARE(out.size(), 0);
}

// A text a spreadsheet would take for a formula is written behind an
// apostrophe, in the CSV and in the workbook alike; numbers, the lone "-"
// and texts that are plain numbers stay as they are; a NUL becomes U+FFFD
// and the rest of the text is kept.
void TableExportsTest::formulaLikeTexts_data()
{
    // The value is a QVariant so that the text "-12.5" and the number -12.5 can stand in the same
    // table and be told apart by type.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("written"); // the text read back from both files
    QTest::addColumn<QString>("csvField"); // the CSV field as written
    // The apostrophe is put in first and the CSV quoting wraps around it: the field starts with "'
    // and each inner quote is doubled.
    QTest::newRow("equals") << QVariant(QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"))
                            << QStringLiteral("'=HYPERLINK(\"http://x\",\"y\")")
                            << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
    QTest::newRow("plus") << QVariant(QStringLiteral("+1+1")) << QStringLiteral("'+1+1") << QStringLiteral("'+1+1");
    QTest::newRow("minus") << QVariant(QStringLiteral("-2+3")) << QStringLiteral("'-2+3") << QStringLiteral("'-2+3");
    QTest::newRow("at") << QVariant(QStringLiteral("@SUM(A1)")) << QStringLiteral("'@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    QTest::newRow("tab") << QVariant(QStringLiteral("\t=1")) << QStringLiteral("'\t=1") << QStringLiteral("'\t=1");
    // The carriage return makes the CSV field quoted as well; the leading tab in the row above
    // gets the apostrophe but no quotes.
    QTest::newRow("carriage return") << QVariant(QStringLiteral("\r=1")) << QStringLiteral("'\r=1") << QStringLiteral("\"'\r=1\"");
    QTest::newRow("untraced lot") << QVariant(QStringLiteral("-")) << QStringLiteral("-") << QStringLiteral("-");
    // Compare with "-2+3": both start with a minus, but this one is a number as a whole and so
    // gets no apostrophe.
    QTest::newRow("text that is a number") << QVariant(QStringLiteral("-12.5")) << QStringLiteral("-12.5") << QStringLiteral("-12.5");
    QTest::newRow("inner equals") << QVariant(QStringLiteral("A=B")) << QStringLiteral("A=B") << QStringLiteral("A=B");
    QTest::newRow("NUL inside") << QVariant(QStringLiteral("LOTE") + QChar(0) + QStringLiteral("123"))
                                << QStringLiteral("LOTE\uFFFD123") << QStringLiteral("LOTE\uFFFD123");
    // The written column stays empty because a number is compared as a number in the test's other
    // branch.
    QTest::newRow("negative weight") << QVariant(-12.5) << QString() << QStringLiteral("-12.5");
}

// Writes one value through both writers, with a second column behind it that shows whether the
// rest of the row survived.
void TableExportsTest::formulaLikeTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, written);
    QFETCH(QString, csvField);
    TableRowSource rows({QStringLiteral("V"), QStringLiteral("N")});
    rows.append({value, 1.0});
    TableLayout layout;
    layout.columns = {{QStringLiteral("V"), QStringLiteral("Valor"), QString()}, {QStringLiteral("N"), QStringLiteral("N"), QString()}};

    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    QVERIFY(CsvWriter::write(csv, rows, layout.fields()));
    // Comparing the complete text also proves that the ",1" after the value is intact, so the
    // quoting did not swallow the next field.
    QCOMPARE(QString::fromUtf8(csv.data()), QStringLiteral("V,N\r\n") + csvField + QStringLiteral(",1\r\n"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("v.xlsx"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(XlsxWriter::write(out, rows, layout, {}));
    }
    QString error;
    const QJsonObject book = readXlsx(file, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray line = book[QStringLiteral("sheets")][0][QStringLiteral("rows")].toArray().at(1).toArray();
    const QJsonArray read = cell(line, QStringLiteral("A"));
    // The type decides, not the look: a double must be stored as "n", while text has to stay "s"
    // even when it reads like a number.
    if (value.typeId() == QMetaType::Double) {
        QCOMPARE(read.at(1).toString(), QStringLiteral("n"));
        QCOMPARE(read.at(2).toDouble(), value.toDouble());
    } else {
        QCOMPARE(read.at(1).toString(), QStringLiteral("s"));
        QCOMPARE(read.at(2).toString(), written);
    }
    // The next cell is still there: nothing was cut at the NUL.
    QCOMPARE(cell(line, QStringLiteral("B")).at(2).toDouble(), 1.0);
}

// A workbook whose parts were cut short (as by a full disk under the
// library's unchecked writes) is found before it replaces anything.
void TableExportsTest::cutPackageFound_data()
{
    QTest::addColumn<QString>("damage"); // Python run on the package at sys.argv[1]
    QTest::addColumn<QString>("problem"); // what the check says; empty when whole
    // The package rebuilt sound by Python's zipfile, with the first sheet's
    // XML cut to two thirds if asked; as zip64 if asked: the index found
    // only through the zip64 end record, the plain one saturated as in a
    // package past 65535 parts or 4 GiB. (Zip64 sizes of parts themselves
    // are past minizip 1.1's reach on 64-bit systems: see PackageCheck.)
    const auto rebuilt = [](bool zip64, bool cutSheet) {
        // The parts are read before the file is opened for writing, which empties it. A file count
        // limit of 0 makes zipfile add the zip64 records. The assert checks that the 22-byte end
        // record closes the file and that the zip64 locator stands before it just when asked for.
        // Filling the 12 bytes from -14 to -2 saturates its counts, size and offset, leaving its
        // comment length alone.
        return QStringLiteral("import sys, zipfile\n"
                              "zip64, cut = %1, %2\n"
                              "if zip64:\n"
                              "    zipfile.ZIP_FILECOUNT_LIMIT = 0\n"
                              "p = sys.argv[1]\n"
                              "parts = [(i.filename, zipfile.ZipFile(p).read(i.filename)) for i in zipfile.ZipFile(p).infolist()]\n"
                              "with zipfile.ZipFile(p, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                              "    for name, data in parts:\n"
                              "        z.writestr(name, data[:len(data) * 2 // 3] if cut and name.endswith('sheet1.xml') else data)\n"
                              "b = bytearray(open(p, 'rb').read())\n"
                              "assert b[-22:-18] == b'PK\\x05\\x06' and (b[-42:-38] == b'PK\\x06\\x07') == zip64\n"
                              "if zip64:\n"
                              "    b[-14:-2] = b'\\xff' * 12\n"
                              "    open(p, 'wb').write(b)\n")
            .arg(zip64 ? QStringLiteral("True") : QStringLiteral("False"), cutSheet ? QStringLiteral("True") : QStringLiteral("False"));
    };
    // The two wordings keep the causes apart: a part that unpacks properly but whose XML stops
    // early is cut, while one whose bytes fail to unpack or match their checksum is damaged.
    const QString sheetCut = QStringLiteral("a parte xl/worksheets/sheet1.xml está cortada");
    const QString sheetDamaged = QStringLiteral("a parte xl/worksheets/sheet1.xml está danificada");
    QTest::newRow("as written") << QString() << QString();
    // An undamaged rebuild must pass, otherwise the failures below could come from Python's
    // repacking and not from the cut.
    QTest::newRow("rebuilt") << rebuilt(false, false) << QString();
    QTest::newRow("rebuilt as zip64") << rebuilt(true, false) << QString();
    // zipfile computes the checksum over the shortened bytes, so sizes and checksum agree and the
    // fault shows only in the XML itself.
    QTest::newRow("a sheet's XML cut, the package rebuilt sound") << rebuilt(false, true) << sheetCut;
    QTest::newRow("a sheet's XML cut, the package rebuilt sound as zip64") << rebuilt(true, true) << sheetCut;
    // The bytes inflate whole, but not to the checksum the package records
    // (in the part's local header and in the index alike).
    QTest::newRow("a part's checksum wrong")
        << QStringLiteral("import struct, sys, zipfile\n"
                          "p = sys.argv[1]\n"
                          "crc = zipfile.ZipFile(p).getinfo('xl/worksheets/sheet1.xml').CRC\n"
                          "b = open(p, 'rb').read()\n"
                          "assert b.count(struct.pack('<I', crc)) == 2\n"
                          "open(p, 'wb').write(b.replace(struct.pack('<I', crc), struct.pack('<I', crc ^ 1)))\n")
        << sheetDamaged;
    // Taking 300 bytes off the end removes the end record, without which the index cannot be
    // found.
    QTest::newRow("the file cut") << QStringLiteral("import os, sys\nos.truncate(sys.argv[1], os.path.getsize(sys.argv[1]) - 300)\n")
                                  << QStringLiteral("o índice do pacote está incompleto");
    // Flipping all bits of byte 200 is sure to change it. The expected message relies on the
    // writer putting [Content_Types].xml first, with its data reaching that far.
    QTest::newRow("a byte changed in a part")
        << QStringLiteral("import sys\np = sys.argv[1]\nb = bytearray(open(p, 'rb').read())\nb[200] ^= 0xFF\nopen(p, 'wb').write(b)\n")
        << QStringLiteral("a parte [Content_Types].xml está danificada");
}

// Writes a sound workbook, damages it with the row's script and compares the check's whole
// message.
void TableExportsTest::cutPackageFound()
{
    QFETCH(QString, damage);
    QFETCH(QString, problem);
    TableRowSource many({QStringLiteral("A"), QStringLiteral("B")});
    for (int i = 0; i < 3000; ++i)
        many.append({double(i), QStringLiteral("linha %1").arg(i)});
    TableLayout layout;
    layout.columns = {{QStringLiteral("A"), QStringLiteral("A"), QString()}, {QStringLiteral("B"), QStringLiteral("B"), QString()}};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("v.xlsx"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(XlsxWriter::write(out, many, layout, {}));
    }
    if (!damage.isEmpty()) {
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"), damage, file});
        // A script whose assert fails ends with a non-zero code and stops the test here, so a
        // package that was not damaged as planned is never judged.
        QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
    }
    QCOMPARE(PackageCheck::problem(file), problem);
}

// Starts the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TableExportsTest)
#include "tst_tableexports.moc"
