#pragma once

#include "base/Progress.h"
#include "viewer/PreviewDocument.h"
#include "viewer/ReportFind.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QPrinter;

namespace r209::engine {
class Report;
class ReportRun;
class RowSource;
} // namespace r209::engine

namespace r209 {

// A report's run as the preview shows it, without any widget: start() lays
// out the first page at once and the others from the event loop, while the
// user reads; find, save and print work on the run. Pages are laid out once
// per run. Whatever lays out more pages (the timer, a find that must reach
// further, a save) ends in announce(), the one place that tells those who
// show the pages (pagesAdded, finished) and brings the search along.
class PreviewRun : public QObject
{
    Q_OBJECT

public:
    explicit PreviewRun(QObject *parent = nullptr);
    ~PreviewRun() override;

    // Binds the report and its rows (both must outlive their use); drops
    // the run of an earlier report.
    void setReport(engine::Report *report, const engine::RowSource *rows);
    engine::Report *report() const { return m_report; }
    const engine::RowSource *rows() const { return m_rows; }

    // A new run: the first page laid out now, the rest from the event loop.
    // Whoever shows pages of the earlier run lets them go first; then, once
    // it shows the new run, calls announce().
    void start();
    // Says what changed since the last call: more pages (pagesAdded, the
    // search goes on in them), every page laid out (finished).
    void announce();
    engine::ReportRun *run() const { return m_run.get(); }
    // True while pages are still being laid out from the event loop.
    bool isBusy() const { return m_run && m_layoutTimer.isActive(); }
    // True when laying out failed half way (the run produces nothing more).
    bool failed() const { return m_failed; }
    int pageCount() const;

    // Finding text in the pages laid out; more are searched as they come.
    using FindResult = ReportFind::Result;
    // A new search: its first match on or after `fromPage` (0-based).
    FindResult findText(const QString &text, bool accentSensitive, int fromPage);
    FindResult findNext();
    FindResult findPrevious();
    void clearFind();
    const ReportFind &find() const { return m_find; }
    ReportFind &find() { return m_find; }

    // The pages (PDF) or the rows (Excel, CSV) into `fileName`, by its
    // extension (ReportSaver); pages still to be laid out are laid out on
    // the way. False when `progress` cancelled; throws r209::Error.
    bool save(const QString &fileName, const PreviewDocument &document, const Progress &progress);
    // The pages the printer's settings choose (the print dialog's range,
    // `currentPage`, or all), from a new run of the report (ReportPrintJob).
    void print(QPrinter &printer, int currentPage);

signals:
    void pagesAdded();
    void finished();
    void matchesChanged();

private:
    void layoutSomePages();
    FindResult found(FindResult result);

    engine::Report *m_report = nullptr;
    const engine::RowSource *m_rows = nullptr;
    std::unique_ptr<engine::ReportRun> m_run;
    QTimer m_layoutTimer;
    ReportFind m_find;
    int m_announcedPages = 0;
    bool m_announcedFinished = false;
    bool m_failed = false;
};

} // namespace r209
