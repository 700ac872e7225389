// The tests' own environment (support/with-private-config.sh) keeps every
// printer of the machine out of reach: what a test prints goes to the file
// it chose, and nothing reaches paper even where the machine has a default
// printer. A test that forgot to choose a file fails instead of printing.

#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>

class PrinterIsolationTest : public QObject
{
    Q_OBJECT

private slots:
    void noPrinterInReach()
    {
        QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList());
        QCOMPARE(QPrinterInfo::defaultPrinterName(), QString());
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    }

    // A printer no dialog has seen writes a PDF file, not to a queue.
    void aNewPrinterWritesAFile()
    {
        const QPrinter printer(QPrinter::HighResolution);
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.printerName(), QString());
    }
};

QTEST_MAIN(PrinterIsolationTest)
#include "tst_printerisolation.moc"
