/*
 * Shows the pages of a PreviewRun one at a time and keeps the page view, thumbnails, search marks
 * and status text in step with it. PrintToDevices opens a run; after that paging, thumbnail clicks
 * and search hits all reach a page through showPage. The views point into the run's pages, so they
 * are detached before a run is replaced or destroyed. Page numbers are 1-based here, with 0 for no
 * page shown, while the run and the matches count from 0.
 */
#include "viewer/ReportViewer.h"

#include "controls/HandlerGuard.h"
#include "reportengine/definition/Report.h"
#include "reportengine/layout/ReportRun.h"
#include "viewer/PageDataHit.h"
#include "viewer/PageThumbnailModel.h"
#include "viewer/PageView.h"
#include "viewer/ReportPrintJob.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>

namespace r209 {

namespace {

PageView::Fit toFit(ReportViewer::ZoomSetting setting)
{
    switch (setting) {
    case ReportViewer::ZoomSetting::WholePage:
        return PageView::Fit::WholePage;
    case ReportViewer::ZoomSetting::PageWidth:
        return PageView::Fit::PageWidth;
    case ReportViewer::ZoomSetting::Percentage:
        break;
    }
    return PageView::Fit::Percentage;
}

} // namespace

ReportViewer::ReportViewer(QWidget *parent)
    : QWidget(parent)
    , m_run(new PreviewRun(this))
{
    m_thumbnailModel = new PageThumbnailModel(this);
    m_thumbnails = new QListView(this);
    m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
    m_thumbnails->setModel(m_thumbnailModel);
    m_thumbnails->setViewMode(QListView::IconMode);
    // Icon mode by itself flows left to right; this flow, with wrapping off, makes one column of
    // thumbnails.
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    // Lets the list measure one item and reuse its size, which matters in a long report; it holds
    // only while the thumbnails are equal in size.
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbnails->setIconSize(m_thumbnailModel->thumbnailSize());
    m_thumbnails->setFixedWidth(PageThumbnailModel::thumbnailWidth + 40);
    // A click here leaves the keyboard focus where it was.
    m_thumbnails->setFocusPolicy(Qt::NoFocus);
    m_thumbnails->setSpacing(4);
    connectGuarded(m_thumbnails, &QListView::clicked, this, &ReportViewer::thumbnailClicked);

    m_pageView = new PageView(this);
    m_pageView->setObjectName(QStringLiteral("pages"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_thumbnails);
    layout->addWidget(m_pageView, 1);

    // What the run announces, the views follow: here alone.
    connectGuarded(m_run, &PreviewRun::pagesAdded, this, &ReportViewer::pagesAdded);
    // The marks are renewed before the signal goes out, so a listener sees them already matching
    // the new list.
    connectGuarded(m_run, &PreviewRun::matchesChanged, this, [this] {
        updateHighlights();
        emit matchesChanged();
    });
    connectGuarded(m_run, &PreviewRun::finished, this, [this] {
        updateStatus();
        emit layoutFinished();
    });
}

// PreviewRun is a child like the views and is deleted after this body, so a view left attached
// could outlive the pages it points at.
ReportViewer::~ReportViewer()
{
    // The views point into the run's pages.
    m_pageView->setPage(nullptr);
    m_thumbnailModel->setRun(nullptr);
}

void ReportViewer::thumbnailClicked(const QModelIndex &index)
{
    // Rows count from 0 and pages from 1: row 4 opens page 5.
    GotoPage(index.row() + 1);
}

void ReportViewer::setReport(engine::Report *report, const engine::RowSource *rows)
{
    // Both views let go first, because binding the run to another report drops the pages they
    // point at.
    m_pageView->setPage(nullptr);
    m_thumbnailModel->setRun(nullptr);
    m_run->setReport(report, rows);
    // With no page shown, updateHighlights takes its early exit and clears the marks.
    m_pageNo = 0;
    updateHighlights();
    setStatus(QString());
}

void ReportViewer::PrintToDevices()
{
    if (!m_run->report() || !m_run->rows())
        return;
    // The pages shown are the earlier run's until the new one replaces it.
    m_pageView->setPage(nullptr);
    m_thumbnailModel->setRun(nullptr);
    m_pageNo = 0;
    setStatus(tr("Gerando página %1 ...").arg(1));
    m_run->start();
    // The thumbnails need the new run before showPage selects a row in them. The run announces
    // itself only once the first page is up.
    m_thumbnailModel->setRun(m_run->run());
    showPage(1);
    m_run->announce();
    updateStatus();
}

void ReportViewer::pagesAdded()
{
    m_thumbnailModel->pagesAdded();
    updateStatus();
}

// Clamps the number to the pages laid out so far: with 3 ready, 0 shows page 1 and 9 shows page 3.
// The views are touched only when the page changes or none is attached, but pageChange goes out
// even for the same page, so a listener that displayed a rejected number can correct it. With no
// pages at all, nothing happens and nothing is emitted.
void ReportViewer::showPage(int pageNo)
{
    const int count = pageCount();
    if (count == 0)
        return;
    pageNo = std::clamp(pageNo, 1, count);
    if (pageNo != m_pageNo || !m_pageView->page()) {
        m_pageNo = pageNo;
        m_pageView->setPage(&m_run->run()->page(pageNo - 1));
        updateHighlights();
        const QModelIndex index = m_thumbnailModel->index(pageNo - 1);
        m_thumbnails->setCurrentIndex(index);
        m_thumbnails->scrollTo(index);
        updateStatus();
    }
    emit pageChange();
}

void ReportViewer::FirstPage()
{
    showPage(1);
}

void ReportViewer::PriorPage()
{
    showPage(m_pageNo - 1);
}

void ReportViewer::NextPage()
{
    showPage(m_pageNo + 1);
}

// During layout this is the last page so far, not yet the report's last.
void ReportViewer::LastPage()
{
    showPage(pageCount());
}

void ReportViewer::GotoPage(int pageNo)
{
    showPage(pageNo);
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    m_pageView->setFit(toFit(setting), m_zoomPercentage);
}

// A request for 400 is stored as 250. Passing through setZoomSetting changes the mode and the
// percentage in one step.
void ReportViewer::setZoomPercentage(int percentage)
{
    m_zoomPercentage = std::clamp(percentage, minimumZoom, maximumZoom);
    setZoomSetting(ZoomSetting::Percentage);
}

void ReportViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChange();
}

// Does nothing before a run exists, so the empty status stays. Failure is tested before busy; with
// 12 pages ready and more to come, the text names page 13.
void ReportViewer::updateStatus()
{
    if (!m_run->run())
        return;
    if (m_run->failed())
        setStatus(tr("Erro ao gerar as páginas"));
    else if (isBusy())
        setStatus(tr("Gerando página %1 ...").arg(pageCount() + 1));
    else
        setStatus(tr("Página %1 de %2").arg(m_pageNo).arg(pageCount()));
}

QScrollBar *ReportViewer::verticalScrollBar() const
{
    return m_pageView->verticalScrollBar();
}

QScrollBar *ReportViewer::horizontalScrollBar() const
{
    return m_pageView->horizontalScrollBar();
}

std::unique_ptr<QPrintDialog> ReportViewer::createPrintDialog(QPrinter &printer) const
{
    // Before any page exists the dialog still gets a valid range, 1 to 1.
    const int count = std::max(1, pageCount());
    if (m_run->report())
        ReportPrintJob::preparePrinter(printer, *m_run->report());
    printer.setFromTo(1, count);
    // The dialog keeps a pointer to `printer`, which therefore has to outlive it.
    auto dialog = std::make_unique<QPrintDialog>(&printer, const_cast<ReportViewer *>(this));
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                       | QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintShowPageSize);
    dialog->setMinMax(1, count);
    dialog->setFromTo(1, count);
    return dialog;
}

