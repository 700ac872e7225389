#pragma once

#include "reportengine/layout/LaidOutPage.h"
#include "viewer/ReportFind.h"
#include "viewer/PreviewDataPoint.h"
#include "viewer/PreviewDocument.h"
#include "viewer/ReportSaver.h"

#include <QWidget>

#include <memory>
#include <optional>

class QListView;
class QModelIndex;
class QPrintDialog;
class QPrinter;
class QScrollBar;
class QTimer;

namespace r209::engine {
class Report;
class ReportRun;
class RowSource;
} // namespace r209::engine

namespace r209 {

class PageThumbnailModel;
class PageView;

// The report's pages on screen: one page at a time with scroll bars, page
// thumbnails beside it, zoom and paging, finding text, printing and saving.
//
// PrintToDevices() starts a run: the first page is laid out and shown at
// once, the others are laid out from the event loop while the user reads.
// Pages are laid out once per run; painting and printing never lay out
// again. Rendered pages are kept in bounded caches, so paging through a
// long report does not make the viewer grow.
class ReportViewer : public QWidget
{
    Q_OBJECT

public:
    enum class ZoomSetting { WholePage, PageWidth, Percentage };

    static constexpr int minimumZoom = 25;
    static constexpr int maximumZoom = 250;
    // Dead space around the page, in pixels.
    static constexpr int pageMargin = 30;

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // Binds the viewer to a report and its rows; both must outlive the
    // viewer's use of them. Drops the pages of an earlier run.
    void setReport(engine::Report *report, const engine::RowSource *rows);
    engine::Report *report() const { return m_report; }

    // Starts producing the report's pages (see the class comment).
    void PrintToDevices();
    // True while pages are still being laid out.
    bool isBusy() const;
    // Pages laid out so far; the total once not busy.
    int pageCount() const;
    // The run that produced the pages, or null before PrintToDevices().
    engine::ReportRun *run() const { return m_run.get(); }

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

    // Paper, orientation and job name of the report: the printer as the
    // print dialog first shows it.
    void preparePrinter(QPrinter &printer) const;
    // The print dialog for `printer`, prepared as above (page range, current
    // page = the page shown, printing to a PDF file allowed); not executed.
    std::unique_ptr<QPrintDialog> createPrintDialog(QPrinter &printer) const;
    // Prints the pages the printer's settings choose, as the print dialog
    // leaves them (a range, the page shown, or all), from a new run of the
    // report (see ReportPrintJob). Throws when the job fails or the range
    // holds no page.
    void print(QPrinter &printer);

    // The pages shown (PDF) or the rows (Excel, CSV) into `fileName`, by
    // its extension, whole or not at all; pages still to be laid out are
    // laid out on the way. See ReportSaver. False when `progress`
    // cancelled; throws when the file cannot be written.
    bool saveAs(const QString &fileName, const PreviewDocument &document, const Progress &progress = {});

    // Finding text in the pages laid out (more are searched as they come);
    // the match found is shown and marked.
    using FindResult = ReportFind::Result;
    // Starts a search: the first match on or after the page shown.
    FindResult findText(const QString &text, bool accentSensitive);
    FindResult findNext();
    FindResult findPrevious();
    void clearFind();
    // The search stays (the find bar closed), its marks come off the pages.
    void setMatchesMarked(bool marked);
    bool matchesMarked() const { return m_matchesMarked; }
    // The search and its matches.
    const ReportFind &find() const { return m_find; }

    // The scroll bars of the page area and the height of its visible part.
    QScrollBar *verticalScrollBar() const;
    QScrollBar *horizontalScrollBar() const;
    int visibleHeight() const;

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
    void layoutSomePages();
    void thumbnailClicked(const QModelIndex &index);
    void showPage(int pageNo);
    void setStatus(const QString &status);
    void updateStatus();
    void pagesAdded();
    // Searches the pages laid out since the last look; true when it found more.
    bool scanNewPages();
    FindResult showFound(int pagesBefore, FindResult result);
    void showMatch(int index);
    void updateHighlights();

    engine::Report *m_report = nullptr;
    const engine::RowSource *m_rows = nullptr;
    std::unique_ptr<engine::ReportRun> m_run;
    PageView *m_pageView = nullptr;
    QListView *m_thumbnails = nullptr;
    PageThumbnailModel *m_thumbnailModel = nullptr;
    QTimer *m_layoutTimer = nullptr;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    int m_pageNo = 0;
    QString m_status;
    ReportFind m_find;
    bool m_matchesMarked = true;
};

} // namespace r209
