#include "reportengine/painting/ImageFileTarget.h"

#include "base/Error.h"
#include "base/WholeFile.h"
#include "reportengine/painting/PagePainter.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QRegularExpression>

namespace r209::engine {

ImageFileTarget::ImageFileTarget(const QString &folder, const QSizeF &paperMm, int dotsPerInch)
    : m_folder(folder), m_dotsPerInch(dotsPerInch)
{
    const double scale = pixelsPerMillimetre(dotsPerInch);
    m_image = QImage(QSize(qRound(paperMm.width() * scale), qRound(paperMm.height() * scale)), QImage::Format_RGB32);
    m_image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    m_image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
}

ImageFileTarget::~ImageFileTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPainter *ImageFileTarget::beginPage()
{
    if (m_written == 0 && !QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("Não foi possível criar a pasta %1.").arg(m_folder);
        return nullptr;
    }
    m_image.fill(Qt::white);
    if (!m_painter.begin(&m_image)) {
        m_error = QStringLiteral("Não foi possível desenhar a página.");
        return nullptr;
    }
    return &m_painter;
}

QString ImageFileTarget::pageFileName(int pageNumber)
{
    return QStringLiteral("page-%1.png").arg(pageNumber, 4, 10, QLatin1Char('0'));
}

bool ImageFileTarget::isPageFileName(const QString &name)
{
    static const QRegularExpression pageName(QStringLiteral("^page-\\d{4,}\\.png$"));
    return pageName.match(name).hasMatch();
}

// The image is encoded in memory, then written whole: a full disk fails the
// write of the finished bytes (the target keeps its old page or does not
// appear), never the PNG encoder half way, whose library would report the
// failure on stderr by itself.
bool ImageFileTarget::endPage()
{
    m_painter.end();
    const QString file = QDir(m_folder).filePath(pageFileName(m_written + 1));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!m_image.save(&buffer, "PNG")) {
            m_error = QStringLiteral("Não foi possível gerar a imagem %1.").arg(file);
            return false;
        }
    }
    try {
        WholeFile::write(file, [&bytes](QIODevice &out) {
            WholeFile::writeAll(out, bytes);
            return true;
        });
    } catch (const Error &error) {
        m_error = error.message();
        return false;
    }
    ++m_written;
    return true;
}

void ImageFileTarget::abandon()
{
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace r209::engine
