#include "PreviewFixture.h"
#include "ErrorMessage.h"
#include "ModalCatcher.h"
#include "PdfText.h"

#include "reportengine/definition/Report.h"

#include <QFile>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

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

// The document title pdfinfo reads from a PDF file.
QString pdfTitle(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
    process.waitForFinished(60000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch title = QRegularExpression(QStringLiteral("^Title: *(.*)$"),
                                                             QRegularExpression::MultilineOption).match(info);
    return title.captured(1);
}

} // namespace

// Printing from the preview: a new run of the report for the printer, the
// chosen pages, the job named after the report, failures shown as errors.
class PreviewPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void printingRunsTheReportAgain();
    void cancelledDialogPrintsNothing();
    void rangePastTheLastPagePrintsNothing();
    void failingPrinterIsAnError();
};

void PreviewPrintTest::printingRunsTheReportAgain()
{
    OpenPreview p;
    QVERIFY(p.open());
    QCOMPARE(p.runs, 1);
    QTemporaryDir dir;
    p.preview.printTo = dir.filePath(QStringLiteral("impresso.pdf"));
    p.preview.printFrom = 2;
    p.preview.printUntil = 3;
    ModalCatcher boxes;
    // Ctrl+P from anywhere in the window.
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(boxes.texts(), QStringList());
    // The before-print handler ran again, for the printer.
    QCOMPARE(p.runs, 2);
    QCOMPARE(pdfTitle(p.preview.printTo), QStringLiteral("R209 - Rastreabilidade Expedição"));
    const QStringList pages = PdfText::pages(PdfText::extract(p.preview.printTo));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.constFirst().contains(QStringLiteral("R209 - Rastreabilidade Expedição")));
    // The preview keeps its own pages.
    QVERIFY(p.preview.ppViewer1->pageCount() > 3);
}

void PreviewPrintTest::cancelledDialogPrintsNothing()
{
    OpenPreview p(100);
    QVERIFY(p.open());
    p.preview.printTo.clear();
    ModalCatcher boxes;
    p.preview.B_Imprime->click();
    QCOMPARE(p.runs, 1);
    QCOMPARE(boxes.texts(), QStringList());
}

void PreviewPrintTest::rangePastTheLastPagePrintsNothing()
{
    OpenPreview p(100);
    QVERIFY(p.open());
    const int pages = p.preview.ppViewer1->pageCount();
    QTemporaryDir dir;
    p.preview.printTo = dir.filePath(QStringLiteral("vazio.pdf"));
    p.preview.printFrom = pages + 1;
    p.preview.printUntil = pages + 5;
    ModalCatcher boxes;
    p.preview.B_Imprime->click();
    // The window's one error path: the handler's message box.
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().constFirst().contains(QStringLiteral("Nada foi impresso")), qPrintable(boxes.texts().constFirst()));
    QCOMPARE(boxes.iconNames(), QStringList{QStringLiteral("critical")});
    QVERIFY(!QFile::exists(p.preview.printTo));
}

void PreviewPrintTest::failingPrinterIsAnError()
{
    OpenPreview p(200);
    QVERIFY(p.open());
    // A printer driver that fails, on the path the print command takes
    // once its dialog is answered.
    RejectingPrinter printer;
    QCOMPARE(errorOf([&] { p.preview.ppViewer1->print(printer); }),
             QStringLiteral("A impressão não pôde ser concluída."));
    QVERIFY(printer.pagesStarted() > 0);

    // A PDF file that cannot be made, from the window.
    QTemporaryDir dir;
    p.preview.printTo = dir.filePath(QStringLiteral("nao/existe/x.pdf"));
    ModalCatcher boxes;
    p.preview.B_Imprime->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Não foi possível iniciar a impressão.")});
}

QTEST_MAIN(PreviewPrintTest)
#include "tst_previewprint.moc"
