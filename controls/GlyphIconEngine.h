#pragma once

#include <QIconEngine>

#include <functional>

class QPainter;

namespace r209 {

// An icon drawn by a function in a 24 by 24 unit square, painted anew at
// each size and screen scale asked for, so a glyph stays sharp at 1.5x and
// 2x instead of being stretched from a small picture.
class GlyphIconEngine : public QIconEngine
{
public:
    static constexpr int DesignSize = 24;
    using Drawing = std::function<void(QPainter &)>;

    explicit GlyphIconEngine(Drawing draw);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    Drawing m_draw;
};

} // namespace r209
