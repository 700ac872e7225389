#pragma once

#include "reportengine/layout/LaidOutPage.h"

#include <QDateTime>
#include <QSizeF>
#include <memory>

namespace r209::engine {

class PageComposer;
class PageStore;
class Report;
class RowSource;

// One run of a report over its rows: lays the pages out one at a time.
//
// A viewer creates a run, calls layoutNextPage() until the first page is
// there, shows it, and keeps calling layoutNextPage() (from a zero-timer,
// say) until isFinished(); pages already laid out stay valid and unchanged
// while later ones are added. Printing or writing a file is the same loop
// followed by paintPage() for each page. Laying out fires the report's
// handlers (beforePrint on the first call, beforeDetailPrint per row), so a
// run must stay on the thread that owns the report definition.
//
// The report definition and the rows must outlive the run. Starting
// another run of the same report fires beforePrint again. Text is measured
// with the application's fonts, so a QGuiApplication must exist (the
// offscreen platform will do).
class ReportRun
{
public:
    // `printDateTime` is what the print date-time variable shows on every
    // page; the current local time when invalid.
    ReportRun(Report &report, const RowSource &rows, const QDateTime &printDateTime = {});
    ~ReportRun();
    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    // Lays out one more page. False once every page is laid out.
    bool layoutNextPage();
    // Lays out every remaining page.
    void layoutAll();
    bool isFinished() const;

    // Pages laid out so far (the total once finished).
    int pageCount() const;
    // 0-based; index < pageCount(). The reference stays valid for the run's
    // life, unless a limit of retained pages is set (below).
    const LaidOutPage &page(int index) const;

    // Keeps at most about `count` laid-out pages in memory: the first page
    // and the ones laid out or asked for last. An older page is let go and,
    // when asked for again, laid out again from a small checkpoint (the same
    // page, at the cost of laying out one page). A reference from page() then
    // stays valid only until `count` further pages are laid out or asked for.
    // 0, the default, keeps every page for the run's life.
    void setRetainedPages(int count);

    // Paper size in millimetres (the same for every page).
    QSizeF pageSizeMm() const;

    const Report &report() const;
    // The time the print date-time variable shows.
    QDateTime printDateTime() const;

private:
    std::unique_ptr<PageComposer> m_composer;
    std::unique_ptr<PageStore> m_pages;
};

} // namespace r209::engine
