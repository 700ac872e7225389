#pragma once

#include "reportengine/definition/Element.h"

#include <QImage>

namespace r209::engine {

// A picture, usually set by a handler before the report runs. Stretched
// pictures fill the box (the aspect ratio is not kept); others keep their
// size in the box's resolution-independent millimetres at 96 dpi, centred
// when asked.
class ImageElement : public Element
{
public:
    ImageElement(QString name, const QRectF &box, bool stretch = true, bool center = true)
        : Element(Kind::Image, std::move(name), box), m_stretch(stretch), m_center(center) {}

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    bool stretch() const { return m_stretch; }
    bool center() const { return m_center; }

private:
    QImage m_picture;
    bool m_stretch;
    bool m_center;
};

} // namespace r209::engine
