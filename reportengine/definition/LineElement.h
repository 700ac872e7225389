#pragma once

#include "reportengine/definition/Element.h"

namespace r209::engine {

// A horizontal line across its box, drawn along the box's top or bottom edge.
class LineElement : public Element
{
public:
    enum class Edge { Top, Bottom };

    LineElement(QString name, const QRectF &box, double weightPoints = 0.75, Edge edge = Edge::Top)
        : Element(Kind::Line, std::move(name), box), m_weight(weightPoints), m_edge(edge) {}

    double weightPoints() const { return m_weight; }
    Edge edge() const { return m_edge; }

private:
    double m_weight;
    Edge m_edge;
};

} // namespace r209::engine
