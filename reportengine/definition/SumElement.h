#pragma once

#include "reportengine/definition/TextElement.h"

namespace r209::engine {

class Group;

// A running sum of a numeric field over the detail rows printed so far.
// It starts again from zero after each break of its reset group; without a
// reset group it sums the whole report. Empty values add nothing; rows add
// whether or not the detail band's elements are visible.
class SumElement : public TextElement
{
public:
    SumElement(QString name, const QRectF &box, QString field, const TextStyle &style = {}, QString displayFormat = {},
               const Group *resetGroup = nullptr)
        : TextElement(Kind::Sum, std::move(name), box, style), m_field(std::move(field)),
          m_displayFormat(std::move(displayFormat)), m_resetGroup(resetGroup) {}

    const QString &field() const { return m_field; }
    const QString &displayFormat() const { return m_displayFormat; }
    const Group *resetGroup() const { return m_resetGroup; }

private:
    QString m_field;
    QString m_displayFormat;
    const Group *m_resetGroup;
};

} // namespace r209::engine
