#include "viewer/ReportViewer.h"

#include "controls/HandlerGuard.h"
#include "viewer/PageDataHit.h"
#include "viewer/PageThumbnailModel.h"
#include "viewer/PageView.h"
#include "viewer/ReportPrintJob.h"
#include "reportengine/definition/Report.h"
#include "reportengine/layout/ReportRun.h"
#include "base/Error.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace r209 {

namespace {

// Layout work per turn of the event loop: short enough to keep the window
// responsive while a long report is laid out behind the first page.
constexpr int layoutSliceMs = 15;
// Laid-out pages a preview keeps in memory besides the one shown.
constexpr int retainedPages = 32;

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
{
    m_thumbnailModel = new PageThumbnailModel(this);
    m_thumbnails = new QListView(this);
    m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
    m_thumbnails->setModel(m_thumbnailModel);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbnails->setIconSize(m_thumbnailModel->thumbnailSize());
    m_thumbnails->setFixedWidth(PageThumbnailModel::thumbnailWidth + 40);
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

    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setInterval(0);
    connectGuarded(m_layoutTimer, &QTimer::timeout, this, &ReportViewer::layoutSomePages);
}

ReportViewer::~ReportViewer()
{
    // The views point into the run's pages.
    m_pageView->setPage(nullptr);
    m_thumbnailModel->setRun(nullptr);
}

void ReportViewer::thumbnailClicked(const QModelIndex &index)
{
    GotoPage(index.row() + 1);
}

void ReportViewer::setReport(engine::Report *report, const engine::RowSource *rows)
{
    m_layoutTimer->stop();
    m_pageView->setPage(nullptr);
    m_thumbnailModel->setRun(nullptr);
    m_run.reset();
    m_report = report;
    m_rows = rows;
    m_pageNo = 0;
    m_find.setRun(nullptr);
    clearFind();
    setStatus(QString());
}

void ReportViewer::PrintToDevices()
{
    if (!m_report || !m_rows)
        return;
    m_layoutTimer->stop();
    m_pageView->setPage(nullptr);
    m_thumbnailModel->setRun(nullptr);
    m_pageNo = 0;
    m_run = std::make_unique<engine::ReportRun>(*m_report, *m_rows);
    // Pages come back from a checkpoint when shown again, so a long report
    // does not hold every page; the page view keeps its own copy.
    m_run->setRetainedPages(retainedPages);
    // A search in progress goes on in the new pages.
    m_find.setRun(m_run.get());

    setStatus(tr("Gerando página %1 ...").arg(1));
    m_run->layoutNextPage();
    m_find.collectPages();
    const bool more = !m_run->isFinished();
    if (more)
        m_layoutTimer->start();
    m_thumbnailModel->setRun(m_run.get());
    scanNewPages();
    showPage(1);
    if (!more)
        emit layoutFinished();
    updateStatus();
}

void ReportViewer::layoutSomePages()
{
    if (!m_run || m_run->isFinished()) {
        m_layoutTimer->stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    try {
        while (slice.elapsed() < layoutSliceMs && m_run->layoutNextPage())
            m_find.collectPages();
    } catch (...) {
        // A run that failed half way produces nothing more.
        m_layoutTimer->stop();
        pagesAdded();
        setStatus(tr("Erro ao gerar as páginas"));
        throw;
    }
    pagesAdded();
    if (m_run->isFinished()) {
        m_layoutTimer->stop();
        emit layoutFinished();
    }
    updateStatus();
}

void ReportViewer::pagesAdded()
{
    m_thumbnailModel->pagesAdded();
    if (scanNewPages())
        updateHighlights();
}

bool ReportViewer::isBusy() const
{
    return m_run && m_layoutTimer->isActive();
}

int ReportViewer::pageCount() const
{
    return m_run ? m_run->pageCount() : 0;
}

void ReportViewer::showPage(int pageNo)
{
    const int count = pageCount();
    if (count == 0)
        return;
    pageNo = std::clamp(pageNo, 1, count);
    if (pageNo != m_pageNo || !m_pageView->page()) {
        m_pageNo = pageNo;
        m_pageView->setPage(&m_run->page(pageNo - 1));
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

void ReportViewer::updateStatus()
{
    if (!m_run)
        return;
    if (isBusy())
        setStatus(tr("Gerando página %1 ...").arg(m_run->pageCount() + 1));
    else
        setStatus(tr("Página %1 de %2").arg(m_pageNo).arg(m_run->pageCount()));
}

QScrollBar *ReportViewer::verticalScrollBar() const
{
    return m_pageView->verticalScrollBar();
}

QScrollBar *ReportViewer::horizontalScrollBar() const
{
    return m_pageView->horizontalScrollBar();
}

int ReportViewer::visibleHeight() const
{
    return m_pageView->viewport()->height();
}

std::unique_ptr<QPrintDialog> ReportViewer::createPrintDialog(QPrinter &printer) const
{
    const int count = std::max(1, pageCount());
    preparePrinter(printer);
    printer.setFromTo(1, count);
    auto dialog = std::make_unique<QPrintDialog>(&printer, const_cast<ReportViewer *>(this));
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                       | QAbstractPrintDialog::PrintCurrentPage
                       | QAbstractPrintDialog::PrintShowPageSize);
    dialog->setMinMax(1, count);
    dialog->setFromTo(1, count);
    return dialog;
}

void ReportViewer::preparePrinter(QPrinter &printer) const
{
    if (!m_report)
        return;
    ReportPrintJob::preparePrinter(printer, *m_report);
}

void ReportViewer::print(QPrinter &printer)
{
    if (!m_run)
        throw Error(tr("Não há páginas para imprimir."));
    ReportPrintJob::print(*m_report, *m_rows, printer, ReportPrintJob::chosenRange(printer, m_pageNo));
}

bool ReportViewer::saveAs(const QString &fileName, const PreviewDocument &document, const Progress &progress)
{
    if (!m_run)
        throw Error(tr("Não há páginas para salvar."));
    // The save lays out what is left itself; the viewer catches up after.
    const bool wasBusy = isBusy();
    m_layoutTimer->stop();
    struct Resume
    {
        ReportViewer *viewer;
        bool wasBusy;
        ~Resume()
        {
            viewer->pagesAdded();
            if (viewer->m_run->isFinished()) {
                if (wasBusy)
                    emit viewer->layoutFinished();
            } else {
                viewer->m_layoutTimer->start();
            }
            viewer->updateStatus();
        }
    } resume{this, wasBusy};
    return ReportSaver::save(*m_run, *m_rows, document, fileName, progress);
}

void ReportViewer::clearFind()
{
    m_find.clear();
    updateHighlights();
    emit matchesChanged();
}

void ReportViewer::setMatchesMarked(bool marked)
{
    if (m_matchesMarked == marked)
        return;
    m_matchesMarked = marked;
    updateHighlights();
}

bool ReportViewer::scanNewPages()
{
    if (!m_find.searchNewPages())
        return false;
    emit matchesChanged();
    return true;
}

ReportViewer::FindResult ReportViewer::findText(const QString &text, bool accentSensitive)
{
    const int pagesBefore = pageCount();
    return showFound(pagesBefore, m_find.start(text, accentSensitive, std::max(0, m_pageNo - 1)));
}

ReportViewer::FindResult ReportViewer::findNext()
{
    const int pagesBefore = pageCount();
    return showFound(pagesBefore, m_find.next());
}

ReportViewer::FindResult ReportViewer::findPrevious()
{
    const int pagesBefore = pageCount();
    return showFound(pagesBefore, m_find.previous());
}

ReportViewer::FindResult ReportViewer::showFound(int pagesBefore, FindResult result)
{
    // The search laid out pages to reach its match: the viewer catches up.
    if (m_run && m_run->pageCount() != pagesBefore) {
        pagesAdded();
        if (m_run->isFinished() && m_layoutTimer->isActive()) {
            m_layoutTimer->stop();
            emit layoutFinished();
        }
        updateStatus();
    }
    if (result == FindResult::NotFound) {
        updateHighlights();
        emit matchesChanged();
    } else {
        showMatch(m_find.currentMatch());
    }
    return result;
}

void ReportViewer::showMatch(int index)
{
    const TextMatch &match = m_find.matches()[index];
    showPage(match.page + 1);
    updateHighlights();
    m_pageView->ensureVisible(m_find.box(m_run->page(match.page), match));
    emit matchesChanged();
}

void ReportViewer::updateHighlights()
{
    const QList<TextMatch> &matches = m_find.matches();
    if (!m_run || m_pageNo < 1 || matches.isEmpty() || !m_matchesMarked) {
        m_pageView->setHighlights({}, -1);
        return;
    }
    const int page = m_pageNo - 1;
    const auto first = std::lower_bound(matches.cbegin(), matches.cend(), page,
                                        [](const TextMatch &m, int p) { return m.page < p; });
    QList<QRectF> boxes;
    int current = -1;
    const engine::LaidOutPage &laidOut = m_run->page(page);
    for (auto it = first; it != matches.cend() && it->page == page; ++it) {
        if (int(it - matches.cbegin()) == m_find.currentMatch())
            current = int(boxes.size());
        boxes.append(m_find.box(laidOut, *it));
    }
    m_pageView->setHighlights(boxes, current);
}

std::optional<PreviewDataPoint> ReportViewer::dataAt(const QPoint &globalPos) const
{
    const engine::LaidOutPage *page = m_pageView->page();
    if (!page || !m_rows)
        return std::nullopt;
    const QPointF paper = m_pageView->paperPoint(m_pageView->viewport()->mapFromGlobal(globalPos));
    const int index = PageDataHit::textAt(*page, paper);
    if (index < 0)
        return std::nullopt;
    const engine::PageText &text = page->texts[index];
    if (text.field >= m_rows->fieldCount() || text.row >= m_rows->rowCount())
        return std::nullopt;
    return PreviewDataPoint{m_rows, text.field, text.row};
}

} // namespace r209
