#pragma once

#include "viewer/PageImageCache.h"

#include <QAbstractListModel>

namespace r209::engine {
class ReportRun;
}

namespace r209 {

// The laid-out pages of a run as a list of small pictures. Pictures are
// drawn when the list asks for them (only visible rows are asked) and kept
// in a bounded cache.
class PageThumbnailModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int thumbnailWidth = 90;

    explicit PageThumbnailModel(QObject *parent = nullptr);

    // Starts over with `run` (may be null); rows follow pagesAdded().
    void setRun(const engine::ReportRun *run);
    // The run has more pages now.
    void pagesAdded();

    QSize thumbnailSize() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const engine::ReportRun *m_run = nullptr;
    int m_rows = 0;
    mutable PageImageCache m_cache;
};

} // namespace r209
