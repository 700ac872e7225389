#pragma once

#include "reportengine/definition/TextElement.h"

namespace r209::engine {

// A field printed as running text: a carriage return or line feed starts a
// new line and long lines wrap at word boundaries inside the box's width.
// A stretching element makes its band taller when the text needs more room
// than the box; otherwise lines below the box are not printed.
class RichDataTextElement : public TextElement
{
public:
    RichDataTextElement(QString name, const QRectF &box, QString field, const TextStyle &style = {}, bool stretches = false)
        : TextElement(Kind::RichDataText, std::move(name), box, style), m_field(std::move(field)), m_stretches(stretches) {}

    const QString &field() const { return m_field; }
    bool stretches() const { return m_stretches; }

private:
    QString m_field;
    bool m_stretches;
};

} // namespace r209::engine