void ReportViewer::print(QPrinter &printer)
{
    m_run->print(printer, m_pageNo);
}

bool ReportViewer::saveAs(const QString &fileName, const PreviewDocument &document, const Progress &progress)
{
    return m_run->save(fileName, document, progress);
}

void ReportViewer::clearFind()
{
    m_run->clearFind();
}

void ReportViewer::setMatchesMarked(bool marked)
{
    if (m_matchesMarked == marked)
        return;
    m_matchesMarked = marked;
    updateHighlights();
}

// The search counts pages from 0: with page 5 shown it starts at 4, and with none shown the -1 is
// raised to 0.
ReportViewer::FindResult ReportViewer::findText(const QString &text, bool accentSensitive)
{
    return showFound(m_run->findText(text, accentSensitive, std::max(0, m_pageNo - 1)));
}

ReportViewer::FindResult ReportViewer::findNext()
{
    return showFound(m_run->findNext());
}

ReportViewer::FindResult ReportViewer::findPrevious()
{
    return showFound(m_run->findPrevious());
}

ReportViewer::FindResult ReportViewer::showFound(FindResult result)
{
    if (result == FindResult::NotFound)
        return result;
    const ReportFind &find = m_run->find();
    // Found and Wrapped are returned only after a current match has been set, so the index is
    // valid here.
    const TextMatch &match = find.matches()[find.currentMatch()];
    showPage(match.page + 1);
    // showPage leaves the marks alone when the match is on the page already shown, so the current
    // one is moved here.
    updateHighlights();
    m_pageView->ensureVisible(m_run->find().box(m_run->run()->page(match.page), match));
    emit matchesChanged();
    return result;
}

