/*
 * Runs the preview window over the real R209 layout, fed with rows computed on the fly instead of
 * read from a database. The test builds the layout, hands it to the viewer with the row source,
 * shows the window, waits until the viewer is no longer busy, then jumps to the last page and
 * saves a picture before and after the jump. Each cell depends only on its row and column number,
 * so every run sees the same data.
 */
#include "ControlsTestSupport.h"

#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"
#include "controls/TNumEdit.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/RowSource.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209ReportLayout.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace r209;
using namespace r209::test;

namespace {

// Shipping rows in the column order of the R209 query: orders with two
// inspection codes and a few products each, several lots per product.
class ShippingRows : public engine::RowSource
{
public:
    explicit ShippingRows(int orders) : m_orders(orders) {}

    int fieldCount() const override { return int(columns().size()); }
    QString fieldName(int field) const override { return columns().at(field); }
    // Widened before the multiplication, so the product is not computed in int; 60 orders give
    // 1080 rows.
    qsizetype rowCount() const override { return qsizetype(m_orders) * rowsPerOrder; }

    // The row number is split like digits: 18 rows per order are 2 inspection codes × 3 products ×
    // 3 lots. Row 31 is order 70001 with inOrder 13, hence sif 1, product 1 and lot 1; its column
    // 18 is 20 + 1.5 + 1 = 22.5. Rows of one order, code and product are therefore adjacent, as
    // nested groups need them.
    QVariant value(qsizetype row, int field) const override
    {
        const double order = 70000.0 + double(row / rowsPerOrder);
        const int inOrder = int(row % rowsPerOrder);
        const int sif = inOrder / 9;
        const int product = (inOrder % 9) / 3;
        const int lot = inOrder % 3;
        // Issue dates repeat after 20 orders: order 70020 is again issued on 4 March 2024.
        const QDate issued = QDate(2024, 3, 4).addDays(int(row / rowsPerOrder) % 20);
        const QDate slaughter = issued.addDays(-3 - product);
        switch (field) {
        case 0: return order;
        case 1: return 500.0 + double(row / rowsPerOrder);
        case 2: return 90000.0 + order;
        case 3:
        case 4: return QDateTime(issued, QTime());
        case 5: return QDateTime(issued.addDays(2), QTime());
        case 6: return QStringLiteral("12.345.678/0001-90");
        case 7: return QStringLiteral("123.456.789.110");
        case 8:
            return QStringLiteral("%1 - SUPERMERCADO SÃO JOÃO\rCEP: 01000-000, RUA DAS AÇUCENAS, 10 - SÃO PAULO SP")
                .arg(int(order));
        case 9: return QStringLiteral("ABC1D23");
        case 10: return sif == 0 ? QStringLiteral("1234") : QStringLiteral("4321");
        case 11: return 1000.0 + product;
        case 12: return QStringLiteral("CORTE BOVINO %1 - CONTRAFILÉ RESFRIADO").arg(product + 1);
        case 13: return QDateTime(slaughter, QTime());
        case 14: return QDateTime(slaughter.addDays(90), QTime());
        case 15: return QDateTime(slaughter.addDays(1), QTime());
        case 16: return QStringLiteral("%1%2").arg(1234010324 + lot).arg(QStringLiteral("øøøø"));
        case 17: return double(lot + 2);
        case 18: return 20.0 + lot * 1.5 + product;
        case 19: return 21.0 + lot * 1.5 + product;
        case 20: return double(lot + 1);
        default: return {};
        }
    }

private:
    static constexpr int rowsPerOrder = 18;

    // Names and count come from the query itself, but value() goes by position: a column inserted
    // in the query shifts the cases above.
    static const QStringList &columns() { return r209::R209Query::columnNames(); }

    int m_orders;
};

} // namespace

// The preview over the R209 layout itself, with made-up rows: the window
// drawn with the real layout, and paging over a report with nested groups.
class R209PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void previewOfTheShippingReport();
};

void R209PreviewTest::previewOfTheShippingReport()
{
    engine::Report report;
    R209ReportLayout::build(report);
    ShippingRows rows(60);

    TCF_Preview7 preview;
    preview.resize(1000, 760);
    // Passed by address: both are declared before the preview, so they are destroyed after it.
    preview.ppViewer1->setReport(&report, &rows);
    QVERIFY(showActive(&preview));
    // Waited for only while busy: once the layout is done no further signal is due, and the wait
    // would run out.
    if (preview.ppViewer1->isBusy()) {
        QSignalSpy finished(preview.ppViewer1, &ReportViewer::layoutFinished);
        QVERIFY(finished.wait(30000));
    }
    const int pages = preview.ppViewer1->pageCount();
    // With more than two pages the jump below really leaves the start of the report.
    QVERIFY(pages > 2);
    QVERIFY(savePicture(&preview, QStringLiteral("preview-r209")));

    // The key goes to the page number box, and both the viewer and the box must follow. Pages
    // count from 1 here, so the last one equals the page count.
    QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(preview.ppViewer1->AbsolutePageNo(), pages);
    QCOMPARE(int(preview.NumEdit1->value()), pages);
    QVERIFY(savePicture(&preview, QStringLiteral("preview-r209-last-page")));
}

QTEST_MAIN(R209PreviewTest)
#include "tst_r209preview.moc"
