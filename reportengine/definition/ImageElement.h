#pragma once

#include "reportengine/definition/Element.h"

#include <QImage>

namespace r209::engine {

// A picture, usually set by a handler before the report runs. A stretched
// picture fills the box without keeping its proportions; otherwise it is
// shown at 96 pixels to the inch, no larger than the box, centred in it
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
