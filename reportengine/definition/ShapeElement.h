#pragma once

#include "reportengine/definition/Element.h"

#include <QColor>

namespace r209::engine {

// A filled rectangle or rounded rectangle, with or without a thin border.
// An invalid fill colour leaves the inside transparent.
class ShapeElement : public Element
{
public:
    enum class Form { Rectangle, RoundedRectangle };

    ShapeElement(QString name, const QRectF &box, Form form, const QColor &fill, bool border)
        : Element(Kind::Shape, std::move(name), box), m_form(form), m_fill(fill), m_border(border) {}

    Form form() const { return m_form; }
    const QColor &fill() const { return m_fill; }
    bool hasBorder() const { return m_border; }

private:
    Form m_form;
    QColor m_fill;
    bool m_border;
};

} // namespace r209::engine
