#pragma once

#include "reportengine/painting/PageTarget.h"

#include <QImage>
#include <QPainter>
#include <QSizeF>

namespace r209::engine {

// Pages as PNG files "page-0001.png", "page-0002.png" … in a folder, made
// when needed, each page written whole (it replaces an earlier run's page
// of that number only when complete). A job that fails or is cancelled
// keeps the pages written so far, each of them whole.
class ImageFileTarget : public PageTarget
{
public:
    ImageFileTarget(const QString &folder, const QSizeF &paperMm, int dotsPerInch);
    ~ImageFileTarget() override;

    QPainter *beginPage() override;
    bool endPage() override;
    bool finish() override { return true; }
    void abandon() override;
    double dotsPerInch() const override { return m_dotsPerInch; }
    QString errorString() const override { return m_error; }

    int pagesWritten() const { return m_written; }
    // "page-0001.png" for page 1.
    static QString pageFileName(int pageNumber);
    // A page image file's name, as this target names its own.
    static bool isPageFileName(const QString &name);

private:
    QString m_folder;
    int m_dotsPerInch;
    QImage m_image;
    QPainter m_painter;
    int m_written = 0;
    QString m_error;
};

} // namespace r209::engine
