// The lot trace report laid out on fixed lines and read back from its PDF:
// one group per customer with its address, the detail lines with their
// expiry mark, the totals with the number of customers and invoices, and
// the new page per customer option; the laid-out values keep their field.

#include "LotTraceLines.h"
#include "PdfFile.h"
#include "PdfText.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "reports/lottrace/LotTraceCaptions.h"
#include "reports/lottrace/LotTraceLayout.h"
#include "reports/lottrace/LotTraceReport.h"
#include "reports/lottrace/LotTraceRows.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;

namespace {

// Checks the printed report without a database. twoCustomers() supplies the lines and criteria()
// the header's filter; writeAndRead() prepares a LotTraceReport, runs it over the lines into a
// temporary PDF and returns the text read back, whole and by page. The tests find a printed line
// by a caption or value in it and compare it with its blanks squeezed, so column positions do not
// matter. The last test leaves the PDF out and reads the laid-out page, because it needs the field
// and row behind each text.
const QString Code = QStringLiteral("1234010326øøøø");

// Customer 7 got two invoices (three lines, one of them expired),
// customer 9 one invoice of one line.
LotTraceLines twoCustomers()
{
    LotTraceLines lines;
    lines.add({7, QStringLiteral("Açougue Central"), 100, 5001, Code, 2, 30.5, 31.5});
    // The false makes this the expired line: it prints 05/03/2026 as its expiry and goes without
    // the mark. It shares invoice 5001 with the line above, so customer 7 has three lines but two
    // invoices.
    lines.add({7, QStringLiteral("Açougue Central"), 100, 5001, QStringLiteral("1234020326øøøø"), 3, 44.25, 45.75, false});
    // The date at the end is the billing day. Lines without one print 10/03/2026, which makes
    // 20/03/2026 a handle for finding this line.
    lines.add({7, QStringLiteral("Açougue Central"), 101, 5002, Code, 1, 10, 11, true, QDate(2026, 3, 20)});
    lines.add({9, QStringLiteral("Mercado Sul"), 102, 5003, Code, 4, 60, 62});
    return lines;
}

LotTraceCriteria criteria()
{
    LotTraceCriteria criteria;
    criteria.company = 1;
    criteria.codes = {Code};
    criteria.billingFrom = QDate(2026, 3, 1);
    criteria.billingTo = QDate(2026, 3, 31);
    criteria.today = QDate(2026, 3, 15);
    return criteria;
}

struct Written
{
    QString text;
    QStringList pages;
    int pageCount = 0;
};

Written writeAndRead(const engine::RowSource &lines, bool newPagePerCustomer)
{
    // The directory and its PDF are removed when the function returns, so the text is read here
    // and only strings are handed back.
    QTemporaryDir dir;
    LotTraceReport report;
    report.prepare(QStringLiteral("( 01) Frigorífico Boi Bom"), LotTraceCaptions::criteria(criteria()), QStringLiteral("TESTE"),
                   newPagePerCustomer);
    const LotTraceRows rows(lines);
    // A fixed print time keeps the Emissão line the same on whatever day the test runs.
    engine::ReportRun run(report.report(), rows, QDateTime(QDate(2026, 3, 15), QTime(14, 30, 5)));
    const QString file = dir.filePath(QStringLiteral("rastreio.pdf"));
    writePdfFile(run, file);
    Written written;
    written.pageCount = run.pageCount();
    written.text = PdfText::extract(file, PdfText::Layout::Columns);
    written.pages = PdfText::pages(written.text);
    return written;
}

// The line of the text holding `caption`, blanks squeezed.
QString lineWith(const QString &text, const QString &caption)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(caption))
            return line.simplified();
    }
    // With nothing found the caller compares against an empty string, so a missing caption shows
    // up as a failed check.
    return {};
}

} // namespace

class LotTraceLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void headerGroupsAndLines();
    void totalsCountCustomersAndInvoices();
    void newPagePerCustomer_data();
    void newPagePerCustomer();
    void laidOutValuesKeepTheirField();
};

void LotTraceLayoutTest::headerGroupsAndLines()
{
    const Written written = writeAndRead(twoCustomers(), false);
    QCOMPARE(written.pageCount, 1);
    const QString &text = written.text;
    QVERIFY(text.contains(QStringLiteral("Rastreio de Lote")));
    QVERIFY(lineWith(text, QStringLiteral("Empresa:")).contains(QStringLiteral("( 01) Frigorífico Boi Bom")));
    // Takes what follows the caption and compares it whole, so a criterion that was not set, such
    // as a slaughter window, must not be printed either.
    QCOMPARE(lineWith(text, QStringLiteral("Critérios:")).section(QStringLiteral("Critérios: "), 1),
             QStringLiteral("Rastreabilidade: %1 Faturamento: 01/03/2026 a 31/03/2026").arg(Code));
    QVERIFY(lineWith(text, QStringLiteral("Emissão:")).contains(QStringLiteral("15/03/2026 14:30:05")));
    // The customer's heading: code, name, registration and address in columns.
    const QString customer = lineWith(text, QStringLiteral("Açougue Central"));
    QVERIFY2(customer.contains(QStringLiteral("7")) && customer.contains(QStringLiteral("11.222.333/0001-81"))
                 && customer.contains(QStringLiteral("123.456.789.110")),
             qPrintable(customer));
    // Two customers with four lines between them: the address belongs to the group heading and
    // must not repeat on each detail line.
    QCOMPARE(text.count(QStringLiteral("Rua das Flores")), 2);
    QVERIFY(lineWith(text, QStringLiteral("Rua das Flores")).contains(QStringLiteral("Campinas")));
    // One line per product and lot: billing day, order, invoice, plate, dates.
    const QString expired = lineWith(text, QStringLiteral("1234020326øøøø"));
    QCOMPARE(expired, QStringLiteral("10/03/2026 100 5001 10 ABC1D23 55 Picanha 1234 1234020326øøøø 01/03/2026 "
                                     "02/03/2026 05/03/2026 3 44,250 45,750"));
    // Looked up by billing day, because its lot code stands on other lines and in the criteria as
    // well.
    const QString marked = lineWith(text, QStringLiteral("20/03/2026"));
    QCOMPARE(marked, QStringLiteral("20/03/2026 101 5002 10 ABC1D23 55 Picanha 1234 %1 01/03/2026 02/03/2026 "
                                    "01/05/2026 %2 1 10,000 11,000").arg(Code, LotTraceLayout::expiryMark()));
    // Three marked lines, and the legend in the header.
    QCOMPARE(text.count(LotTraceLayout::expiryMark()), 4);
}

