/*
 * Shows a report as a strip of thumbnails beside the current page, and prints it or saves it as
 * PDF. setReport only stores the inputs; PrintToDevices starts a run, lays out the first page at
 * once and leaves the others to a timer that works in short slices. The timer being active is what
 * counts as busy, so it is stopped or started before any status update or layoutFinished signal.
 * Page navigation ends in showPage, and the views are detached before the run they show is
 * replaced.
 */
#include "framework/ReportViewer.h"

#include "framework/HandlerGuard.h"
#include "framework/PageThumbnailModel.h"
#include "framework/PageView.h"
#include "reportengine/definition/Report.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/PagePainter.h"
#include "reportengine/painting/ReportFileWriter.h"
#include "session/Error.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListView>
#include <QPageLayout>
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
    // An interval of 0 fires once the pending events are handled, so input and painting get their
    // turn between slices.
    m_layoutTimer->setInterval(0);
    connectGuarded(m_layoutTimer, &QTimer::timeout, this, &ReportViewer::layoutSomePages);
}

ReportViewer::~ReportViewer()
{
    // The views point into the run's pages.
    m_pageView->setPage(nullptr);
    // Members are destroyed before the QWidget base deletes its child objects, so the run would be
    // gone while the model still exists. The model has to let go of it here.
    m_thumbnailModel->setRun(nullptr);
}

void ReportViewer::thumbnailClicked(const QModelIndex &index)
{
    // Rows count from 0 and pages from 1.
    GotoPage(index.row() + 1);
}

// Leaves the viewer empty, with no layout started. The report and the rows are kept as plain
// pointers, and PrintToDevices reads them later, so they must live at least that long. Either may
// be null, in which case PrintToDevices does nothing.
void ReportViewer::setReport(engine::Report *report, const engine::RowSource *rows)
{
    m_layoutTimer->stop();
    m_pageView->setPage(nullptr);
    m_thumbnailModel->setRun(nullptr);
    // Freed only after the timer is stopped and both views are detached.
    m_run.reset();
    m_report = report;
    m_rows = rows;
    m_pageNo = 0;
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

    setStatus(tr("Gerando página %1 ...").arg(1));
    // The first page is laid out before returning, so there is something to show at once. An
    // exception here reaches the caller with the timer still stopped.
    m_run->layoutNextPage();
    const bool more = !m_run->isFinished();
    // Started before showPage, because updateStatus asks the timer whether layout is going on.
    // With one page done and more to come, the status becomes "Gerando página 2 ...".
    if (more)
        m_layoutTimer->start();
    m_thumbnailModel->setRun(m_run.get());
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
        // The time is checked before each page and a page is not interrupted, so a slow one can
        // overrun the slice.
        while (slice.elapsed() < layoutSliceMs && m_run->layoutNextPage()) {
        }
    } catch (...) {
        // A run that failed half way produces nothing more.
        m_layoutTimer->stop();
        // Pages finished earlier in this slice have not been announced to the thumbnails yet.
        m_thumbnailModel->pagesAdded();
        setStatus(tr("Erro ao gerar as páginas"));
        throw;
    }
    m_thumbnailModel->pagesAdded();
    if (m_run->isFinished()) {
        // Stopped before the signal, so that receivers already find isBusy false and may print.
        m_layoutTimer->stop();
        emit layoutFinished();
    }
    updateStatus();
}

bool ReportViewer::isBusy() const
{
    return m_run && m_layoutTimer->isActive();
}

int ReportViewer::pageCount() const
{
    return m_run ? m_run->pageCount() : 0;
}

// Brings any page number into range, so callers need not check theirs: with 5 pages, 0 shows page
// 1 and 6 shows page 5. While layout goes on, the range covers just the pages made so far, and
// LastPage goes to the latest of them. Without pages nothing happens and no signal is sent.
void ReportViewer::showPage(int pageNo)
{
    const int count = pageCount();
    if (count == 0)
        return;
    pageNo = std::clamp(pageNo, 1, count);
    if (pageNo != m_pageNo || m_pageView->page() != &m_run->page(pageNo - 1)) {
        m_pageNo = pageNo;
        m_pageView->setPage(&m_run->page(pageNo - 1));
        const QModelIndex index = m_thumbnailModel->index(pageNo - 1);
        // Setting the current index does not emit clicked, so this cannot come back through
        // thumbnailClicked.
        m_thumbnails->setCurrentIndex(index);
        m_thumbnails->scrollTo(index);
        updateStatus();
    }
    // Sent even when the page number stays the same, for instance on NextPage at the last page.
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
    // The percentage is passed in every mode, though PageView uses it only for Percentage; a later
    // return to that mode finds the last value again.
    m_pageView->setFit(toFit(setting), m_zoomPercentage);
}

