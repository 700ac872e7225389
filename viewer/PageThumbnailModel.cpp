/*
 * Presents the pages of a run as list rows, each with a page number and a picture rendered through
 * the image cache. The row count is the model's own and catches up with the run only in
 * pagesAdded(), so views are told of rows before they ask for them.
 */
#include "viewer/PageThumbnailModel.h"

#include "reportengine/layout/ReportRun.h"

#include <QPixmap>

namespace r209 {

namespace {

// A few hundred thumbnails.
constexpr qint64 thumbnailCacheBytes = 12 * 1024 * 1024;

} // namespace

PageThumbnailModel::PageThumbnailModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_cache(thumbnailCacheBytes)
{
}

void PageThumbnailModel::setRun(const engine::ReportRun *run)
{
    beginResetModel();
    m_run = run;
    m_rows = 0;
    // The cache knows pages by number and size only, so images of the earlier run would pass for
    // the new one's.
    m_cache.clear();
    endResetModel();
    pagesAdded();
}

void PageThumbnailModel::pagesAdded()
{
    const int count = m_run ? m_run->pageCount() : 0;
    // Rows are only appended here; setRun() alone takes them back to zero.
    if (count <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, count - 1);
    m_rows = count;
    endInsertRows();
}

QSize PageThumbnailModel::thumbnailSize() const
{
    const QSizeF paper = m_run ? m_run->pageSizeMm() : QSizeF(210, 297);
    // A4 paper gives 90 * 297 / 210, rounded to 127 pixels high.
    const double height = paper.width() > 0 ? thumbnailWidth * paper.height() / paper.width() : thumbnailWidth;
    return QSize(thumbnailWidth, qRound(height));
}

int PageThumbnailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant PageThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!m_run || !index.isValid() || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::DecorationRole:
        return QPixmap::fromImage(m_cache.image(m_run->page(index.row()), thumbnailSize()));
    case Qt::SizeHintRole:
        return thumbnailSize() + QSize(16, 24);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter | Qt::AlignTop);
    default:
        return {};
    }
}

} // namespace r209
