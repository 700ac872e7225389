#pragma once

#include "reportengine/definition/TextElement.h"

namespace r209::engine {

// One field of the current row on one line, in a display format
// (see DisplayFormat). A text wider than the box is cut at the box's edge.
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
