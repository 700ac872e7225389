#pragma once

#include "reportengine/definition/Element.h"
#include "reportengine/definition/TextStyle.h"

namespace r209::engine {

// The common part of the elements that print one text in a style.
class TextElement : public Element
{
public:
    const TextStyle &style() const { return m_style; }
    void setStyle(const TextStyle &style) { m_style = style; }

protected:
    TextElement(Kind kind, QString name, const QRectF &box, const TextStyle &style)
        : Element(kind, std::move(name), box), m_style(style) {}

private:
    TextStyle m_style;
};

} // namespace r209::engine
