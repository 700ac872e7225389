#include "ControlsTestSupport.h"
#include "TableRowSource.h"

#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"
#include "controls/TNumEdit.h"
#include "reportengine/definition/Report.h"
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
TableRowSource shippingRows(int orders)
{
    constexpr int rowsPerOrder = 18;
    TableRowSource rows(r209::R209Query::columnNames());
    rows.reserve(qsizetype(orders) * rowsPerOrder);
    for (qsizetype row = 0; row < qsizetype(orders) * rowsPerOrder; ++row) {
        const double order = 70000.0 + double(row / rowsPerOrder);
        const int inOrder = int(row % rowsPerOrder);
        const int sif = inOrder / 9;
        const int product = (inOrder % 9) / 3;
        const int lot = inOrder % 3;
        const QDate issued = QDate(2024, 3, 4).addDays(int(row / rowsPerOrder) % 20);
        const QDate slaughter = issued.addDays(-3 - product);
        rows.append({order, 500.0 + double(row / rowsPerOrder), 90000.0 + order, QDateTime(issued, QTime()),
                     QDateTime(issued, QTime()), QDateTime(issued.addDays(2), QTime()),
                     QStringLiteral("12.345.678/0001-90"), QStringLiteral("123.456.789.110"),
                     QStringLiteral("%1 - SUPERMERCADO SÃO JOÃO\rCEP: 01000-000, RUA DAS AÇUCENAS, 10 - SÃO PAULO SP")
                         .arg(int(order)),
                     QStringLiteral("ABC1D23"), sif == 0 ? QStringLiteral("1234") : QStringLiteral("4321"),
                     1000.0 + product, QStringLiteral("CORTE BOVINO %1 - CONTRAFILÉ RESFRIADO").arg(product + 1),
                     QDateTime(slaughter, QTime()), QDateTime(slaughter.addDays(90), QTime()),
                     QDateTime(slaughter.addDays(1), QTime()),
                     QStringLiteral("%1%2").arg(1234010324 + lot).arg(QStringLiteral("øøøø")), double(lot + 2),
                     20.0 + lot * 1.5 + product, 21.0 + lot * 1.5 + product, double(lot + 1)});
    }
    return rows;
}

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
    const TableRowSource rows = shippingRows(60);

    TCF_Preview7 preview;
    preview.resize(1000, 760);
    preview.ppViewer1->setReport(&report, &rows);
    QVERIFY(showActive(&preview));
    if (preview.ppViewer1->isBusy()) {
        QSignalSpy finished(preview.ppViewer1, &ReportViewer::layoutFinished);
        QVERIFY(finished.wait(30000));
    }
    const int pages = preview.ppViewer1->pageCount();
    QVERIFY(pages > 2);
    QVERIFY(savePicture(&preview, QStringLiteral("preview-r209")));

    QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(preview.ppViewer1->AbsolutePageNo(), pages);
    QCOMPARE(int(preview.NumEdit1->value()), pages);
    QVERIFY(savePicture(&preview, QStringLiteral("preview-r209-last-page")));
}

QTEST_MAIN(R209PreviewTest)
#include "tst_r209preview.moc"
