#pragma once

#include "reportengine/definition/TextElement.h"

namespace r209::engine {

// A fixed caption; handlers may replace it before the report runs. A caption
// wider than its box prints whole, running past the box on the side away
// from its alignment.
class LabelElement : public TextElement
{
public:
    LabelElement(QString name, const QRectF &box, QString caption, const TextStyle &style = {})
        : TextElement(Kind::Label, std::move(name), box, style), m_caption(std::move(caption)) {}

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

private:
    QString m_caption;
};

} // namespace r209::engine
