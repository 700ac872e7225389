#pragma once

#include "ControlsTestSupport.h"
#include "SampleReport.h"

#include "controls/TNumEdit.h"
#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"

#include <QSignalSpy>

namespace r209::test {

// The preview with its save dialog and replace question answered by the
// test: the file `saveAs` (empty: cancelled) and `replace`.
class AnsweredPreview : public TCF_Preview7
{
public:
    QString saveAs;
    bool replace = false;
    int replaceAsked = 0;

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
};

// A sample report shown modelessly, pages laid out to the end; counts the
// runs of the report (its before-print handler).
struct OpenPreview
{
    explicit OpenPreview(int rows = 800)
        : report(makeSampleReport())
        , data(rows)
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
    SampleRows data;
    AnsweredPreview preview;
    int runs = 0;
};

} // namespace r209::test
