#pragma once

#include "reportengine/layout/LaidOutPage.h"
#include "viewer/PreviewDataPoint.h"
#include "viewer/PreviewRun.h"

#include <QWidget>

#include <memory>
#include <optional>

class QListView;
class QModelIndex;
class QPrintDialog;
class QPrinter;
class QScrollBar;

namespace r209 {

class PageThumbnailModel;
class PageView;

// The report's pages on screen: one page at a time with scroll bars, page
// thumbnails beside it, zoom and paging, and the matches of a search marked
// on the page shown. The run itself (laying out, find, save, print) is its
// PreviewRun, which it follows: the pages shown, the thumbnails, the marks
// and the status keep in step with what the run announces.
//
// PrintToDevices() starts a run: the first page is laid out and shown at
// once, the others are laid out from the event loop while the user reads.
// Rendered pages are kept in bounded caches, so paging through a long report
// does not make the viewer grow.
class ReportViewer : public QWidget
{
    Q_OBJECT

public:
    enum class ZoomSetting { WholePage, PageWidth, Percentage };

    static constexpr int minimumZoom = 25;
    static constexpr int maximumZoom = 250;

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // Binds the viewer to a report and its rows; both must outlive the
    // viewer's use of them. Drops the pages of an earlier run.
    void setReport(engine::Report *report, const engine::RowSource *rows);
    engine::Report *report() const { return m_run->report(); }

    // Starts producing the report's pages (see the class comment).
    void PrintToDevices();
    // The run that produced the pages, or null before PrintToDevices().
    engine::ReportRun *run() const { return m_run->run(); }
    // True while pages are still being laid out.
    bool isBusy() const { return m_run->isBusy(); }
    // Pages laid out so far; the total once not busy.
    int pageCount() const { return m_run->pageCount(); }

    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Absolute page number from 1; out-of-range numbers go to the nearest page.
    void GotoPage(int pageNo);
    // The page shown (1-based), 0 before the first page exists.
    int AbsolutePageNo() const { return m_pageNo; }

    // A short description of what the viewer is doing.
    QString Status() const { return m_status; }

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int ZoomPercentage() const { return m_zoomPercentage; }
    // Switches to ZoomSetting::Percentage, kept within 25 to 250.
    void setZoomPercentage(int percentage);

    // Errors: every command that fails throws r209::Error, for the window's
    // handler guard to show; nothing is reported any other way.

    // The print dialog for `printer`, prepared for the report (paper,
    // orientation, job name; page range, current page = the page shown,
    // printing to a PDF file allowed); not executed.
    std::unique_ptr<QPrintDialog> createPrintDialog(QPrinter &printer) const;
    // Prints the pages the printer's settings choose, the page shown being
    // the current page (PreviewRun::print).
    void print(QPrinter &printer);
    // PreviewRun::save.
    bool saveAs(const QString &fileName, const PreviewDocument &document, const Progress &progress = {});

    // A search in the pages; the match found is shown and marked.
    using FindResult = PreviewRun::FindResult;
    // Starts a search: the first match on or after the page shown.
    FindResult findText(const QString &text, bool accentSensitive);
    FindResult findNext();
    FindResult findPrevious();
    void clearFind();
    // The search stays (the find bar closed), its marks come off the pages.
    void setMatchesMarked(bool marked);
    bool matchesMarked() const { return m_matchesMarked; }
    const ReportFind &find() const { return m_run->find(); }

    // The scroll bars of the page area.
    QScrollBar *verticalScrollBar() const;
    QScrollBar *horizontalScrollBar() const;

    // The value of the rows printed at `globalPos` on the page shown, if any.
    std::optional<PreviewDataPoint> dataAt(const QPoint &globalPos) const;

    QListView *thumbnails() const { return m_thumbnails; }
    PageView *pageView() const { return m_pageView; }

signals:
    void pageChange();
    void statusChange();
    // Every page is laid out.
    void layoutFinished();
    // The matches of the search or the one shown changed.
    void matchesChanged();

private:
    void thumbnailClicked(const QModelIndex &index);
    void showPage(int pageNo);
    void setStatus(const QString &status);
    void updateStatus();
    void pagesAdded();
    FindResult showFound(FindResult result);
    void updateHighlights();

    PreviewRun *m_run = nullptr;
    PageView *m_pageView = nullptr;
    QListView *m_thumbnails = nullptr;
    PageThumbnailModel *m_thumbnailModel = nullptr;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    int m_pageNo = 0;
    QString m_status;
    bool m_matchesMarked = true;
};

} // namespace r209