void LotTraceLayoutTest::totalsCountCustomersAndInvoices()
{
    const Written written = writeAndRead(twoCustomers(), false);
    const QStringList lines = written.text.split(QLatin1Char('\n'));
    QStringList customerTotals;
    for (const QString &line : lines) {
        if (line.contains(QStringLiteral("Total Cliente")))
            customerTotals.append(line.simplified());
    }
    // Customer 7: 2 + 3 + 1 = 6 pieces, 30.5 + 44.25 + 10 = 84.75 and 31.5 + 45.75 + 11 = 88.25.
    // Its three lines count as two invoices, since 5001 covers two of them. Customer 9 has a
    // single line, so its total repeats that line's values.
    QCOMPARE(customerTotals, QStringList({QStringLiteral("Total Cliente Notas: 2 6 84,750 88,250"),
                                          QStringLiteral("Total Cliente Notas: 1 4 60,000 62,000")}));
    // The sums of the two customer totals: 6 + 4 = 10, 84.75 + 60 = 144.75, 88.25 + 62 = 150.25,
    // and 2 + 1 = 3 invoices.
    QCOMPARE(lineWith(written.text, QStringLiteral("Total Geral")),
             QStringLiteral("Total Geral Clientes: 2 Notas: 3 10 144,750 150,250"));
}

void LotTraceLayoutTest::newPagePerCustomer_data()
{
    QTest::addColumn<bool>("newPage");
    // One entry per page, holding how many customer totals it prints; the length of the list is
    // also the expected page count.
    QTest::addColumn<QList<int>>("customersPerPage");
    QTest::newRow("one page for all") << false << QList<int>{2};
    QTest::newRow("a page per customer") << true << QList<int>{1, 1};
}

void LotTraceLayoutTest::newPagePerCustomer()
{
    QFETCH(bool, newPage);
    QFETCH(QList<int>, customersPerPage);
    const Written written = writeAndRead(twoCustomers(), newPage);
    QCOMPARE(written.pageCount, customersPerPage.size());
    QList<int> counted;
    // A customer's total closes its group, so counting these captions tells how many customers end
    // on the page.
    for (int page = 0; page < written.pageCount; ++page)
        counted.append(int(written.pages.value(page).count(QStringLiteral("Total Cliente"))));
    QCOMPARE(counted, customersPerPage);
    // Every page repeats the header with the criteria.
    for (int page = 0; page < written.pageCount; ++page)
        QVERIFY(written.pages.value(page).contains(QStringLiteral("Critérios:")));
}

void LotTraceLayoutTest::laidOutValuesKeepTheirField()
{
    const LotTraceLines lines = twoCustomers();
    LotTraceReport report;
    report.prepare(QStringLiteral("( 01) Frigorífico Boi Bom"), QString(), QString(), false);
    const LotTraceRows rows(lines);
    engine::ReportRun run(report.report(), rows);
    // Nothing is written to a file here, so the pages have to be laid out explicitly before
    // page(0) is read.
    run.layoutAll();
    QStringList seen;
    // Texts are gathered in page order, so the comparison below also fixes that the title comes
    // first and customer 9 last.
    for (const engine::PageText &text : run.page(0).texts) {
        if (text.text == QStringLiteral("1234020326øøøø"))
            seen.append(QStringLiteral("%1 %2").arg(rows.fieldName(text.field)).arg(text.row));
        if (text.text == QStringLiteral("Rastreio de Lote"))
            seen.append(QStringLiteral("label %1 %2").arg(text.field).arg(text.row));
        if (text.text == QStringLiteral("Mercado Sul"))
            seen.append(QStringLiteral("%1 %2").arg(rows.fieldName(text.field)).arg(text.row));
    }
    // A fixed label belongs to no field and no row, hence -1 for both. Rows count from 0: the
    // expired lot is the second line, row 1, and Mercado Sul comes from the fourth line, row 3,
    // though it is printed in a group heading.
    QCOMPARE(seen, QStringList({QStringLiteral("label -1 -1"), QStringLiteral("RASTREABILIDADE 1"),
                                QStringLiteral("RAZAO_SOCIAL 3")}));
}

QTEST_MAIN(LotTraceLayoutTest)
#include "tst_lottracelayout.moc"
