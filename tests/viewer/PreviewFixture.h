#pragma once

#include "ControlsTestSupport.h"
#include "SampleReport.h"

#include "controls/TNumEdit.h"
#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"

#include <QPrinter>
#include <QSignalSpy>

namespace r209::test {

// The preview with its save and print dialogs and replace question
// answered by the test: the file `saveAs` (empty: cancelled), `replace`,
// and the PDF file `printTo` (empty: cancelled) with pages `printFrom` to
// `printUntil` (0: all pages).
class AnsweredPreview : public TCF_Preview7
{
public:
    QString saveAs;
    bool replace = false;
    int replaceAsked = 0;
    QString printTo;
    int printFrom = 0;
    int printUntil = 0;

protected:
    bool chooseSaveFile(QString &fileName) override
    {
        fileName = saveAs;
        return !saveAs.isEmpty();
    }
    bool confirmReplace(const QString &) override
    {
        ++replaceAsked;
        return replace;
    }
    bool choosePrinter(QPrinter &printer) override
    {
        if (printTo.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        if (printFrom > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(printFrom, printUntil);
        }
        return true;
    }
};

// A sample report shown modelessly, pages laid out to the end; counts the
// runs of the report (its before-print handler).
struct OpenPreview
{
    explicit OpenPreview(int rows = 800)
        : report(makeSampleReport())
        , data(sampleRows(rows))
    {
        report->setBeforePrint([this] { ++runs; });
        preview.resize(900, 600);
        preview.ppViewer1->setReport(report.get(), &data);
    }

    bool open(bool waitForAllPages = true)
    {
        if (!showActive(&preview))
            return false;
        if (waitForAllPages && preview.ppViewer1->isBusy()) {
            QSignalSpy finished(preview.ppViewer1, &ReportViewer::layoutFinished);
            if (!finished.wait(60000))
                return false;
        }
        return preview.ppViewer1->pageCount() > 0;
    }

    std::unique_ptr<engine::Report> report;
    TableRowSource data;
    AnsweredPreview preview;
    int runs = 0;
};

} // namespace r209::test
