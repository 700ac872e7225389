#pragma once

#include "reportengine/definition/TextElement.h"

namespace r209::engine {

// One field of the current row on one line, in a display format
// (see DisplayFormat). Text values wider than the box are cut at the box's
// edge; numbers and dates print whole, running past the box on the side
// away from their alignment.
class DataTextElement : public TextElement
{
public:
    DataTextElement(QString name, const QRectF &box, QString field, const TextStyle &style = {}, QString displayFormat = {})
        : TextElement(Kind::DataText, std::move(name), box, style), m_field(std::move(field)), m_displayFormat(std::move(displayFormat)) {}

    const QString &field() const { return m_field; }
    const QString &displayFormat() const { return m_displayFormat; }

private:
    QString m_field;
    QString m_displayFormat;
};

} // namespace r209::engine
