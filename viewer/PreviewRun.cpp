#include "viewer/PreviewRun.h"

#include "base/Error.h"
#include "controls/HandlerGuard.h"
#include "reportengine/layout/ReportRun.h"
#include "viewer/ReportPrintJob.h"
#include "viewer/ReportSaver.h"

#include <QElapsedTimer>

namespace r209 {

namespace {

// Layout work per turn of the event loop: short enough to keep the window
// responsive while a long report is laid out behind the first page.
constexpr int layoutSliceMs = 15;
// Laid-out pages a preview keeps in memory besides the one shown.
constexpr int retainedPages = 32;

} // namespace

PreviewRun::PreviewRun(QObject *parent)
    : QObject(parent)
{
    m_layoutTimer.setInterval(0);
    connectGuarded(&m_layoutTimer, &QTimer::timeout, this, &PreviewRun::layoutSomePages);
}

PreviewRun::~PreviewRun() = default;

void PreviewRun::setReport(engine::Report *report, const engine::RowSource *rows)
{
    m_layoutTimer.stop();
    m_find.setRun(nullptr);
    m_run.reset();
    m_report = report;
    m_rows = rows;
    m_find.clear();
}

void PreviewRun::start()
{
    if (!m_report || !m_rows)
        return;
    m_layoutTimer.stop();
    m_find.setRun(nullptr);
    m_run = std::make_unique<engine::ReportRun>(*m_report, *m_rows);
    // Pages come back from a checkpoint when shown again, so a long report
    // does not hold every page; the page view keeps its own copy.
    m_run->setRetainedPages(retainedPages);
    // A search in progress goes on in the new pages.
    m_find.setRun(m_run.get());
    m_announcedPages = 0;
    m_announcedFinished = false;
    m_failed = false;
    m_run->layoutNextPage();
    m_find.collectPages();
    if (!m_run->isFinished())
        m_layoutTimer.start();
}

int PreviewRun::pageCount() const
{
    return m_run ? m_run->pageCount() : 0;
}

void PreviewRun::layoutSomePages()
{
    if (!m_run || m_run->isFinished()) {
        m_layoutTimer.stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    try {
        while (slice.elapsed() < layoutSliceMs && m_run->layoutNextPage())
            m_find.collectPages();
    } catch (...) {
        // A run that failed half way produces nothing more.
        m_layoutTimer.stop();
        m_failed = true;
        announce();
        throw;
    }
    announce();
}

void PreviewRun::announce()
{
    if (!m_run)
        return;
    if (m_run->isFinished())
        m_layoutTimer.stop();
    if (m_run->pageCount() != m_announcedPages) {
        m_announcedPages = m_run->pageCount();
        emit pagesAdded();
        if (m_find.searchNewPages())
            emit matchesChanged();
    }
    if (m_run->isFinished() && !m_announcedFinished) {
        m_announcedFinished = true;
        emit finished();
    }
}

PreviewRun::FindResult PreviewRun::found(FindResult result)
{
    // The search laid out pages to reach its match.
    announce();
    emit matchesChanged();
    return result;
}

PreviewRun::FindResult PreviewRun::findText(const QString &text, bool accentSensitive, int fromPage)
{
    return found(m_find.start(text, accentSensitive, fromPage));
}

PreviewRun::FindResult PreviewRun::findNext()
{
    return found(m_find.next());
}

PreviewRun::FindResult PreviewRun::findPrevious()
{
    return found(m_find.previous());
}

void PreviewRun::clearFind()
{
    m_find.clear();
    emit matchesChanged();
}

bool PreviewRun::save(const QString &fileName, const PreviewDocument &document, const Progress &progress)
{
    if (!m_run)
        throw Error(tr("Não há páginas para salvar."));
    // The save lays out what is left itself; the laying out from the event
    // loop waits, and the views catch up after.
    m_layoutTimer.stop();
    struct Resume
    {
        PreviewRun *self;
        ~Resume()
        {
            if (!self->m_run->isFinished())
                self->m_layoutTimer.start();
            self->announce();
        }
    } resume{this};
    return ReportSaver::save(*m_run, *m_rows, document, fileName, progress);
}

void PreviewRun::print(QPrinter &printer, int currentPage)
{
    if (!m_run)
        throw Error(tr("Não há páginas para imprimir."));
    ReportPrintJob::print(*m_report, *m_rows, printer, ReportPrintJob::chosenRange(printer, currentPage));
}

} // namespace r209