void ReportViewer::updateHighlights()
{
    ReportFind &find = m_run->find();
    const QList<TextMatch> &matches = find.matches();
    if (!m_run->run() || m_pageNo < 1 || matches.isEmpty() || !m_matchesMarked) {
        m_pageView->setHighlights({}, -1);
        return;
    }
    const int page = m_pageNo - 1;
    // Matches are in page order, so a binary search finds the first on this page and the loop
    // stops at the next page's. With matches on pages 0, 2, 2 and 5 and page 2 wanted, it starts
    // at index 1 and collects two boxes.
    const auto first = std::lower_bound(matches.cbegin(), matches.cend(), page,
                                        [](const TextMatch &m, int p) { return m.page < p; });
    QList<QRectF> boxes;
    int current = -1;
    const engine::LaidOutPage &laidOut = m_run->run()->page(page);
    for (auto it = first; it != matches.cend() && it->page == page; ++it) {
        // `current` counts within this page's boxes, not the whole list: if match 2 of that
        // example is current, it becomes 1. It stays -1 when the current match is on another page.
        if (int(it - matches.cbegin()) == find.currentMatch())
            current = int(boxes.size());
        boxes.append(find.box(laidOut, *it));
    }
    m_pageView->setHighlights(boxes, current);
}

// Goes from screen to viewport to paper coordinates, finds the text printed there, and uses the
// field and row that text carries. Blank paper, or an index past the end of the rows, gives no
// value.
std::optional<PreviewDataPoint> ReportViewer::dataAt(const QPoint &globalPos) const
{
    const engine::LaidOutPage *page = m_pageView->page();
    const engine::RowSource *rows = m_run->rows();
    if (!page || !rows)
        return std::nullopt;
    const QPointF paper = m_pageView->paperPoint(m_pageView->viewport()->mapFromGlobal(globalPos));
    const int index = PageDataHit::textAt(*page, paper);
    if (index < 0)
        return std::nullopt;
    const engine::PageText &text = page->texts[index];
    if (text.field >= rows->fieldCount() || text.row >= rows->rowCount())
        return std::nullopt;
    return PreviewDataPoint{rows, text.field, text.row};
}

} // namespace r209
