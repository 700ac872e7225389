#pragma once

#include "reportengine/painting/PageTarget.h"

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QStringList>

namespace r209::engine {

// Pages as PNG files "page-0001.png", "page-0002.png" … in a folder, each
// written whole or not at all.
class ImageFileTarget : public PageTarget
{
public:
    ImageFileTarget(const QString &folder, const QSizeF &paperMm, int dotsPerInch);
    ~ImageFileTarget() override;

    QPainter *beginPage() override;
    bool endPage() override;
    bool finish() override { return true; }
    // Removes the pages this target wrote.
    void abandon() override;
    double dotsPerInch() const override { return m_dotsPerInch; }
    QString errorString() const override { return m_error; }

    const QStringList &files() const { return m_files; }
    // "page-0001.png" for page 1.
    static QString pageFileName(int pageNumber);

private:
    QString m_folder;
    int m_dotsPerInch;
    QImage m_image;
    QPainter m_painter;
    QStringList m_files;
    QString m_error;
};

} // namespace r209::engine
