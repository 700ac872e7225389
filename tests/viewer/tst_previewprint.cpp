#include "PreviewFixture.h"
#include "PdfText.h"

#include "reportengine/definition/Report.h"

#include <QFile>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace r209;
using namespace r209::test;

namespace {

// A printer whose driver takes every page and then fails the job when it
// ends, as a spooler that rejects the document does.
class RejectingPrinter : public QPrinter
{
public:
    RejectingPrinter()
        : QPrinter(QPrinter::HighResolution)
    {
        setEngines(&m_print, &m_paint);
    }

    int pagesStarted() const { return m_print.pages; }

private:
    struct PaintEngine : QPaintEngine
    {
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return false; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        Type type() const override { return User; }
    };
    struct PrintEngine : QPrintEngine
    {
        void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { values.insert(key, value); }
        QVariant property(PrintEnginePropertyKey key) const override { return values.value(key); }
        bool newPage() override
        {
            ++pages;
            return true;
        }
        bool abort() override { return true; }
        int metric(QPaintDevice::PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case QPaintDevice::PdmWidth: return 2480;
            case QPaintDevice::PdmHeight: return 3508;
            case QPaintDevice::PdmWidthMM: return 210;
            case QPaintDevice::PdmHeightMM: return 297;
            case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            case QPaintDevice::PdmDepth: return 32;
            case QPaintDevice::PdmNumColors: return 256;
            case QPaintDevice::PdmDevicePixelRatio: return 1;
            default: return 300;
            }
        }
        QPrinter::PrinterState printerState() const override { return QPrinter::Active; }

        QHash<int, QVariant> values;
        int pages = 0;
    };

    PaintEngine m_paint;
    PrintEngine m_print;
};

} // namespace

// Printing from the preview: a new run of the report for the printer, the
// chosen pages, the job named after the report, failures as errors.
class PreviewPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void printingRunsTheReportAgain();
    void rangePastTheLastPagePrintsNothing();
    void failingPrinterIsAnError();
};

void PreviewPrintTest::printingRunsTheReportAgain()
{
    OpenPreview p;
    QVERIFY(p.open());
    QCOMPARE(p.runs, 1);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
    QString error;
    QVERIFY2(p.preview.ppViewer1->printPages(printer, 2, 3, &error), qPrintable(error));
    // The before-print handler ran again, for the printer.
    QCOMPARE(p.runs, 2);
    QCOMPARE(printer.docName(), QStringLiteral("R209 - Rastreabilidade Expedição"));
    const QStringList pages = PdfText::pages(PdfText::extract(printer.outputFileName()));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.constFirst().contains(QStringLiteral("R209 - Rastreabilidade Expedição")));
    // The preview keeps its own pages.
    QVERIFY(p.preview.ppViewer1->pageCount() > 3);
}

void PreviewPrintTest::rangePastTheLastPagePrintsNothing()
{
    OpenPreview p(100);
    QVERIFY(p.open());
    const int pages = p.preview.ppViewer1->pageCount();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("vazio.pdf")));
    QString error;
    QVERIFY(!p.preview.ppViewer1->printPages(printer, pages + 1, pages + 5, &error));
    QVERIFY2(error.contains(QStringLiteral("Nada foi impresso")), qPrintable(error));
    QVERIFY(!QFile::exists(printer.outputFileName()));
}

void PreviewPrintTest::failingPrinterIsAnError()
{
    OpenPreview p(200);
    QVERIFY(p.open());
    RejectingPrinter printer;
    QString error;
    QVERIFY(!p.preview.ppViewer1->printPages(printer, 1, 0, &error));
    QCOMPARE(error, QStringLiteral("A impressão não pôde ser concluída."));
    QVERIFY(printer.pagesStarted() > 0);

    QTemporaryDir dir;
    QPrinter unwritable(QPrinter::HighResolution);
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    unwritable.setOutputFileName(dir.filePath(QStringLiteral("nao/existe/x.pdf")));
    QVERIFY(!p.preview.ppViewer1->printPages(unwritable, 1, 0, &error));
    QCOMPARE(error, QStringLiteral("Não foi possível iniciar a impressão."));
}

QTEST_MAIN(PreviewPrintTest)
#include "tst_previewprint.moc"