void ReportViewer::setZoomPercentage(int percentage)
{
    m_zoomPercentage = std::clamp(percentage, minimumZoom, maximumZoom);
    // Choosing a percentage also leaves the page-width or whole-page mode.
    setZoomSetting(ZoomSetting::Percentage);
}

void ReportViewer::setStatus(const QString &status)
{
    // Receivers hear of real changes only, so updateStatus can be called freely.
    if (status == m_status)
        return;
    m_status = status;
    emit statusChange();
}

void ReportViewer::updateStatus()
{
    if (!m_run)
        return;
    // While busy the text names the page being made, not the one shown: 3 finished pages give
    // "Gerando página 4 ...".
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

// The dialog keeps a pointer to the printer, so the printer must outlive it. Print declares the
// printer first for that reason, as locals are destroyed in reverse order.
std::unique_ptr<QPrintDialog> ReportViewer::createPrintDialog(QPrinter &printer) const
{
    // With no pages the range is still 1 to 1, a valid one for the dialog.
    const int count = std::max(1, pageCount());
    if (m_run) {
        const QSizeF paper = m_run->pageSizeMm();
        printer.setPageSize(QPageSize(paper, QPageSize::Millimeter));
        printer.setPageOrientation(paper.width() > paper.height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    }
    printer.setFullPage(true);
    printer.setFromTo(1, count);
    auto dialog = std::make_unique<QPrintDialog>(&printer, const_cast<ReportViewer *>(this));
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                       | QAbstractPrintDialog::PrintCurrentPage
                       | QAbstractPrintDialog::PrintShowPageSize);
    dialog->setMinMax(1, count);
    dialog->setFromTo(1, count);
    return dialog;
}

void ReportViewer::Print()
{
    // Printing waits for the complete report: during layout the call returns without a message.
    if (!m_run || isBusy())
        return;
    QPrinter printer(QPrinter::HighResolution);
    auto dialog = createPrintDialog(printer);
    if (dialog->exec() != QDialog::Accepted)
        return;

    int from = 1;
    int to = pageCount();
    // The dialog has written the user's choice into the printer. Choices other than a range or the
    // current page print everything.
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        from = printer.fromPage();
        to = printer.toPage();
        break;
    case QPrinter::CurrentPage:
        from = to = m_pageNo;
        break;
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    QString error;
    if (!printPages(printer, from, to, &error))
        throw Error(error);
}

bool ReportViewer::printPages(QPrinter &printer, int from, int to, QString *error)
{
    if (!m_run) {
        if (error)
            *error = tr("Não há páginas para imprimir.");
        return false;
    }
    // Limits the request to existing pages: 3 to 9 of a 5-page report prints 3 to 5.
    from = std::max(1, from);
    to = std::min(to, pageCount());
    // Full page puts the painter's origin at the paper's corner instead of inside the printer's
    // margins. It is set again here because the caller may pass a printer that did not come from
    // createPrintDialog.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = tr("Não foi possível iniciar a impressão.");
        return false;
    }
    const double scale = engine::pixelsPerMillimetre(printer.resolution());
    for (int pageNo = from; pageNo <= to; ++pageNo) {
        // begin() has already opened the first sheet, so a new one is needed only from the second
        // page on.
        if (pageNo > from)
            printer.newPage();
        // Without save and restore the scale would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        engine::paintPage(m_run->page(pageNo - 1), painter);
        painter.restore();
    }
    if (!painter.end()) {
        if (error)
            *error = tr("A impressão não pôde ser concluída.");
        return false;
    }
    return true;
}

bool ReportViewer::SaveAsPdf(const QString &fileName, QString *error)
{
    if (!m_run) {
        if (error)
            *error = tr("Não há páginas para salvar.");
        return false;
    }
    // The file needs every page, so the remaining layout is done here in one go, blocking the
    // window. The timer is stopped first, and since it will not report the end any more,
    // layoutFinished is sent from here.
    if (isBusy()) {
        m_layoutTimer->stop();
        m_run->layoutAll();
        m_thumbnailModel->pagesAdded();
        emit layoutFinished();
        updateStatus();
    }
    return engine::ReportFileWriter::writePdf(*m_run, fileName, error);
}

} // namespace r209
