/*
 * Renders an icon by running the stored drawing function on a new transparent pixmap for each
 * request; paint() and pixmap() both go through scaledPixmap(), and nothing is cached.
 */
#include "controls/GlyphIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace r209 {

GlyphIconEngine::GlyphIconEngine(Drawing draw)
    : m_draw(std::move(draw))
{
}

void GlyphIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // A 24 by 24 rectangle on a 1.5x screen asks for 36 by 36 pixels.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap((QSizeF(rect.size()) * scale).toSize(), mode, state, scale));
}

QPixmap GlyphIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

// QIcon asks in device pixels: `size` already holds the scale.
QPixmap GlyphIconEngine::scaledPixmap(const QSize &pixels, QIcon::Mode mode, QIcon::State, qreal scale)
{
    if (pixels.isEmpty())
        return {};
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed or returned.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(qreal(pixels.width()) / DesignSize, qreal(pixels.height()) / DesignSize);
        m_draw(painter);
    }
    // Set after drawing, so that the scale above works in plain device pixels.
    pixmap.setDevicePixelRatio(scale);
    // Styles need a QApplication; under a plain QGuiApplication each mode gets the normal picture.
    if (mode == QIcon::Normal || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return pixmap;
    // The style's disabled and active looks, as for any other icon.
    QStyleOption option;
    QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    styled.setDevicePixelRatio(scale);
    return styled;
}

QSize GlyphIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine *GlyphIconEngine::clone() const
{
    return new GlyphIconEngine(m_draw);
}

} // namespace r209
